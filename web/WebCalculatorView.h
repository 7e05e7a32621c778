#pragma once

#include <string>
#include <string_view>

#include "calculator/CalculatorView.h"

namespace web {

// The calculator view of the web page: each operation is carried out on the
// page's element of the same name by page/view.js, which the module imports.
// Setting an input field's text raises its TextChange there, as a user's
// edit does.
class WebCalculatorView final : public calculator::CalculatorView {
 public:
  std::string text(calculator::Control field) const override;
  // Cut to the field's length here: a browser keeps a field's maximum
  // length against the user only, not against the page's script.
  void setText(calculator::Control field, std::string_view text) override;
  void setVisible(calculator::Control control, bool visible) override;
  void setValue(calculator::Control radio, bool selected) override;
  void setFocus(calculator::Control field) override;
  // Opens the page's message box and returns at once, while it is still
  // open: a browser cannot wait for it.
  void showMessage(std::string_view message) override;
  void beep() override;
  void announce(std::string_view summary, std::string_view description) override;
  void setAccessibleName(calculator::Control field, std::string_view name) override;
};

}  // namespace web
