// One press of Calculate: reading the fields, the checks, the engine call
// and writing the result, through a view that only keeps the fields' texts
// (what a window adds to it is the front ends' cost, not the form's).
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <string_view>

#include "calculator/CalculatorForm.h"
#include "calculator/CalculatorView.h"

namespace {

using calculator::Control;

// The fields' texts, with a change of one raising its TextChange handler as
// every view does; the rest of what the form asks of a window is dropped.
class FieldsView : public calculator::CalculatorView {
 public:
  void attach(calculator::CalculatorForm& form) { form_ = &form; }

  std::string text(Control field) const override {
    const auto found = texts_.find(field);
    return found == texts_.end() ? std::string() : found->second;
  }
  void setText(Control field, std::string_view text) override {
    std::string& held = texts_[field];
    if (held == text) return;
    held = text;
    if (form_ != nullptr) form_->textChange(field);
  }
  void setVisible(Control, bool) override {}
  void setValue(Control, bool) override {}
  void setFocus(Control) override {}
  void showMessage(std::string_view) override {}
  void beep() override {}
  void announce(std::string_view, std::string_view) override {}
  void setAccessibleName(Control, std::string_view) override {}

 private:
  calculator::CalculatorForm* form_ = nullptr;
  std::map<Control, std::string> texts_;
};

// `shows`: whether the session ends with a result shown (else refused), so
// that a mistaken set-up cannot measure the other path unseen.
void calculate(benchmark::State& state, Control radio, const char* df1, const char* df2, const char* statistic,
               bool shows) {
  FieldsView view;
  calculator::CalculatorForm form(view);
  view.attach(form);
  form.Event_Open();
  form.action(radio);
  view.setText(Control::df1Edit, df1);
  view.setText(Control::df2Edit, df2);
  view.setText(Control::zEdit, statistic);
  for (auto _ : state) form.CalcBtn_Action();
  const std::string result = view.text(Control::pEdit);
  benchmark::DoNotOptimize(result);
  if (result.empty() == shows) state.SkipWithError(shows ? "no result was shown" : "a result was shown");
}

}  // namespace

BENCHMARK_CAPTURE(calculate, t_typical, Control::TBtn, "10", "", "2.228", true);
BENCHMARK_CAPTURE(calculate, t_worst, Control::TBtn, "9999", "", "1.96", true);
BENCHMARK_CAPTURE(calculate, F_worst, Control::FBtn, "1", "9999", "1", true);
BENCHMARK_CAPTURE(calculate, failedCheck, Control::FBtn, "0", "", "", false);
