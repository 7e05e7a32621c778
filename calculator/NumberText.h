#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reading numbers from field texts and writing probabilities, the same under
// every process locale (a full stop is always the decimal point).
namespace calculator::NumberText {

// Reads the number at the start of text: an optional sign, digits with at
// most one point among them and an optional exponent ("1.5e-3"). Reading
// stops at the first character that does not continue the number, so
// "1.2.3" is 1.2, "3/4" is 3 and "5-3" is 5; text without a digit reads as 0.
// Leading blanks are skipped. Exponents beyond the double range give an
// infinity or zero.
double readNumber(std::string_view text);

// Degrees of freedom: the number read as above, truncated toward zero.
// Values beyond the int64 range saturate at its ends, which every range
// check refuses.
std::int64_t readDegreesOfFreedom(std::string_view text);

// The probability written as a point and four digits (".0500"), rounded to
// the nearest; an exact half at the fifth decimal rounds away from zero.
// A value that rounds to zero is written ".0000" whatever its sign.
std::string formatProbability(double p);

// The two ways number text can be read and written: with <charconv>, and
// with the C library in the "C" locale where <charconv> lacks doubles or
// costs too much (the WebAssembly build: 43 KB of tables). Both give the
// same bits and the same text.
namespace detail {
// What readNumber reads at the start of a text, as it delimits it.
struct Number {
  // Digits with at most one point among them and an optional exponent, no
  // sign ("1.5e-3"); empty when the text starts with no digit.
  std::string_view decimal;
  bool negative = false;
  // The power of ten of its first significant digit plus its exponent
  // (saturated far beyond the double range): beyond that range, above zero
  // is too large, else too small.
  std::int64_t scale = 0;
};
Number delimitNumber(std::string_view text);
// Each reads a delimited decimal; `taken`, if given, receives how many of its
// characters the reader accepted (all of them, for both).
double decimalByStrtod(std::string_view decimal, std::size_t* taken = nullptr);
double decimalByCharconv(std::string_view decimal, std::int64_t scale, std::size_t* taken = nullptr);  // where SUMORA_HAS_CHARCONV
// The value with four decimals ("-0.0313"), as std::to_chars writes it.
std::string fixedFourByPrintf(double value);
std::string fixedFourByCharconv(double value);  // where SUMORA_HAS_CHARCONV
}  // namespace detail

}  // namespace calculator::NumberText
