// The engine's worst cases (the longest loops the calculator can ask for)
// next to typical calls.
#include <benchmark/benchmark.h>

#include "engine/ProbModule.h"

namespace {

// Hides a constant from the optimiser so that no call is folded away (a
// volatile round trip costs about a nanosecond; DoNotOptimize on the
// argument itself let GCC 12 pass stale stack slots).
double opaque(double v) {
  volatile double copy = v;
  return copy;
}

void zprob(benchmark::State& state, double z) {
  for (auto _ : state) benchmark::DoNotOptimize(ProbModule::zprob(opaque(z)));
}

void tprob(benchmark::State& state, double t, double df) {
  for (auto _ : state) benchmark::DoNotOptimize(ProbModule::tprob(opaque(t), opaque(df)));
}

void x2prob(benchmark::State& state, double x, double df) {
  for (auto _ : state) benchmark::DoNotOptimize(ProbModule::x2prob(opaque(x), opaque(df)));
}

void fprob(benchmark::State& state, double f, double df1, double df2) {
  for (auto _ : state) benchmark::DoNotOptimize(ProbModule::fprob(opaque(f), opaque(df1), opaque(df2)));
}

}  // namespace

BENCHMARK_CAPTURE(zprob, typical_1_96, 1.96);
BENCHMARK_CAPTURE(zprob, longestSeries_6_8, 6.8);
BENCHMARK_CAPTURE(zprob, asymptotic_7, 7.0);
BENCHMARK_CAPTURE(tprob, typical_2_228_df10, 2.228, 10.0);
BENCHMARK_CAPTURE(tprob, worst_1_96_df9999, 1.96, 9999.0);
BENCHMARK_CAPTURE(x2prob, typical_18_307_df10, 18.307, 10.0);
BENCHMARK_CAPTURE(x2prob, large_9999_df9999, 9999.0, 9999.0);
BENCHMARK_CAPTURE(x2prob, belowOverflow_1421_df1, 1421.0, 1.0);
BENCHMARK_CAPTURE(x2prob, overflow_3720_df1000, 3720.0, 1000.0);
BENCHMARK_CAPTURE(x2prob, zeroWeight_9999_df1, 9999.0, 1.0);
BENCHMARK_CAPTURE(fprob, typical_2_978_df10_10, 2.978, 10.0, 10.0);
BENCHMARK_CAPTURE(fprob, worst_1_df1_9999, 1.0, 1.0, 9999.0);
BENCHMARK_CAPTURE(fprob, worst_1_df1_9998, 1.0, 1.0, 9998.0);
BENCHMARK_CAPTURE(fprob, large_9999_df9999_9999, 9999.0, 9999.0, 9999.0);
