#include "calculator/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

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
  };
  for (const Row& row : rows) EXPECT_EQ(readNumber(row.text), row.value) << '"' << row.text << '"';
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
      // Exact halves at the fifth decimal round away from zero.
      {0.03125, ".0313"},
      {0.09375, ".0938"},
      {0.96875, ".9688"},
      // Never produced by the engine, written sensibly all the same.
      {-0.25, "-.2500"},
      {1.0, "1.0000"},
  };
  for (const Row& row : rows) EXPECT_EQ(formatProbability(row.p), row.text) << row.p;
}

}  // namespace
