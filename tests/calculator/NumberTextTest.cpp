#include "calculator/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using calculator::NumberText::formatProbability;
using calculator::NumberText::readDegreesOfFreedom;
using calculator::NumberText::readNumber;

TEST(NumberTextTest, ReadsTheNumberAtTheStartOfTheText) {
  struct Row {
    const char* text;
    double value;
  };
  const Row rows[] = {
      // What the keys can produce: digits, "-", "." and "/".
      {"", 0},          {"0", 0},          {"2.228", 2.228},   {"-1.96", -1.96},  {".5", 0.5},
      {"5.", 5},        {"-", 0},          {".", 0},           {"-.", 0},         {"/3", 0},
      {"1.2.3", 1.2},   {"3/4", 3},        {"5-3", 5},         {"--5", 0},        {"-9.01", -9.01},
      {"0009", 9},      {"9999999", 9999999},
      // What only a paste brings.
      {"  12", 12},     {"\t7", 7},        {"+2.5", 2.5},      {"+-5", 0},        {"1.5e-3", 0.0015},
      {"2E4", 20000},   {"1e+2", 100},     {"3e", 3},          {"3e-", 3},        {"4e+x", 4},
      {"abc", 0},       {"12abc", 12},     {"1,5", 1},         {"1 000", 1},      {"\xC3\xA9", 0},
      {"1e999", std::numeric_limits<double>::infinity()},     {"-1e999", -std::numeric_limits<double>::infinity()},
      {"1e-999", 0},    {"0.0001e-330", 0}, {"0e99999", 0},    {"1e99999999999999999999", std::numeric_limits<double>::infinity()},
      {"1e+999", std::numeric_limits<double>::infinity()},
      // Only "-" and "+" are signs, and only blanks and tabs are skipped: not
      // the signs' neighbours in ASCII ("*" 42, "," 44), nor a line break or
      // a no-break space.
      {",5", 0},        {"*5", 0},         {"\r5", 0},          {"\xC2\xA0" "5", 0},
  };
  for (const Row& row : rows) EXPECT_EQ(readNumber(row.text), row.value) << '"' << row.text << '"';
}

// Beyond the double range a text reads as an infinity or zero by where its
// value lies, however many digits it takes to say so: a long run of digits
// must not be outweighed by an exponent (or the other way round) because
// either was counted only so far.
TEST(NumberTextTest, LongTextsBeyondTheRangeReadByTheirValue) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const std::string ones(200000, '1');
  const std::string zeros(200000, '0');
  struct Row {
    std::string text;
    double value;
  };
  const Row rows[] = {
      {ones + "e-150000", kInf},              // 1.1e199999 * 1e-150000
      {"-" + ones + "e-150000", -kInf},
      {ones + "e-200300", 1.1111111111111111e-301},
      {ones + "e-200400", 0},
      {"0." + zeros + "1e2000000", kInf},     // 1e-200001 * 1e2000000
      {"0." + zeros + "1e150000", 0},
      {"0." + zeros + "1e99999999999999999999", kInf},
      {ones + "e-99999999999999999999", 0},
      // Nor by what only looks like an exponent: an "e" whose digits follow
      // a "," or "*" in place of a sign, or one after the digits' neighbours
      // in ASCII, "/" and ":".
      {"0." + zeros + "1e,2000000", 0},
      {"0." + zeros + "1e*2000000", 0},
      {"0." + zeros + "1/e2000000", 0},
      {"0." + zeros + "1:e2000000", 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(readNumber(row.text), row.value) << row.text.size() << " characters ending " << row.text.substr(row.text.size() - 24);
  }
}

TEST(NumberTextTest, DegreesOfFreedomAreTruncatedTowardZero) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  struct Row {
    const char* text;
    std::int64_t value;
  };
  const Row rows[] = {
      {"", 0},        {"0", 0},         {"00", 0},        {"1", 1},         {"9999", 9999},
      {"2.9", 2},     {"0.9", 0},       {"-0.5", 0},      {"-2.9", -2},     {"12x", 12},
      {"1e4", 10000}, {"9e18", 9000000000000000000},      {"1e19", kMax},   {"-1e19", kMin},
      {"1e999", kMax}, {"-1e999", kMin},
      // The ends of the range: 2^63 is one beyond it, -2^63 its lower end,
      // and 2^63 - 1024 the largest double below 2^63.
      {"9223372036854775808", kMax}, {"-9223372036854775808", kMin},
      {"9223372036854774784", 9223372036854774784},
  };
  for (const Row& row : rows) EXPECT_EQ(readDegreesOfFreedom(row.text), row.value) << '"' << row.text << '"';
}

TEST(NumberTextTest, WritesAPointAndFourDigits) {
  struct Row {
    double p;
    const char* text;
  };
  const Row rows[] = {
      {0.05, ".0500"},
      {0.5, ".5000"},
      {2.0 / 3.0, ".6667"},
      {0.9999, ".9999"},
      {0.050012, ".0500"},
      {0.00005000001, ".0001"},
      {0.00004999999, ".0000"},
      {2.2572e-19, ".0000"},
      {0.0, ".0000"},
      {-0.0, ".0000"},
      {-3e-16, ".0000"},
      // Exact halves at the fifth decimal round away from zero, also where
      // rounding to even would go the other way (.0312|5, .1562|5, .2812|5).
      {0.03125, ".0313"},
      {0.09375, ".0938"},
      {0.15625, ".1563"},
      {0.28125, ".2813"},
      {0.96875, ".9688"},
      {-0.03125, "-.0313"},
      // The double just below a half is no half: it rounds down. 0.05005 and
      // 0.00015 are stored just below theirs (0.0500499999999999972...,
      // 0.000149999999999999986...).
      {std::nextafter(0.09375, 0.0), ".0937"},
      {-std::nextafter(0.09375, 0.0), "-.0937"},
      {0.05005, ".0500"},
      {0.00015, ".0001"},
      // Never produced by the engine, written sensibly all the same.
      {-0.25, "-.2500"},
      {1.0, "1.0000"},
  };
  for (const Row& row : rows) EXPECT_EQ(formatProbability(row.p), row.text) << row.p;
}

#if !defined(_WIN32) && SUMORA_HAS_CHARCONV
std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The WebAssembly build reads numbers with strtod: it must give the bits
// <charconv> gives, so that the page computes what the desktop computes.
TEST(NumberTextTest, TheCLibraryReadsAsCharconvDoesToTheBit) {
  const char* const texts[] = {
      // The longest a field holds, seven characters; then longer, as a fuzzer gives them.
      "0", "1", "2.228", ".5", "5.", "0009", "9999999", ".000015", "1.5e-30", "1.96", "18.307", "0.1", "0.3",
      "2.675", "123456789012345678901234567890", "0.000000000000000000000000000001234567",
      "1.5e-3", "2E4", "1e+2",
      // Halfway between two doubles, and one digit either side of it.
      "9007199254740993", "9007199254740992.999", "9007199254740993.001", "1.00000000000000011102230246251565404",
      // Tiny: subnormal, the smallest one, halfway below it, below it, zero.
      "2.2250738585072014e-308", "1e-310", "4.9406564584124654e-324", "2.4703282292062328e-324",
      "2.4703282292062327e-324", "1e-330", "0e5",
      // Huge: the largest double, rounding to it, beyond it.
      "1.7976931348623157e308", "1.7976931348623158e308", "1.8e308", "1e999",
  };
  for (const char* text : texts) {
    EXPECT_EQ(bitsOf(calculator::NumberText::detail::decimalByStrtod(text)), bitsOf(readNumber(text))) << text;
  }
}

// ... and writes them with snprintf: the same text as std::to_chars.
TEST(NumberTextTest, TheCLibraryWritesAsCharconvDoes) {
  using calculator::NumberText::detail::fixedFourByCharconv;
  using calculator::NumberText::detail::fixedFourByPrintf;
  std::vector<double> values = {
      0.0, -0.0, 0.05, 0.050012, 0.9999, 1.0, -0.25, 2.0 / 3.0,
      // Exact ties at the fifth decimal (odd multiples of 1/32), and either side.
      0.03125, 0.09375, 0.96875, -0.03125,
      // Tiny: what rounds to zero, the smallest subnormal, a tail near zero.
      0.00004999999, 0.00005000001, 4.9406564584124654e-324, 2.2250738585072014e-308, 2.2572e-19, -3e-16,
      // Huge: the longest text either writes.
      1.7976931348623157e308, -1.7976931348623157e308,
  };
  for (int k = 1; k < 32; k += 2) {
    const double tie = k / 32.0;
    values.insert(values.end(), {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1.0)});
  }
  // Every double near each shown step up to .9999, where rounding turns.
  for (int step = 0; step <= 10000; ++step) {
    const double edge = (step + 0.5) / 10000.0;
    values.insert(values.end(), {edge, std::nextafter(edge, 0.0), std::nextafter(edge, 1.0)});
  }
  for (double value : values) EXPECT_EQ(fixedFourByPrintf(value), fixedFourByCharconv(value)) << value;
}
#endif

}  // namespace
