#pragma once

#include <string>
#include <vector>

// How close the engine's probabilities are to the exact tails: each test's
// domain swept on a grid, every point compared with the exact upper tail
// computed by Boost.Math (cdf(complement(...)) of its distribution, accurate
// to a few units in the last place of a double).
namespace accuracy {

enum class Test { Z, T, F, ChiSquare };

struct Point {
  Test test;
  double statistic;
  int df1;  // 0 where the test has none
  int df2;  // F only
  double engine;
  double exact;  // capped at 0.9999 as the engine is: the cap is a display rule, not an error
};

// Grid density: Coarse for the test suite, Fine for the published pictures.
enum class Density { Coarse, Fine };

// Without withExact, only the engine's results are computed (exact is NaN).
std::vector<Point> sweep(Test test, Density density, bool withExact = true);

double exactProbability(Test test, double statistic, int df1, int df2);

// |engine - exact| in units of the fourth decimal, the last digit shown.
double errorInShownDigits(const Point& point);

// Whether the written result (".dddd") differs from the exact tail written
// the same way.
bool writtenDiffers(const Point& point);

std::string name(Test test);

}  // namespace accuracy
