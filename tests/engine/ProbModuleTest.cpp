/*
 * Checks zprob, tprob, x2prob and fprob from several sides: exact bits at chosen points, published
 * decimals, symmetry, behaviour at branch borders and at extremes, and input outside the domain.
 * The exact-bits table stores each call as a function, so the engine runs only when its test walks
 * the table. The reference and out-of-domain tables store results instead, so their calls have all
 * finished before the first row is checked. The tests share only constants and can run in any
 * order.
 */
#include "engine/ProbModule.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using ProbModule::fprob;
using ProbModule::tprob;
using ProbModule::x2prob;
using ProbModule::zprob;

// Named constants keep labels legible, since a failing row prints its call as typed, for example
// zprob(kNaN).
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A call with its own text as its label: a row cannot name one function
// and call another.
struct Spot {
  const char* call;
  // A lambda converts to this plain pointer only if it captures nothing, so a call in the table
  // may use literals and file-level constants but no locals.
  double (*compute)();
  // Given as a hex float, which spells out the bits and involves no decimal rounding.
  double expected;
};
// Commas inside the call's own parentheses do not split macro arguments, so tprob(1.0, 2.0)
// arrives whole as one argument.
#define SPOT(call, expected) Spot{#call, [] { return call; }, expected}

// Bit-exact values from tools/prob_steps.py, an independent literal
// transcription of the published steps run on the same C library. They
// include every published reference row (comment: the value to 6 digits),
// the branch borders of zprob and the f = 1 orientation case of fprob.
const std::vector<Spot> kExactSpots = {
    SPOT(zprob(0.0), 0x1.fff2e48e8a71ep-1),  // 0.9999
    SPOT(zprob(1.0), 0x1.44ed0bb7cb20ap-2),  // 0.317311
    SPOT(zprob(-1.96), 0x1.9990c58859310p-5),  // 0.0499958
    SPOT(zprob(2.576), 0x1.4784addb564c0p-7),  // 0.00999506
    SPOT(zprob(6.8), 0x1.7017000000000p-37),  // 1.04617e-11
    SPOT(zprob(6.800000000000001), 0x1.7019692b07d5cp-37),  // 1.0462e-11
    SPOT(zprob(7.0), 0x1.683cef8ee7ffep-39),  // 2.55965e-12
    SPOT(zprob(9.0), 0x1.0a7b1fbc99484p-62),  // 2.25718e-19
    SPOT(zprob(-0.3), 0x1.87423a677e90ep-1),  // 0.764177
    SPOT(zprob(3.1), 0x1.fb4d81400e200p-10),  // 0.00193521
    SPOT(tprob(0.0, 1.0), 0x1.fff2e48e8a71ep-1),  // 0.9999
    SPOT(tprob(1.0, 1.0), 0x1.0000000ff9122p-1),  // 0.5
    SPOT(tprob(1.0, 2.0), 0x1.b0cb174df99c8p-2),  // 0.42265
    SPOT(tprob(12.706, 1.0), 0x1.999b4a4270580p-5),  // 0.0500008
    SPOT(tprob(2.228, 10.0), 0x1.99b2498bd3020p-5),  // 0.0500118
    SPOT(tprob(1.96, 9999.0), 0x1.99caf05065c40p-5),  // 0.0500235
    SPOT(tprob(999.0, 1.0), 0x1.4e1ba93127000p-11),  // 0.000637261
    SPOT(tprob(999.0, 2.0), 0x1.0cf904c500000p-20),  // 1.002e-06
    SPOT(tprob(999.0, 9999.0), 0x1.ff22440000000p-29),  // 3.71899e-09
    SPOT(tprob(2.5, 3.0), 0x1.673f16b1d0b80p-4),  // 0.0877067
    SPOT(tprob(2.5, 4.0), 0x1.1179cbe6f3560p-4),  // 0.0667665
    SPOT(tprob(2.5, 5.0), 0x1.be6207377bcc0p-5),  // 0.0544901
    SPOT(tprob(0.7, 9998.0), 0x1.ef8ee8a954da8p-2),  // 0.483944
    SPOT(tprob(3.3, 37.0), 0x1.1948ed3329c00p-9),  // 0.00214603
    SPOT(x2prob(0.0, 1.0), 0x1.fff2e48e8a71ep-1),  // 0.9999
    SPOT(x2prob(1.0, 1.0), 0x1.44ed0cb758126p-2),  // 0.317311
    SPOT(x2prob(3.841, 1.0), 0x1.99b666543ff40p-5),  // 0.0500137
    SPOT(x2prob(18.307, 10.0), 0x1.999bb9332b1c0p-5),  // 0.050001
    SPOT(x2prob(124.342, 100.0), 0x1.999deef479550p-5),  // 0.0500021
    SPOT(x2prob(100.0, 1.0), 0x1.0ec595dc80000p-20),  // 1.0087e-06
    SPOT(x2prob(9999.0, 9999.0), 0x1.fe1502237b58ap-2),  // 0.498127
    SPOT(x2prob(0.5, 1000.0), 0x1.fff2e48e8a71ep-1),  // 0.9999
    SPOT(x2prob(1400.0, 1.0), 0x1.4a4c8a0fc0000p-18),  // 4.92184e-06
    SPOT(x2prob(1421.0, 1.0), 0x1.5f4573a060000p-18),  // 5.23435e-06
    SPOT(x2prob(7.7, 3.0), 0x1.af3262dac9e70p-5),  // 0.0526363
    SPOT(x2prob(5000.0, 4000.0), 0x1.611ace9aa0000p-17),  // 1.05233e-05
    SPOT(fprob(1.0, 1.0, 1.0), 0x1.ffff847842fe8p-2),  // 0.499998
    SPOT(fprob(161.45, 1.0, 1.0), 0x1.9998d5bf206a0p-5),  // 0.0499996
    SPOT(fprob(4.96, 1.0, 10.0), 0x1.9a524feb31250p-5),  // 0.0500881
    SPOT(fprob(2.978, 10.0, 10.0), 0x1.99b26a99e6530p-5),  // 0.0500118
    SPOT(fprob(1.0, 1.0, 9999.0), 0x1.58a08103fe318p-2),  // 0.33655
    SPOT(fprob(9999.0, 1.0, 1.0), 0x1.a138dabfe6980p-8),  // 0.0063663
    SPOT(fprob(9999.0, 9999.0, 1.0), 0x1.0573f7311d500p-7),  // 0.00797891
    SPOT(fprob(9999.0, 9999.0, 9999.0), 0x0.0p+0),  // 0
    SPOT(fprob(1.0, 6.0, 29.0), 0x1.c6d3fe5727356p-2),  // 0.444168
    SPOT(fprob(1.0000001, 6.0, 29.0), 0x1.c6d11a18c88c4p-2),  // 0.444157
    SPOT(fprob(1.0, 10.0, 10.0), 0x1.ffffffffce192p-2),  // 0.5
    SPOT(fprob(3.5, 3.0, 9998.0), 0x1.e4f44afbc0700p-7),  // 0.0147996
    SPOT(fprob(1.2, 9999.0, 2.0), 0x1.2174e303077f6p-1),  // 0.565345
    SPOT(fprob(2.2, 7.0, 13.0), 0x1.aacdb376409f8p-4),  // 0.1042
};

TEST(ProbModuleTest, MatchesTheLiteralStepsToTheLastBit) {
  for (const Spot& spot : kExactSpots) {
    const double got = spot.compute();
    // Comparing bits is stricter than comparing doubles: the fprob row that expects 0 would reject
    // -0.0, which == accepts. The message prints six significant digits, so a last-bit difference
    // can show two numbers that look alike.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(spot.expected))
        << spot.call << " gave " << got << ", expected " << spot.expected;
  }
}

// The published reference table, to the digits it gives.
TEST(ProbModuleTest, ReferenceTable) {
  struct Row {
    const char* call;
    double got;
    double expected;
    // Absolute, half a unit of the last digit given: 5e-7 for six decimals, 5e-16 for 1.0462e-11.
    // With 5e-7 on that tiny row, a result of zero would pass.
    double tolerance;
  };
#define ROW(call, expected, tolerance) Row{#call, call, expected, tolerance}
  const Row rows[] = {
      ROW(zprob(0), 0.999900, 5e-7),
      ROW(zprob(1), 0.317311, 5e-7),
      ROW(zprob(-1.96), 0.049996, 5e-7),
      ROW(zprob(2.576), 0.009995, 5e-7),
      ROW(zprob(6.8), 1.0462e-11, 5e-16),
      ROW(zprob(7), 2.5596e-12, 5e-17),
      ROW(zprob(9), 2.2572e-19, 5e-24),
      ROW(tprob(0, 1), 0.999900, 5e-7),
      ROW(tprob(1, 1), 0.500000, 5e-7),
      ROW(tprob(1, 2), 0.422650, 5e-7),
      ROW(tprob(12.706, 1), 0.050001, 5e-7),
      ROW(tprob(2.228, 10), 0.050012, 5e-7),
      ROW(tprob(1.96, 9999), 0.050024, 5e-7),
      ROW(tprob(999, 1), 0.000637, 5e-7),
      ROW(tprob(999, 2), 1.0020e-06, 5e-11),
      ROW(tprob(999, 9999), 3.7190e-09, 5e-14),
      ROW(x2prob(0, 1), 0.999900, 5e-7),
      ROW(x2prob(1, 1), 0.317311, 5e-7),
      ROW(x2prob(3.841, 1), 0.050014, 5e-7),
      ROW(x2prob(18.307, 10), 0.050001, 5e-7),
      ROW(x2prob(124.342, 100), 0.050002, 5e-7),
      ROW(x2prob(100, 1), 1.0087e-06, 5e-11),
      ROW(x2prob(9999, 9999), 0.498127, 5e-7),
      ROW(fprob(1, 1, 1), 0.499998, 5e-7),
      ROW(fprob(161.45, 1, 1), 0.050000, 5e-7),
      ROW(fprob(4.96, 1, 10), 0.050088, 5e-7),
      ROW(fprob(2.978, 10, 10), 0.050012, 5e-7),
      ROW(fprob(1, 1, 9999), 0.336550, 5e-7),
      ROW(fprob(9999, 1, 1), 0.006366, 5e-7),
      ROW(fprob(9999, 9999, 1), 0.007979, 5e-7),
      ROW(fprob(9999, 9999, 9999), 0, 5e-7),
      // f = 1 with 6 and 29 df: rounding in m * X takes the second
      // orientation; just above 1 the first one is taken.
      ROW(fprob(1, 6, 29), 0.444168, 5e-7),
      ROW(fprob(1.0000001, 6, 29), 0.444157, 5e-7),
  };
#undef ROW
  for (const Row& row : rows) EXPECT_NEAR(row.got, row.expected, row.tolerance) << row.call;
}

// The cap must come back as exactly 0.9999, hence equality and no tolerance. The list mixes odd
// and even degrees of freedom; for fprob it varies the numerator and holds the denominator at 3.
TEST(ProbModuleTest, StatisticZeroGivesTheCap) {
  for (double df : {1.0, 2.0, 7.0, 9999.0}) {
    EXPECT_EQ(tprob(0, df), 0.9999) << df;
    EXPECT_EQ(x2prob(0, df), 0.9999) << df;
    EXPECT_EQ(fprob(0, df, 3), 0.9999) << df;
  }
  EXPECT_EQ(zprob(0), 0.9999);
  EXPECT_EQ(zprob(-0.0), 0.9999);
}

// Both two-tailed probabilities depend on |statistic| only.
TEST(ProbModuleTest, ZprobIsSymmetric) {
  // The step is 1/16, which a double holds exactly, so z lands on 9 without drift. The points 6.75
  // and 6.8125 fall on either side of the branch at 6.8.
  for (double z = 0; z <= 9; z += 0.0625) EXPECT_EQ(zprob(-z), zprob(z)) << z;
}

TEST(ProbModuleTest, TprobIsSymmetric) {
  for (double df : {1.0, 2.0, 3.0, 10.0, 101.0, 9999.0}) {
    for (double t = 0; t <= 40; t += 0.25) EXPECT_EQ(tprob(-t, df), tprob(t, df)) << t << " with " << df << " df";
  }
}

// The series ends at 6.8 and the asymptotic formula starts just above it.
TEST(ProbModuleTest, ZprobHasNoJumpAtTheBranchPoint) {
  const double below = zprob(6.8);
  // The next double after 6.8 is the closest input that takes the other branch.
  const double above = zprob(std::nextafter(6.8, 7.0));
  EXPECT_NEAR(below, 1.0462e-11, 1e-15);
  EXPECT_NEAR(above, 1.0462e-11, 1e-15);
  // The value rises slightly across the border, hence fabs. By the exact-bits table the relative
  // step is about 2.6e-5, well inside 1e-3.
  EXPECT_LT(std::fabs(above - below) / below, 1e-3);
  // Monotone across the whole range.
  double previous = zprob(0);
  // Neighbouring points are 0.01 apart. Near 6.8 the tail falls by more than 6 percent over that
  // distance, which far outweighs the small step between the branches.
  for (double z = 0.01; z <= 9; z += 0.01) {
    const double p = zprob(z);
    EXPECT_LE(p, previous) << z;
    previous = p;
  }
}

// The factor 0.63661977 stands for 2/pi, so odd df never reach zero; even df do.
TEST(ProbModuleTest, TprobOddDegreesOfFreedomKeepAFloor) {
  for (double df : {1.0, 3.0, 101.0, 9999.0}) {
    // At t = 999 the angle is close to pi/2, and pi/2 times 0.63661977 falls short of 1 by about
    // 3.719e-9. That shortfall is the floor, and 3.7e-9 sits just under it.
    EXPECT_GT(tprob(999, df), 3.7e-9) << df;
  }
  EXPECT_NEAR(tprob(999, 9999), 3.7190e-9, 5e-14);
  EXPECT_LT(tprob(999, 9998), 1e-15);
  // A sum that passes 1 by rounding leaves a tiny negative tail, so the even case is bounded on
  // both sides of zero.
  EXPECT_GT(tprob(999, 9998), -1e-15);
}

TEST(ProbModuleTest, ChiSquareZeroWeightBelowTheDegreesOfFreedom) {
  // So far below the degrees of freedom the true upper tail is practically 1, so the cap is the
  // right answer.
  EXPECT_EQ(x2prob(0.5, 1000), 0.9999);
  EXPECT_EQ(x2prob(1, 5000), 0.9999);
}

// Far above the degrees of freedom the literal series overflows (and further
// up its weight underflows); the true tail there is below 1e-300.
TEST(ProbModuleTest, ChiSquareFarAboveTheDegreesOfFreedom) {
  // Each pair is the statistic, then the degrees of freedom.
  const double cases[][2] = {{1422, 1},   {1798, 100},  {3720, 1000}, {9735, 5000},
                             {9999, 1},   {9999, 100},  {9999, 4000}, {5000, 1},
                             {1421.9, 1}, {1500, 1},    {2500, 300}};
  for (const auto& c : cases) {
    const double p = x2prob(c[0], c[1]);
    EXPECT_TRUE(std::isfinite(p)) << c[0] << "; " << c[1];
    // The bound leaves room for residues like the 5.2e-06 that x2prob(1421, 1) gives in the
    // exact-bits table.
    EXPECT_LE(std::fabs(p), 1e-4) << c[0] << "; " << c[1];
  }
  // Sweep the border for every df: finite, not negative beyond rounding,
  // never the 0.9999 of a zero weight.
  for (double df = 1; df <= 9999; df += 97) {
    for (double x = df; x <= 9999; x += 37) {
      const double p = x2prob(x, df);
      ASSERT_TRUE(std::isfinite(p)) << x << "; " << df;
      ASSERT_GE(p, -1e-15) << x << "; " << df;
      // With x at or above df, the mean of the distribution, the true tail is below one half, so
      // 0.6 separates a sound result from the cap. ASSERT ends the test at the first bad point
      // instead of reporting thousands.
      ASSERT_LT(p, 0.6) << x << "; " << df;
    }
  }
}

// A call that looped without end would hit the test timeout.
TEST(ProbModuleTest, OutsideTheDomainReturns) {
  struct Case {
    const char* call;
    double got;
    // True when the result must be NaN, false when it must be a finite probability from 0 to
    // 0.9999.
    bool nan;
  };
#define CASE(call, nan) Case{#call, call, nan}
  // Degrees of freedom that are below 1 after truncation, infinite or huge must give NaN: 0.5
  // becomes 0 and joins that group. From 2^53 on, adding 1 can leave a double unchanged, so a loop
  // counting by ones up to such a value might not end. An infinite statistic with valid degrees of
  // freedom must still give a finite tail.
  const Case cases[] = {
      CASE(zprob(kNaN), true),
      CASE(zprob(kInf), false),
      CASE(zprob(-1e300), false),
      CASE(tprob(kNaN, 5), true),
      CASE(tprob(1, kNaN), true),
      CASE(tprob(1, kInf), true),
      CASE(tprob(1, 0), true),
      CASE(tprob(1, 0.5), true),
      CASE(tprob(1, -3), true),
      CASE(tprob(1, 0x1p60), true),
      CASE(tprob(1, 1e300), true),
      CASE(tprob(kInf, 5), false),
      CASE(tprob(-2, 5), false),
      CASE(x2prob(-1, 5), true),
      CASE(x2prob(kNaN, 5), true),
      CASE(x2prob(kInf, 5), false),
      CASE(x2prob(1e300, 5), false),
      CASE(x2prob(5, -kInf), true),
      CASE(x2prob(5, 0x1p53), true),
      CASE(fprob(-1, 2, 3), true),
      CASE(fprob(-1.5, 2, 3), true),
      CASE(fprob(kNaN, 2, 3), true),
      CASE(fprob(2, 0, 3), true),
      CASE(fprob(2, 3, 1e20), true),
      CASE(fprob(kInf, 2, 3), false),
      CASE(fprob(1e300, 2, 3), false),
      CASE(fprob(1e-300, 2, 3), false),
  };
#undef CASE
  for (const Case& c : cases) {
    if (c.nan) {
      // NaN compares unequal even to itself, so it needs isnan and cannot be an expected value in
      // the table.
      EXPECT_TRUE(std::isnan(c.got)) << c.call << " gave " << c.got;
    } else {
      EXPECT_TRUE(std::isfinite(c.got) && c.got >= 0 && c.got <= 0.9999) << c.call << " gave " << c.got;
    }
  }
}

// Fractional degrees of freedom are truncated toward zero.
TEST(ProbModuleTest, DegreesOfFreedomAreTruncated) {
  // The fractions are chosen to tell truncation from rounding: 10.9 and 10.99 would round to 11
  // but must act as 10. Equality is exact because both calls should compute with the same whole
  // number.
  EXPECT_EQ(tprob(2.228, 10.9), tprob(2.228, 10));
  EXPECT_EQ(x2prob(3.841, 1.5), x2prob(3.841, 1));
  EXPECT_EQ(fprob(2.978, 10.99, 10.5), fprob(2.978, 10, 10));
}

}  // namespace
