#include "calculator/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace calculator::NumberText {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Saturated decimal exponent: "e-99999999999" must not overflow an int.
constexpr long kExponentLimit = 100000;

}  // namespace

double readNumber(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;

  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    negative = text[pos] == '-';
    ++pos;
  }

  // The mantissa: digits with at most one point among them. Also note the
  // power of ten of its first significant digit, which tells an overflowing
  // text from an underflowing one.
  const std::size_t mantissaBegin = pos;
  bool seenPoint = false;
  bool seenDigit = false;
  bool seenSignificant = false;
  long leadingPower = 0;
  long fractionDigits = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (isDigit(c)) {
      seenDigit = true;
      if (seenPoint) ++fractionDigits;
      if (!seenSignificant && c != '0') {
        seenSignificant = true;
        leadingPower = seenPoint ? -fractionDigits : 0;
      } else if (seenSignificant && !seenPoint && leadingPower < kExponentLimit) {
        ++leadingPower;
      }
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  if (!seenDigit) return 0.0;

  // An exponent counts only when at least one digit follows its sign.
  long exponent = 0;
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

  // std::from_chars takes no plus sign and ignores the locale.
  double value = 0.0;
  const auto parsed = std::from_chars(text.data() + mantissaBegin, text.data() + pos, value,
                                      std::chars_format::general);
  if (parsed.ec == std::errc::result_out_of_range) {
    value = leadingPower + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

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
  // (0.03125, 0.09375, ...); std::to_chars would round them to even, so
  // nudge them one ulp outward to round them away from zero instead.
  const double scaled = p * 32.0;
  if (std::isfinite(scaled) && scaled == std::trunc(scaled) && std::fmod(scaled, 2.0) != 0.0) {
    p = std::nextafter(p, std::copysign(std::numeric_limits<double>::infinity(), p));
  }

  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, p, std::chars_format::fixed, 4);
  std::string text(buffer, result.ptr);

  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.erase(0, 1);
  if (text.size() > 1 && text.front() == '0' && text[1] == '.') text.erase(0, 1);
  if (negative && text.find_first_not_of("0.") != std::string::npos) text.insert(0, 1, '-');
  return text;
}

}  // namespace calculator::NumberText
