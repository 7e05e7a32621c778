#include "engine/ProbModule.h"

#include <cmath>
#include <cstdint>
#include <limits>

// Every expression below is written in the order the arithmetic must happen:
// left to right, parenthesised only where the grouping differs. Reordering,
// "simplifying" or fusing any of it changes results in the last bits.
// The build forbids contraction into fused multiply-adds (-ffp-contract=off);
// MSVC before Visual Studio 2022 may contract under /fp:precise, so it is
// told here as well.
#ifdef _MSC_VER
#pragma fp_contract(off)
#endif

namespace ProbModule {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Degrees of freedom are accepted up to here. Every loop runs at most a few
// times this many passes, so even out-of-range calls finish within
// milliseconds; the calculator itself never passes more than 9999.
constexpr double kMaxDegreesOfFreedom = 1e6;

// 1/sqrt(2*pi)
constexpr double kInvSqrt2Pi = 0.3989422804014327;

double cap(double p) { return p > 0.9999 ? 0.9999 : p; }

bool validDegreesOfFreedom(double df) {
  // Written so that NaN fails too; it also keeps the int64 conversion defined.
  return df >= 1.0 && df <= kMaxDegreesOfFreedom;
}

// Whole degrees of freedom, truncated toward zero. Only called on values that
// passed validDegreesOfFreedom.
std::int64_t wholeDegreesOfFreedom(double df) { return static_cast<std::int64_t>(df); }

// ln Gamma(v) for v >= 0.5: Lanczos' series with six coefficients (gamma = 5),
// as given by Press, Flannery, Teukolsky & Vetterling, Numerical Recipes
// (1986), routine GAMMLN. The constants are kept to the digits published there.
// Error: Numerical Recipes bounds the series' relative error in Gamma, and so
// the absolute error in ln Gamma, by 2e-10. With the constants as shortened
// here the absolute error against the C library's lgamma stays below 2e-10
// at every half integer from 0.5 to 10000.5, which holds every argument the
// calculator causes (df/2, df/2 + 1, and the sum of two halves, for df up to
// 9999); the largest, 1.7e-10 near 8207, is mostly rounding of the ln term.
double lngamma(double v) {
  const double y = v - 1.0;
  const double w = y + 5.5;
  const double u = (y + 0.5) * std::log(w) - w;
  double g = 1.0;
  g = g + 76.18009173 / (y + 1.0);
  g = g + -86.50532033 / (y + 2.0);
  g = g + 24.01409822 / (y + 3.0);
  g = g + -1.231739516 / (y + 4.0);
  g = g + 0.00120858 / (y + 5.0);
  g = g + -0.000005364 / (y + 6.0);
  return u + std::log(2.506628275 * g);
}

}  // namespace

// Normal integral after Brophy & Wood (1989), routine ZKERCOOK: the series of
// Kerridge & Cook (1976, Biometrika 63, 401-403) up to |z| = 6.8 and an
// asymptotic expansion of the tail beyond it. The branch point 6.8, the tail's
// constants 3, 0.22 and 0.704 and the series' stopping rule are ZKERCOOK's.
double zprob(double z) {
  if (std::isnan(z)) return kNaN;  // the series would never settle
  const double x = std::fabs(z);
  double p;
  if (x > 6.8) {
    const double x2 = x * x;
    const double r = 1.0 - 1.0 / ((x2 + 3.0) - 1.0 / (0.22 * x2 + 0.704));
    const double q = kInvSqrt2Pi * std::exp(-x2 / 2.0) * r / x;
    p = 2.0 * q;
  } else {
    const double y = x * x / 4.0;
    double a = 1.0;
    double b = y;
    double s = 1.0;
    double last = 0.0;
    std::int64_t k = 2;
    // Stops at the first pass whose term no longer changes the sum, as
    // ZKERCOOK does; at most 36 passes, reached at 6.8.
    for (;;) {
      a = (b - a) * y / static_cast<double>(k);
      ++k;
      s = s + a / static_cast<double>(k);
      if (s == last) break;
      b = (a - b) * y / static_cast<double>(k);
      ++k;
      last = s;
    }
    s = kInvSqrt2Pi * x * std::exp(-y / 2.0) * s;  // P(0 <= Z <= x)
    p = 2.0 * (0.5 - s);
  }
  return cap(p);
}

// Student's t after Cooke, Craven & Clarke (1990), Algorithm 8.7: the
// closed-form series in theta = atan(t / sqrt(n)), odd and even n apart. The
// series are finite: no stopping tolerance.
double tprob(double t, double df) {
  if (std::isnan(t) || !validDegreesOfFreedom(df)) return kNaN;
  const std::int64_t n = wholeDegreesOfFreedom(df);
  const double nd = static_cast<double>(n);
  const double theta = std::atan(std::fabs(t) / std::sqrt(nd));
  const double sn = std::sin(theta);
  const double cs = std::cos(theta);
  double a;
  if (n % 2 == 1) {
    a = theta;
    double e = 0.0;
    if (n >= 3) {
      e = sn * cs;
      a = a + e;
    }
    for (std::int64_t i = 1; i <= (n - 3) / 2; ++i) {
      e = e * cs * cs * static_cast<double>(2 * i) / static_cast<double>(2 * i + 1);
      a = a + e;
    }
    // Algorithm 8.7's factor, 1 - 0.36338023 = 0.63661977, stands in for
    // 2/pi; it is why odd df never give less than about 3.7190e-9.
    a = (1.0 - 0.36338023) * a;
  } else {
    a = sn;
    double e = sn;
    for (std::int64_t i = 1; i <= (n - 2) / 2; ++i) {
      e = e * cs * cs * static_cast<double>(2 * i - 1) / static_cast<double>(2 * i);
      a = a + e;
    }
  }
  return cap(2.0 * (1.0 - 0.5 * (1.0 + a)));
}

// Chi-square after Cooke, Craven & Clarke (1990), Algorithm 8.9: the series
// of the lower incomplete gamma ratio, weighted by exp(a ln h - ln Gamma(a+1) - h).
// The relative stopping tolerance 0.000001 is Algorithm 8.9's.
double x2prob(double x, double df) {
  if (!(x >= 0.0) || !validDegreesOfFreedom(df)) return kNaN;
  const std::int64_t n = wholeDegreesOfFreedom(df);
  const double h = 0.5 * x;
  const double a = 0.5 * static_cast<double>(n);
  const double g = lngamma(a + 1.0);
  const double w = std::exp(a * std::log(h) - g - h);
  double s = 0.0;
  if (w == 0.0) {
    // Zero weight at x = 0 (ln 0 = -inf) and far below n gives 1 - 0 below.
    // Far above n the weight underflows too, but there the upper tail is
    // below 1e-300 rather than 1.
    if (h > a) return 0.0;
  } else {
    s = 1.0;
    double e = 1.0;
    double d = a;
    do {
      d = d + 1.0;
      e = e * h / d;
      s = s + e;
    } while (e / s > 0.000001);
    // Far above n the sum passes the largest double before its terms shrink;
    // its weight is then below 1e-308, and so is the upper tail.
    if (std::isinf(s)) return 0.0;
  }
  return cap(1.0 - s * w);
}

// F after Cooke, Craven & Clarke (1990), Algorithm 8.11: the incomplete beta
// ratio I_X(b, a), X = df2 / (df2 + df1 f), by Soper's reduction formula, the
// power series of Majumder & Bhattacharjee (1973), Algorithm AS 63, Applied
// Statistics 22, 409-411. As there, the series is summed in the orientation
// whose variable lies at or below the mean of its beta distribution
// (X <= b / (a + b)), where its terms fall fastest; otherwise it sums
// I_{1-X}(a, b) and takes the complement, I_X(b, a) = 1 - I_{1-X}(a, b).
// The stopping tolerances, 0.001 and 0.00001 for one numerator degree of
// freedom, are Algorithm 8.11's.
double fprob(double f, double df1, double df2) {
  if (!(f >= 0.0) || !validDegreesOfFreedom(df1) || !validDegreesOfFreedom(df2)) return kNaN;
  const std::int64_t d1 = wholeDegreesOfFreedom(df1);
  const std::int64_t d2 = wholeDegreesOfFreedom(df2);
  const double eps = d1 == 1 ? 0.00001 : 0.001;
  const double a = static_cast<double>(d1) / 2.0;
  const double b = static_cast<double>(d2) / 2.0;
  double m = a + b;
  const double lnBeta = lngamma(a) + lngamma(b) - lngamma(m);
  const double bigX = static_cast<double>(d2) / (static_cast<double>(d2) + static_cast<double>(d1) * f);

  // True: the series sums I_X(b, a), the upper tail itself; false: it sums
  // I_{1-X}(a, b), the lower tail. Equality takes the first orientation; at
  // f = 1 rounding of m * X can still tip the test the other way (6 and 29
  // df), which is kept as is.
  const bool sumsUpperTail = b >= m * bigX;
  const double x = sumsUpperTail ? bigX : 1.0 - bigX;
  const double y = sumsUpperTail ? 1.0 - bigX : bigX;
  const double alpha = sumsUpperTail ? b : a;
  const double beta = sumsUpperTail ? a : b;

  double e = 1.0;
  double s = 1.0;
  std::int64_t i = 1;
  // y * m + beta <= m + beta here, far inside the int64 range.
  std::int64_t k = static_cast<std::int64_t>(y * m + beta);
  double rho = x / y;

  // The first k passes use delta = beta - i and ratio x / y (x alone once k
  // reaches 0); after that delta takes the growing m.
  double delta = beta - static_cast<double>(i);
  if (k == 0) rho = x;
  for (;;) {
    e = e * delta * rho / (alpha + static_cast<double>(i));
    s = s + e;
    if (std::fabs(e) <= eps && std::fabs(e) <= eps * s) break;
    ++i;
    --k;
    if (k >= 0) {
      delta = beta - static_cast<double>(i);
      if (k == 0) rho = x;
    } else {
      delta = m;
      m = m + 1.0;
    }
  }

  double r = std::exp(alpha * std::log(x) + (beta - 1.0) * std::log(y) - lnBeta) * s / alpha;
  // The published steps turn the upper tail into the lower one here and
  // back below. 1 - (1 - r) is not always r in floating point, so both
  // subtractions stay: that keeps the result bit-identical to the steps.
  if (sumsUpperTail) r = 1.0 - r;
  return cap(1.0 - r);
}

}  // namespace ProbModule
