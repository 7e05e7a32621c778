#include "calculator/NumberText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#if !defined(_WIN32)
#include <locale.h>
#endif

namespace calculator::NumberText {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A written exponent is counted up to here, so that "e-99999999999999999999"
// cannot overflow; the limit lies beyond the length of any text, so that the
// digits before the exponent can never outweigh a saturated one.
constexpr std::int64_t kExponentLimit = 1'000'000'000'000'000;

}  // namespace

detail::Number detail::delimitNumber(std::string_view text) {
  Number number;
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;

  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    number.negative = text[pos] == '-';
    ++pos;
  }

  // The mantissa: digits with at most one point among them. Also note the
  // power of ten of its first significant digit, which tells an overflowing
  // text from an underflowing one; the text's length bounds it.
  const std::size_t mantissaBegin = pos;
  bool seenPoint = false;
  bool seenDigit = false;
  bool seenSignificant = false;
  std::int64_t leadingPower = 0;
  std::int64_t fractionDigits = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (isDigit(c)) {
      seenDigit = true;
      if (seenPoint) ++fractionDigits;
      if (!seenSignificant && c != '0') {
        seenSignificant = true;
        leadingPower = seenPoint ? -fractionDigits : 0;
      } else if (seenSignificant && !seenPoint) {
        ++leadingPower;
      }
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  if (!seenDigit) return Number{};

  // An exponent counts only when at least one digit follows its sign.
  std::int64_t exponent = 0;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    std::size_t p = pos + 1;
    bool expNegative = false;
    if (p < text.size() && (text[p] == '-' || text[p] == '+')) {
      expNegative = text[p] == '-';
      ++p;
    }
    if (p < text.size() && isDigit(text[p])) {
      for (; p < text.size() && isDigit(text[p]); ++p) {
        if (exponent < kExponentLimit) exponent = exponent * 10 + (text[p] - '0');
      }
      if (expNegative) exponent = -exponent;
      pos = p;
    }
  }

  number.decimal = text.substr(mantissaBegin, pos - mantissaBegin);
  number.scale = leadingPower + exponent;
  return number;
}

double readNumber(std::string_view text) {
  const detail::Number number = detail::delimitNumber(text);
  if (number.decimal.empty()) return 0.0;
#if SUMORA_USE_CHARCONV
  const double value = detail::decimalByCharconv(number.decimal, number.scale);
#else
  const double value = detail::decimalByStrtod(number.decimal);
#endif
  return number.negative ? -value : value;
}

#if SUMORA_HAS_CHARCONV
// std::from_chars takes no plus sign and ignores the locale. Beyond the
// double range it leaves the value alone and says so: the scale tells an
// infinity from zero, as strtod gives them.
double detail::decimalByCharconv(std::string_view decimal, std::int64_t scale, std::size_t* taken) {
  double value = 0.0;
  const auto parsed = std::from_chars(decimal.data(), decimal.data() + decimal.size(), value,
                                      std::chars_format::general);
  if (parsed.ec == std::errc::result_out_of_range) {
    value = scale > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  if (taken != nullptr) *taken = static_cast<std::size_t>(parsed.ptr - decimal.data());
  return value;
}
#endif

#if !defined(_WIN32)
namespace {

locale_t cLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

// strtod is correctly rounded in glibc and in musl (the WebAssembly C
// library) and, like from_chars, gives an infinity or zero beyond the double
// range; in the "C" locale the point is always the decimal point.
double detail::decimalByStrtod(std::string_view decimal, std::size_t* taken) {
  const std::string terminated(decimal);
  char* end = nullptr;
  const double value = strtod_l(terminated.c_str(), &end, cLocale());
  if (taken != nullptr) *taken = static_cast<std::size_t>(end - terminated.c_str());
  return value;
}

// printf's "%.4f" writes the exact binary value rounded, as to_chars does,
// ties to even as to_chars does, in glibc and in musl.
std::string detail::fixedFourByPrintf(double value) {
  const locale_t previous = uselocale(cLocale());
  char buffer[400];
  const int length = std::snprintf(buffer, sizeof buffer, "%.4f", value);
  uselocale(previous);
  return std::string(buffer, static_cast<std::size_t>(length));
}
#endif

#if SUMORA_HAS_CHARCONV
std::string detail::fixedFourByCharconv(double value) {
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
  return std::string(buffer, result.ptr);
}
#endif

std::int64_t readDegreesOfFreedom(std::string_view text) {
  const double value = std::trunc(readNumber(text));
  // 2^63 is exactly representable; converting anything at or beyond it is
  // undefined, so saturate first.
  constexpr double kLimit = 9223372036854775808.0;
  if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (value < -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

std::string formatProbability(double p) {
  // Exact halves at the fifth decimal are the odd multiples of 1/32
  // (0.03125, 0.09375, ...); written as they are they would round to even,
  // so nudge them one ulp outward to round them away from zero instead.
  const double scaled = p * 32.0;
  if (std::isfinite(scaled) && scaled == std::trunc(scaled) && std::fmod(scaled, 2.0) != 0.0) {
    p = std::nextafter(p, std::copysign(std::numeric_limits<double>::infinity(), p));
  }

#if SUMORA_USE_CHARCONV
  std::string text = detail::fixedFourByCharconv(p);
#else
  std::string text = detail::fixedFourByPrintf(p);
#endif

  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.erase(0, 1);
  if (text.size() > 1 && text.front() == '0' && text[1] == '.') text.erase(0, 1);
  if (negative && text.find_first_not_of("0.") != std::string::npos) text.insert(0, 1, '-');
  return text;
}

}  // namespace calculator::NumberText
