#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "calculator/CalculatorView.h"
#include "ui/Controls.h"

class Announcement;

// The calculator view over the real widgets of the calculator window. Texts
// set here raise the fields' textChanged signals, which the window wires to
// the TextChange handlers, just as user edits do.
class QtCalculatorView final : public calculator::CalculatorView {
 public:
  // The window's controls by id, filled in as the window makes them; the
  // window owns the message boxes, which take its actions (Quit) with them.
  QtCalculatorView(const Controls& controls, QWidget& window);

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
  // Names the window's notification afresh, and describes the result field.
  void announce(std::string_view summary, std::string_view description) override;
  // Screen readers hear of the new name (Qt's NameChanged event).
  void setAccessibleName(calculator::Control field, std::string_view name) override;

  // Where announcements are spoken from; the window makes it with its
  // controls.
  void setAnnouncement(Announcement& announcement) { announcement_ = &announcement; }

  // Replaces the system beep (QApplication::beep), for tests.
  void setBeepHook(std::function<void()> hook) { beep_ = std::move(hook); }

 private:
  const Controls& controls_;
  QWidget& window_;
  Announcement* announcement_ = nullptr;
  std::function<void()> beep_;
};
