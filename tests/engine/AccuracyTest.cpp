#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/accuracy/AccuracySweep.h"

// The engine against exact tails from Boost.Math on a coarse grid over each
// test's domain: the bounds docs/accuracy.md states. The bit-exact checks
// compare the engine with a transcription of the same published steps; this
// catches a change that moves a shown digit against an independent
// implementation, and keeps the page from going stale.
namespace {

using accuracy::Density;
using accuracy::Point;
using Kind = accuracy::Test;

const std::vector<Point>& pointsOf(Kind test) {
  static std::map<Kind, std::vector<Point>> cache;
  auto found = cache.find(test);
  if (found == cache.end()) found = cache.emplace(test, accuracy::sweep(test, Density::Coarse)).first;
  return found->second;
}

// Largest |engine - exact| stated on the page, in units of the fourth decimal.
struct Bound {
  Kind test;
  double largestError;
};

class LargestError : public ::testing::TestWithParam<Bound> {};

TEST_P(LargestError, StaysWithinTheStatedBound) {
  const Bound bound = GetParam();
  double largest = 0;
  for (const Point& p : pointsOf(bound.test)) {
    ASSERT_TRUE(std::isfinite(p.engine) && std::isfinite(p.exact)) << p.statistic << " " << p.df1 << " " << p.df2;
    largest = std::max(largest, accuracy::errorInShownDigits(p));
  }
  EXPECT_LE(largest, bound.largestError);
}

INSTANTIATE_TEST_SUITE_P(Accuracy, LargestError,
                         ::testing::Values(Bound{Kind::Z, 1e-9}, Bound{Kind::T, 1e-4},
                                           Bound{Kind::ChiSquare, 0.2}, Bound{Kind::F, 200}),
                         [](const auto& info) {
                           return info.param.test == Kind::ChiSquare ? std::string("ChiSquare")
                                                                     : accuracy::name(info.param.test);
                         });

// Z and t: the four digits shown are the exact ones everywhere.
TEST(Accuracy, ZAndTShowTheExactDigitsEverywhere) {
  for (Kind test : {Kind::Z, Kind::T}) {
    for (const Point& p : pointsOf(test)) {
      EXPECT_FALSE(accuracy::writtenDiffers(p)) << accuracy::name(test) << " " << p.statistic << " " << p.df1;
    }
  }
}

// Chi-square: the shown digits are exact wherever the exact tail is farther
// from a rounding boundary than the largest error.
TEST(Accuracy, ChiSquareShowsTheExactDigitsAwayFromRoundingBoundaries) {
  int near = 0;
  for (const Point& p : pointsOf(Kind::ChiSquare)) {
    const double units = p.exact * 1e4;
    if (std::fabs(units - std::floor(units) - 0.5) < 0.2) {
      ++near;
      continue;
    }
    EXPECT_FALSE(accuracy::writtenDiffers(p)) << p.statistic << " " << p.df1;
  }
  EXPECT_LT(near, static_cast<int>(pointsOf(Kind::ChiSquare).size()) / 2);
}

// F: the series stops early for odd numerator degrees of freedom near f = 1;
// the shown digits are exact for even numerators up to 8 and from f = 101.
TEST(Accuracy, FShowsTheExactDigitsForEvenSmallNumeratorsAndLargeF) {
  for (const Point& p : pointsOf(Kind::F)) {
    if ((p.df1 <= 8 && p.df1 % 2 == 0) || p.statistic >= 101) {
      EXPECT_FALSE(accuracy::writtenDiffers(p)) << p.statistic << " " << p.df1 << " " << p.df2;
    }
  }
}

// The worst F case is where the page says: f just above 1, a small odd
// numerator and a large denominator.
TEST(Accuracy, WorstFCaseIsNearOneWithSmallOddNumerator) {
  const Point* worst = nullptr;
  for (const Point& p : pointsOf(Kind::F)) {
    if (worst == nullptr || accuracy::errorInShownDigits(p) > accuracy::errorInShownDigits(*worst)) worst = &p;
  }
  ASSERT_NE(worst, nullptr);
  EXPECT_LT(worst->statistic, 1.01);
  EXPECT_TRUE(worst->df1 <= 3 && worst->df1 % 2 == 1) << worst->df1;
  EXPECT_GE(worst->df2, 1000);
  EXPECT_GT(accuracy::errorInShownDigits(*worst), 150);  // "about 0.02"
}

}  // namespace
