#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "calculator/CalculatorView.h"

class MainWnd;

// The calculator view over the real widgets of MainWnd. Texts set here raise
// the fields' textChanged signals, which MainWnd wires to the TextChange
// handlers, just as user edits do.
class QtCalculatorView final : public calculator::CalculatorView {
 public:
  explicit QtCalculatorView(MainWnd& window);

  std::string text(calculator::Control field) const override;
  void setText(calculator::Control field, std::string_view text) override;
  void setVisible(calculator::Control control, bool visible) override;
  // Sets the check mark only: other buttons keep theirs and no selection runs.
  void setValue(calculator::Control radio, bool selected) override;
  void setFocus(calculator::Control field) override;
  // A modal box titled "Sumora" with the line and one OK button; Return and
  // Escape close it.
  void showMessage(std::string_view message) override;
  void beep() override;

  // Replaces the system beep (QApplication::beep), for tests.
  void setBeepHook(std::function<void()> hook) { beep_ = std::move(hook); }

 private:
  MainWnd& window_;
  std::function<void()> beep_;
};
