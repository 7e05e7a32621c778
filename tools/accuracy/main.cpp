// Sweeps each test's domain and writes, as CSV, every point's engine
// result, exact tail, error in units of the fourth decimal and whether the
// written result differs from the exact one written the same way.
//   accuracy [--coarse] > accuracy.csv
// With --engine-results it writes instead each point of the fine grid with
// the engine's result, as lines "function arguments... result" in hex
// floats, which engine_grid_check reads: another build of the engine (for
// WebAssembly) is held to this one's results that way.
#include <cstdio>
#include <cstring>

#include "calculator/NumberText.h"
#include "tools/accuracy/AccuracySweep.h"

namespace {

int writeEngineResults() {
  using namespace accuracy;
  const char* function[] = {"zprob", "tprob", "fprob", "x2prob"};
  for (Test test : {Test::Z, Test::T, Test::F, Test::ChiSquare}) {
    for (const Point& p : sweep(test, Density::Fine, false)) {
      const char* name = function[static_cast<int>(test)];
      switch (test) {
        case Test::Z: std::printf("%s %a %a\n", name, p.statistic, p.engine); break;
        case Test::F:
          std::printf("%s %a %a %a %a\n", name, p.statistic, static_cast<double>(p.df1),
                      static_cast<double>(p.df2), p.engine);
          break;
        default: std::printf("%s %a %a %a\n", name, p.statistic, static_cast<double>(p.df1), p.engine);
      }
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace accuracy;
  if (argc > 1 && std::strcmp(argv[1], "--engine-results") == 0) return writeEngineResults();
  const Density density = argc > 1 && std::strcmp(argv[1], "--coarse") == 0 ? Density::Coarse : Density::Fine;
  std::printf("test,statistic,df1,df2,engine,exact,error_in_fourth_decimal,written_engine,written_exact,differs\n");
  for (Test test : {Test::Z, Test::T, Test::F, Test::ChiSquare}) {
    for (const Point& p : sweep(test, density)) {
      std::printf("%s,%.17g,%d,%d,%.17g,%.17g,%.6g,%s,%s,%d\n", name(test).c_str(), p.statistic, p.df1, p.df2,
                  p.engine, p.exact, errorInShownDigits(p), calculator::NumberText::formatProbability(p.engine).c_str(),
                  calculator::NumberText::formatProbability(p.exact).c_str(), writtenDiffers(p) ? 1 : 0);
    }
  }
  return 0;
}
