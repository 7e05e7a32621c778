// One press of Calculate through the in-memory view: reading the fields,
// the checks, the engine call and writing the result.
#include <benchmark/benchmark.h>

#include "calculator/CalculatorForm.h"
#include "tests/support/MemoryView.h"

namespace {

using calculator::Control;

void calculate(benchmark::State& state, Control radio, const char* df1, const char* df2, const char* statistic) {
  calculator::MemoryView view;
  calculator::CalculatorForm form(view);
  view.attach(form);
  view.click(radio);
  view.paste(Control::df1Edit, df1);
  view.paste(Control::df2Edit, df2);
  view.paste(Control::zEdit, statistic);
  for (auto _ : state) form.CalcBtn_Action();
  benchmark::DoNotOptimize(view.text(Control::pEdit));
}

}  // namespace

BENCHMARK_CAPTURE(calculate, t_typical, Control::TBtn, "10", "", "2.228");
BENCHMARK_CAPTURE(calculate, t_worst, Control::TBtn, "9999", "", "1.96");
BENCHMARK_CAPTURE(calculate, F_worst, Control::FBtn, "1", "9999", "1");
BENCHMARK_CAPTURE(calculate, failedCheck, Control::FBtn, "0", "", "");
