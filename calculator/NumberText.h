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

}  // namespace calculator::NumberText
