#include "tools/accuracy/AccuracySweep.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <limits>
#include <set>

#include "calculator/NumberText.h"
#include "engine/ProbModule.h"

namespace accuracy {
namespace {

double cap(double p) { return std::min(p, 0.9999); }

// n values from low to high, evenly spaced in logarithm.
std::vector<double> logSpaced(double low, double high, int n) {
  std::vector<double> values;
  for (int i = 0; i < n; ++i) {
    values.push_back(low * std::pow(high / low, static_cast<double>(i) / (n - 1)));
  }
  return values;
}

// Whole degrees of freedom from 1 to 9999, evenly spaced in logarithm, with
// the small ones (where the methods change most) all present.
std::vector<int> degreesOfFreedom(int n) {
  std::set<int> values;
  for (int df = 1; df <= 10; ++df) values.insert(df);
  for (double df : logSpaced(1, 9999, n)) values.insert(static_cast<int>(std::lround(df)));
  return {values.begin(), values.end()};
}

double engineProbability(Test test, double statistic, int df1, int df2) {
  switch (test) {
    case Test::Z: return ProbModule::zprob(statistic);
    case Test::T: return ProbModule::tprob(statistic, df1);
    case Test::F: return ProbModule::fprob(statistic, df1, df2);
    case Test::ChiSquare: return ProbModule::x2prob(statistic, df1);
  }
  return std::numeric_limits<double>::quiet_NaN();
}

Point point(Test test, double statistic, int df1, int df2, bool withExact) {
  return {test, statistic, df1, df2, engineProbability(test, statistic, df1, df2),
          withExact ? exactProbability(test, statistic, df1, df2) : std::numeric_limits<double>::quiet_NaN()};
}

}  // namespace

double exactProbability(Test test, double statistic, int df1, int df2) {
  using namespace boost::math;
  // Boost's chi-square tail at x = 0 with more than 342 df goes through a
  // Gamma function that overflows on the way to its (exact) answer 1: an
  // overflow there is carried on, not thrown.
  using Policy = policies::policy<policies::overflow_error<policies::ignore_error>>;
  switch (test) {
    case Test::Z:
      return cap(2.0 * cdf(complement(normal_distribution<double, Policy>(), std::fabs(statistic))));
    case Test::T:
      return cap(2.0 * cdf(complement(students_t_distribution<double, Policy>(df1), std::fabs(statistic))));
    case Test::F: return cap(cdf(complement(fisher_f_distribution<double, Policy>(df1, df2), statistic)));
    case Test::ChiSquare: return cap(cdf(complement(chi_squared_distribution<double, Policy>(df1), statistic)));
  }
  return std::numeric_limits<double>::quiet_NaN();
}

std::vector<Point> sweep(Test test, Density density, bool withExact) {
  const bool fine = density == Density::Fine;
  std::vector<Point> points;
  switch (test) {
    case Test::Z: {
      // The whole range -9 to 9, evenly.
      const int steps = fine ? 18000 : 1800;
      for (int i = 0; i <= steps; ++i) points.push_back(point(test, -9.0 + 18.0 * i / steps, 0, 0, withExact));
      break;
    }
    case Test::T:
    case Test::ChiSquare: {
      // Statistic from 0 to its limit, log-spaced: the tail changes over
      // decades of t and chi-square, and the chi-square series changes
      // method where its weight underflows, far above and below df.
      const double top = test == Test::T ? 999.0 : 9999.0;
      std::vector<double> statistics = logSpaced(1e-3, top, fine ? 400 : 80);
      statistics.insert(statistics.begin(), 0.0);
      for (int df : degreesOfFreedom(fine ? 120 : 30)) {
        for (double statistic : statistics) points.push_back(point(test, statistic, df, 0, withExact));
      }
      break;
    }
    case Test::F: {
      // f from 1 up, densest just above 1, where small numerator and large
      // denominator degrees of freedom stop the series early.
      std::vector<double> statistics{1.0};
      for (double above : logSpaced(1e-4, 9998.0, fine ? 200 : 50)) statistics.push_back(1.0 + above);
      const std::vector<int> numerators = degreesOfFreedom(fine ? 30 : 8);
      const std::vector<int> denominators = degreesOfFreedom(fine ? 60 : 16);
      for (int df1 : numerators) {
        for (int df2 : denominators) {
          for (double statistic : statistics) points.push_back(point(test, statistic, df1, df2, withExact));
        }
      }
      break;
    }
  }
  return points;
}

double errorInShownDigits(const Point& point) { return std::fabs(point.engine - point.exact) * 1e4; }

bool writtenDiffers(const Point& point) {
  return calculator::NumberText::formatProbability(point.engine) !=
         calculator::NumberText::formatProbability(point.exact);
}

std::string name(Test test) {
  switch (test) {
    case Test::Z: return "Z";
    case Test::T: return "t";
    case Test::F: return "F";
    case Test::ChiSquare: return "chi-square";
  }
  return "?";
}

}  // namespace accuracy
