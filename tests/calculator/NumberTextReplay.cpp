// Reads texts, one a line in hexadecimal (any bytes), and writes for each
// what this build's number text makes of it: how many characters of the
// delimited number its reader accepts, the bits read, and the value read
// and the text's first eight bytes as a double, each written with four
// decimals. The native build reads and writes with <charconv>, the
// WebAssembly build with its C library (musl's strtod and snprintf): the
// two outputs must be the same, line for line.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "calculator/NumberText.h"

namespace {

namespace nt = calculator::NumberText;

std::string written(double value) {
#if SUMORA_HAS_CHARCONV
  return nt::detail::fixedFourByCharconv(value);
#else
  return nt::detail::fixedFourByPrintf(value);
#endif
}

std::string fromHex(const std::string& line) {
  std::string text;
  for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
    text.push_back(static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16)));
  }
  return text;
}

}  // namespace

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::string text = fromHex(line);
    const nt::detail::Number number = nt::detail::delimitNumber(text);
    double value = 0.0;
    std::size_t taken = 0;
    if (!number.decimal.empty()) {
#if SUMORA_HAS_CHARCONV
      value = nt::detail::decimalByCharconv(number.decimal, number.scale, &taken);
#else
      value = nt::detail::decimalByStrtod(number.decimal, &taken);
#endif
    }
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::string raw = "-";
    if (text.size() >= sizeof(double)) {
      double first;
      std::memcpy(&first, text.data(), sizeof first);
      raw = written(first);
    }
    std::printf("%s %zu %016llx %s %s\n", line.c_str(), taken, static_cast<unsigned long long>(bits),
                written(nt::readNumber(text)).c_str(), raw.c_str());
  }
  return 0;
}
