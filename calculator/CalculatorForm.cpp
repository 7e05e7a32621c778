/*
 * Turns the window's events into calls on a CalculatorView and keeps only the chosen test, whether
 * a result stands announced and the name last given to df1Edit. Choosing a test empties and
 * reveals the fields it needs, Calculate reads them back as text, checks them and passes the
 * numbers to ProbModule, and any change of an input hides the result. Setting an input field's
 * text can call back into textChange before setText returns, so handlers here must tolerate
 * hideResult running in their midst.
 */
#include "calculator/CalculatorForm.h"

#include <string>

#include "calculator/ControlFacts.h"
#include "calculator/ControlLayout.h"
#include "calculator/NumberText.h"
#include "engine/ProbModule.h"

namespace calculator {
namespace {

// Both limits are themselves allowed: 1 and 9999 pass, 0 and 10000 are refused.
constexpr std::int64_t kMinDf = 1;
constexpr std::int64_t kMaxDf = 9999;

bool outsideDf(std::int64_t df) { return df < kMinDf || df > kMaxDf; }

}  // namespace

// The view is held by reference and must outlive the form; nothing is called on it here, so it may
// be wired to the form afterwards. df1Name_ starts as the table's plain name, so no renaming is
// sent until F is chosen.
CalculatorForm::CalculatorForm(CalculatorView& view)
    : view_(view), df1Name_(factsOf(Control::df1Edit).accessibleName) {}

void CalculatorForm::Event_Open() {
  view_.setText(Control::pEdit, "");
  view_.setText(Control::zEdit, "");
}

// Checks run in a fixed order and only the first failure is reported; a
// failure changes nothing but the focus. Each message is the handler's last
// call on the view: the page's box does not wait for the user.
void CalculatorForm::CalcBtn_Action() {
  // The focus moves before the checks because nothing may follow a message. It therefore lands on
  // zEdit even when a degrees-of-freedom field is the one refused.
  view_.setFocus(Control::zEdit);
  const std::string statistic = view_.text(Control::zEdit);

  // btn_ decides the test; the radio buttons' state is not read back from the view.
  switch (btn_) {
    case TestStatistic::Z: {
      // Emptiness is tested on the text before parsing, so a missing value gets its own message
      // and not one about the range.
      if (statistic.empty()) return view_.showMessage("Enter a Z value.");
      const double z = NumberText::readNumber(statistic);
      if (z < -9 || z > 9) return view_.showMessage("Z values should range from -9 to 9.");
      return showResult(ProbModule::zprob(z), true);
    }
    case TestStatistic::T: {
      const std::int64_t df = NumberText::readDegreesOfFreedom(view_.text(Control::df1Edit));
      // Degrees of freedom come before the statistic: with 0 here and no t value, only this
      // message appears.
      if (outsideDf(df)) return view_.showMessage("Degrees of freedom should range from 1 to 9999.");
      if (statistic.empty()) return view_.showMessage("Enter a t value.");
      const double t = NumberText::readNumber(statistic);
      if (t < 0 || t > 999) return view_.showMessage("t values should range from 0 to 999.");
      // The engine takes doubles; whole numbers up to 9999 convert exactly.
      return showResult(ProbModule::tprob(t, static_cast<double>(df)), true);
    }
    case TestStatistic::F: {
      const std::int64_t df1 = NumberText::readDegreesOfFreedom(view_.text(Control::df1Edit));
      if (outsideDf(df1)) {
        return view_.showMessage("Numerator degrees of freedom should range from 1 to 9999.");
      }
      const std::int64_t df2 = NumberText::readDegreesOfFreedom(view_.text(Control::df2Edit));
      if (outsideDf(df2)) {
        return view_.showMessage("Denominator degrees of freedom should range from 1 to 9999.");
      }
      if (statistic.empty()) return view_.showMessage("Enter an F value.");
      const double f = NumberText::readNumber(statistic);
      if (f < 1 || f > 9999) return view_.showMessage("F values should range from 1 to 9999");
      return showResult(ProbModule::fprob(f, static_cast<double>(df1), static_cast<double>(df2)), false);
    }
    case TestStatistic::ChiSquare: {
      const std::int64_t df = NumberText::readDegreesOfFreedom(view_.text(Control::df1Edit));
      if (outsideDf(df)) return view_.showMessage("Degrees of freedom should range from 1 to 9999.");
      if (statistic.empty()) return view_.showMessage("Enter a Chi-Square value.");
      const double x = NumberText::readNumber(statistic);
      if (x < 0 || x > 9999) {
        return view_.showMessage("Chi-Square values should range from 0 to 9999.");
      }
      return showResult(ProbModule::x2prob(x, static_cast<double>(df)), false);
    }
    // Reached while btn_ is None, at the start and after Clear.
    default:
      return view_.showMessage("No test statistic selected. Select Z, t, F, or Chi-Square");
  }
}

// Needs a checked result, and relies on select having hidden TailText: this method shows that
// caption for Z and t but does not hide it for the others.
void CalculatorForm::showResult(double p, bool twoTailed) {
  const std::string shown = NumberText::formatProbability(p);
  view_.setVisible(Control::pEdit, true);
  view_.setVisible(Control::pText, true);
  view_.setText(Control::pEdit, shown);
  if (twoTailed) view_.setVisible(Control::TailText, true);

  // Read as the window shows it: the captions beside the result.
  const std::string_view tail = twoTailed ? layoutOf(Control::TailText).text : "";
  // For a two-tailed .0500 the summary is "p .0500, two-tailed" and the description "two-tailed";
  // for F or chi-square it ends after the number and the description is empty.
  std::string summary = std::string(layoutOf(Control::pText).text) + " " + shown;
  if (twoTailed) summary += ", " + std::string(tail);
  view_.announce(summary, tail);
  announced_ = true;
}

// The flag limits this to one empty announcement for each result announced, though hideResult
// calls it at every change of an input.
void CalculatorForm::withdrawAnnouncement() {
  if (!announced_) return;
  announced_ = false;
  view_.announce("", "");
}

void CalculatorForm::ClearBtn_Action() {
  view_.setText(Control::pEdit, "");
  view_.setText(Control::zEdit, "");
  // The degrees-of-freedom texts stay in their hidden fields; select empties them when a test is
  // next chosen.
  hideDegreesOfFreedom();
  // Emptying zEdit hides the result only if the field held text, so it is hidden here in any case.
  hideResult();
  for (Control c : {Control::ZBtn, Control::TBtn, Control::FBtn, Control::XBtn}) {
    view_.setValue(c, false);
  }
  view_.setVisible(Control::zEdit, false);
  view_.setVisible(Control::StaticText1, false);
  view_.setFocus(Control::zEdit);
  btn_ = TestStatistic::None;
  // Must follow the reset of btn_, from which the name is chosen; after F this gives df1Edit its
  // plain name back.
  nameFields();
}

void CalculatorForm::ZBtn_Action() { select(TestStatistic::Z); }
void CalculatorForm::TBtn_Action() { select(TestStatistic::T); }
void CalculatorForm::FBtn_Action() { select(TestStatistic::F); }
void CalculatorForm::XBtn_Action() { select(TestStatistic::ChiSquare); }

// Clears what the former test left, then reveals what the new one needs. Choosing the same test
// again also empties the fields.
void CalculatorForm::select(TestStatistic test) {
  withdrawAnnouncement();
  hideDegreesOfFreedom();
  view_.setVisible(Control::TailText, false);
  if (test == TestStatistic::F) {
    // F only empties the result; emptying zEdit below withdraws a shown one.
    view_.setText(Control::pEdit, "");
  } else {
    view_.setVisible(Control::pText, false);
    view_.setVisible(Control::pEdit, false);
  }
  // Z has no degrees of freedom, so the box goes too; the other tests show it again below.
  if (test == TestStatistic::Z) view_.setVisible(Control::dfBox, false);
  view_.setText(Control::df1Edit, "");
  view_.setText(Control::df2Edit, "");
  // A shown result implies text in zEdit, since each test refuses an empty statistic. Emptying it
  // is thus a real change, and its TextChange handler runs hideResult, which F depends on.
  view_.setText(Control::zEdit, "");
  view_.setVisible(Control::zEdit, true);
  view_.setVisible(Control::StaticText1, true);
  btn_ = test;

  switch (test) {
    case TestStatistic::T:
    case TestStatistic::ChiSquare:
      for (Control c : {Control::df1Text, Control::df1Edit, Control::dfBox}) view_.setVisible(c, true);
      break;
    case TestStatistic::F:
      for (Control c : {Control::df1Text, Control::df1Edit, Control::df2Text, Control::df2Edit,
                        Control::Ntext, Control::Dtext, Control::dfBox}) {
        view_.setVisible(c, true);
      }
      break;
    default:
      break;
  }
  nameFields();
  view_.setFocus(test == TestStatistic::Z ? Control::zEdit : Control::df1Edit);
}

// The fields whose meaning follows the test are named for it before the
// focus reaches them, so that a screen reader says the name that holds.
void CalculatorForm::nameFields() {
  const ControlFacts& first = factsOf(Control::df1Edit);
  const std::string_view name = first.accessibleNameWhile(btn_);
  // From t to chi-square the name is the same and nothing is sent; from t to F it becomes
  // "Numerator degrees of freedom".
  if (name == df1Name_) return;
  df1Name_ = name;
  view_.setAccessibleName(Control::df1Edit, name);
}

// Accepts codes strictly between `below` and `above`, plus backspace (8) and
// tab (9); anything else beeps once and is swallowed. Only the first byte of
// the key counts: every byte of a multi-byte character lies above 127.
bool CalculatorForm::refuseKeyOutside(std::string_view key, int below, int above) {
  // An empty key counts as code 0 and is refused with a beep. The cast keeps bytes above 127 from
  // turning negative where char is signed.
  const int code = key.empty() ? 0 : static_cast<unsigned char>(key.front());
  if ((code > below && code < above) || code == 8 || code == 9) return false;
  view_.beep();
  return true;
}

// A field the control table marks digits-only takes digits; the others also
// "-", "." and "/".
bool CalculatorForm::filterFieldKey(Control field, std::string_view key) {
  // Both bounds are exclusive: 47 and 58 leave codes 48 to 57, the digits, while 44 adds 45 to 47
  // but still refuses the comma, 44 itself.
  return refuseKeyOutside(key, factsOf(field).digitsOnly ? 47 : 44, 58);
}

bool CalculatorForm::df1Edit_KeyDown(std::string_view key) { return filterFieldKey(Control::df1Edit, key); }
bool CalculatorForm::df2Edit_KeyDown(std::string_view key) { return filterFieldKey(Control::df2Edit, key); }
bool CalculatorForm::zEdit_KeyDown(std::string_view key) { return filterFieldKey(Control::zEdit, key); }
bool CalculatorForm::pEdit_KeyDown(std::string_view key) { return filterFieldKey(Control::pEdit, key); }

// The fields and labels inside dfBox; the box itself keeps its visibility.
void CalculatorForm::hideDegreesOfFreedom() {
  for (Control c : {Control::Ntext, Control::Dtext, Control::df1Text, Control::df2Text,
                    Control::df1Edit, Control::df2Edit}) {
    view_.setVisible(c, false);
  }
}

// Hides pEdit without emptying it; the next result overwrites the text. No text is set here, so a
// TextChange handler calling this cannot trigger itself again.
void CalculatorForm::hideResult() {
  withdrawAnnouncement();
  view_.setVisible(Control::TailText, false);
  view_.setVisible(Control::pText, false);
  view_.setVisible(Control::pEdit, false);
}

void CalculatorForm::df1Edit_TextChange() { hideResult(); }
void CalculatorForm::df2Edit_TextChange() { hideResult(); }
void CalculatorForm::zEdit_TextChange() { hideResult(); }

void CalculatorForm::action(Control control) {
  switch (control) {
    case Control::ZBtn: return ZBtn_Action();
    case Control::TBtn: return TBtn_Action();
    case Control::FBtn: return FBtn_Action();
    case Control::XBtn: return XBtn_Action();
    case Control::CalcBtn: return CalcBtn_Action();
    case Control::ClearBtn: return ClearBtn_Action();
    default: return;
  }
}

bool CalculatorForm::keyDown(Control field, std::string_view key) {
  switch (field) {
    case Control::df1Edit: return df1Edit_KeyDown(key);
    case Control::df2Edit: return df2Edit_KeyDown(key);
    case Control::zEdit: return zEdit_KeyDown(key);
    case Control::pEdit: return pEdit_KeyDown(key);
    default: return false;
  }
}

void CalculatorForm::textChange(Control field) {
  switch (field) {
    case Control::df1Edit: return df1Edit_TextChange();
    case Control::df2Edit: return df2Edit_TextChange();
    case Control::zEdit: return zEdit_TextChange();
    // pEdit must stay among the ignored fields: showResult makes it visible before writing it, and
    // a handler that hid the result would undo that at once.
    default: return;
  }
}

}  // namespace calculator
