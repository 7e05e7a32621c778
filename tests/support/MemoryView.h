#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/CalculatorView.h"
#include "calculator/Control.h"

namespace calculator {

class CalculatorForm;

// A plain record of the calculator window: texts, visible flags, radio
// values, focus, shown messages, beeps and the result's announcement. It
// starts in the window's state at creation and, once attached to a form,
// plays a user on it: typing keys through the key filters, pasting,
// clicking buttons, with the fields' length limits and the read-only result
// field.
class MemoryView final : public CalculatorView {
 public:
  MemoryView();

  // The form whose handlers the view raises. Must outlive the view's use.
  void attach(CalculatorForm& form);

  // CalculatorView
  std::string text(Control field) const override;
  void setText(Control field, std::string_view text) override;
  void setVisible(Control control, bool visible) override;
  void setValue(Control radio, bool selected) override;
  void setFocus(Control field) override;
  void showMessage(std::string_view message) override;
  void beep() override;
  void announce(std::string_view summary, std::string_view description) override;
  void setAccessibleName(Control field, std::string_view name) override;

  // What the window shows.
  bool visible(Control control) const;
  bool value(Control radio) const;
  std::optional<Control> focus() const { return focus_; }
  const std::vector<std::string>& messages() const { return messages_; }
  int beeps() const { return beeps_; }
  // What a screen reader would read of the result now: the line announced
  // and the result field's description; both empty when none is.
  const std::string& announcement() const { return announcement_; }
  const std::string& resultDescription() const { return resultDescription_; }
  // The name a screen reader gives the control.
  const std::string& accessibleName(Control control) const { return accessibleNames_[index(control)]; }

  // A user at the window. A key is the text one key press produces ("7",
  // "\b" for backspace, "\t" for tab); it goes through the field's key
  // filter first. type() presses each byte of keys in turn.
  bool pressKey(Control field, std::string_view key);
  void type(Control field, std::string_view keys);
  // Replaces the field's text as a paste over a full selection would: no key
  // filter, cut to the field's maximum length, refused by a read-only field.
  void paste(Control field, std::string_view text);
  // A push button or radio button pressed with the mouse.
  void click(Control control);

 private:
  static std::size_t index(Control control) { return static_cast<std::size_t>(control); }
  static std::size_t maxLength(Control field);
  void replaceText(Control field, std::string text);

  CalculatorForm* form_ = nullptr;
  std::array<std::string, kControlCount> texts_{};
  std::array<bool, kControlCount> visible_{};
  std::array<bool, kControlCount> values_{};
  std::array<std::string, kControlCount> accessibleNames_{};
  std::optional<Control> focus_;
  std::vector<std::string> messages_;
  int beeps_ = 0;
  std::string announcement_;
  std::string resultDescription_;
};

}  // namespace calculator
