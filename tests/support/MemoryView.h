#pragma once

#include <array>
#include <functional>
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
//
// It also watches the form keep the rule every view relies on: a message
// ends the user's action that showed it (the page's box does not wait).
// Each view call the form makes after a message in the same action is
// recorded in callsAfterMessage(), which tests expect to stay empty.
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

  // Runs `step` as one user action: from the user's input to the return of
  // the handlers it raised. Each key press, paste and click is one; nested
  // steps belong to the outermost. Calls outside any action (a test looking
  // at the window, or setting it up) are nobody's action and never recorded.
  void act(const std::function<void()>& step);
  // The view calls made after a message within the same action, in order,
  // each as "operation(control)" ("setFocus(zEdit)"; "beep" has no control).
  const std::vector<std::string>& callsAfterMessage() const { return callsAfterMessage_; }

 private:
  static std::size_t index(Control control) { return static_cast<std::size_t>(control); }
  static std::size_t maxLength(Control field);
  bool typeKey(Control field, std::string_view key);
  void replaceText(Control field, std::string text);
  // Notes a call of the view's interface, which the form makes.
  void called(std::string_view operation, std::optional<Control> control = std::nullopt) const;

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
  bool acting_ = false;
  bool messageShown_ = false;  // in the current action
  mutable std::vector<std::string> callsAfterMessage_;  // text() is const, and counts too
};

}  // namespace calculator
