// Sweeps each test's domain and writes, as CSV, every point's engine
// result, exact tail, error in units of the fourth decimal and whether the
// written result differs from the exact one written the same way.
//   accuracy [--coarse] > accuracy.csv
#include <cstdio>
#include <cstring>

#include "calculator/NumberText.h"
#include "tools/accuracy/AccuracySweep.h"

int main(int argc, char** argv) {
  using namespace accuracy;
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
