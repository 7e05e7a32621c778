// Reads lines "function arguments... expected" (hex floats) from standard
// input, as tools/prob_steps.py --grid writes them, and checks that the
// engine gives each expected value to the last bit and writes the same
// result (".dddd"). Exit code 1 on any difference, 2 on unreadable input.
//
// With --bits-may-differ only a different written result fails: for C
// libraries whose exp, log, atan, sin and cos round differently from the
// one the expected values were made with. Bit differences are still listed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "calculator/NumberText.h"
#include "engine/ProbModule.h"

int main(int argc, char** argv) {
  const bool bitsMayDiffer = argc > 1 && std::strcmp(argv[1], "--bits-may-differ") == 0;
  std::string line;
  int checked = 0;
  int bitsDiffer = 0;
  int writtenDiffer = 0;
  std::map<std::string, int> bitsDifferBy;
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
    if (std::memcmp(&got, &expected, sizeof got) == 0) continue;
    ++bitsDiffer;
    ++bitsDifferBy[name];
    const std::string shown = calculator::NumberText::formatProbability(got);
    const std::string expectedShown = calculator::NumberText::formatProbability(expected);
    if (shown != expectedShown) ++writtenDiffer;
    std::printf("%s: got %a (%s), the steps give %a (%s)\n", line.c_str(), got, shown.c_str(), expected,
                expectedShown.c_str());
  }
  std::printf("%d points: %d differ in their bits", checked, bitsDiffer);
  for (const auto& [name, count] : bitsDifferBy) std::printf(" (%s %d)", name.c_str(), count);
  std::printf(", %d in the written result\n", writtenDiffer);
  const bool passed = checked > 0 && writtenDiffer == 0 && (bitsMayDiffer || bitsDiffer == 0);
  return passed ? 0 : 1;
}
