#pragma once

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
// The number readNumber has delimited: digits, at most one point, an
// optional exponent; no sign.
double decimalByStrtod(std::string_view number);
// The value with four decimals ("-0.0313"), as std::to_chars writes it.
std::string fixedFourByPrintf(double value);
std::string fixedFourByCharconv(double value);  // where SUMORA_HAS_CHARCONV
}  // namespace detail

}  // namespace calculator::NumberText
