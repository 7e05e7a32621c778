// Reads lines "function arguments... expected" (hex floats) from standard
// input, as tools/prob_steps.py --grid writes them, and checks that the
// engine gives each expected value to the last bit. Exit code 1 on any
// difference, 2 on unreadable input.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ProbModule.h"

int main() {
  std::string line;
  int checked = 0;
  int differing = 0;
  while (std::getline(std::cin, line)) {
    std::istringstream fields(line);
    std::string name;
    std::vector<double> numbers;
    for (std::string field; fields >> field;) {
      if (name.empty()) {
        name = field;
        continue;
      }
      numbers.push_back(std::strtod(field.c_str(), nullptr));  // the "C" locale: hex floats as written
    }
    if (numbers.empty()) continue;
    const double expected = numbers.back();
    numbers.pop_back();
    double got;
    if (name == "zprob" && numbers.size() == 1) {
      got = ProbModule::zprob(numbers[0]);
    } else if (name == "tprob" && numbers.size() == 2) {
      got = ProbModule::tprob(numbers[0], numbers[1]);
    } else if (name == "x2prob" && numbers.size() == 2) {
      got = ProbModule::x2prob(numbers[0], numbers[1]);
    } else if (name == "fprob" && numbers.size() == 3) {
      got = ProbModule::fprob(numbers[0], numbers[1], numbers[2]);
    } else {
      std::cerr << "unreadable line: " << line << '\n';
      return 2;
    }
    ++checked;
    if (std::memcmp(&got, &expected, sizeof got) != 0) {
      ++differing;
      std::printf("%s: got %a, the steps give %a\n", line.c_str(), got, expected);
    }
  }
  std::printf("%d passed, %d failed\n", checked - differing, differing);
  return differing == 0 && checked > 0 ? 0 : 1;
}
