// libFuzzer target: the page's number text against the desktop's. The page
// reads and writes numbers with strtod and snprintf, the desktop with
// <charconv>; any text must be read alike by both (the same characters
// accepted, the same bits), and every value written alike (the same text).
// The values written are the one read from the text and, from eight bytes
// on, the text's first eight bytes taken as a double (NaN, infinities and
// subnormals included).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "calculator/NumberText.h"

namespace {

namespace nt = calculator::NumberText;

std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

void checkWritten(double value) {
  if (nt::detail::fixedFourByPrintf(value) != nt::detail::fixedFourByCharconv(value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const nt::detail::Number number = nt::detail::delimitNumber(text);
  if (!number.decimal.empty()) {
    std::size_t byStrtod = 0;
    std::size_t byCharconv = 0;
    const double a = nt::detail::decimalByStrtod(number.decimal, &byStrtod);
    const double b = nt::detail::decimalByCharconv(number.decimal, number.scale, &byCharconv);
    if (byStrtod != number.decimal.size() || byCharconv != number.decimal.size()) std::abort();
    if (bitsOf(a) != bitsOf(b)) std::abort();
  }
  checkWritten(nt::readNumber(text));
  if (size >= sizeof(double)) {
    double raw;
    std::memcpy(&raw, data, sizeof raw);
    checkWritten(raw);
  }
  return 0;
}
