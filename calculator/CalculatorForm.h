#pragma once

#include <cstdint>
#include <string_view>

#include "calculator/CalculatorView.h"
#include "calculator/Control.h"
#include "calculator/TestStatistic.h"

namespace calculator {

// The calculator window's behaviour: test selection, key filters, result
// invalidation, Calculate and Clear, told against the window's named
// controls through a CalculatorView.
//
// Handlers carry the names of the control events they answer; the view (or
// window) calls them when the event happens.
class CalculatorForm {
 public:
  explicit CalculatorForm(CalculatorView& view);

  TestStatistic btn() const { return btn_; }

  // The form's part of the window's open event: empties the result, then the
  // statistic.
  void Event_Open();

  void CalcBtn_Action();
  void ClearBtn_Action();
  void ZBtn_Action();
  void TBtn_Action();
  void FBtn_Action();
  void XBtn_Action();

  // Key filters, given the key as text before the field sees it. True means
  // the key is refused (after one beep) and must not reach the field.
  bool df1Edit_KeyDown(std::string_view key);
  bool df2Edit_KeyDown(std::string_view key);
  bool zEdit_KeyDown(std::string_view key);
  bool pEdit_KeyDown(std::string_view key);

  // After any change of an input field's text: withdraws a shown result.
  void df1Edit_TextChange();
  void df2Edit_TextChange();
  void zEdit_TextChange();

  // Routes a control's event to its handler of the same name, for the
  // front ends that receive events by control: a push button's or radio
  // button's Action (other controls have none and are ignored); a field's
  // KeyDown and TextChange (fields without one let every key pass and ignore
  // changes).
  void action(Control control);
  bool keyDown(Control field, std::string_view key);
  void textChange(Control field);

 private:
  void select(TestStatistic test);
  void showResult(double p, bool twoTailed);
  bool filterFieldKey(Control field, std::string_view key);
  bool refuseKeyOutside(std::string_view key, int below, int above);
  void hideDegreesOfFreedom();
  void hideResult();
  void withdrawAnnouncement();
  void nameFields();

  CalculatorView& view_;
  TestStatistic btn_ = TestStatistic::None;
  bool announced_ = false;
  std::string_view df1Name_;  // the name last given to df1Edit; its own at start
};

}  // namespace calculator
