#pragma once

#include <string>
#include <string_view>

#include "calculator/Control.h"

namespace calculator {

// What the calculator's behaviour may do to its window: the only operations
// it applies to the named controls, plus a message box, the beep and the
// result's announcement.
//
// Contract shared by every view: setting the text of an input field
// (df1Edit, df2Edit, zEdit) from the program raises that field's TextChange
// handler whenever the text actually changes, exactly as a user edit does.
//
// And one rule for the form: a message ends the handler that shows it. The
// call may return while the box is still open (a browser cannot wait for
// the page's box), so the form calls nothing more on the view in that
// handler; whatever follows would happen behind the open box.
class CalculatorView {
 public:
  virtual ~CalculatorView() = default;

  virtual std::string text(Control field) const = 0;
  virtual void setText(Control field, std::string_view text) = 0;
  virtual void setVisible(Control control, bool visible) = 0;
  virtual void setValue(Control radio, bool selected) = 0;
  virtual void setFocus(Control field) = 0;
  // A box with the line, modal to the window. It may return before the
  // user has closed it; the form's handler returns right after it.
  virtual void showMessage(std::string_view message) = 0;
  virtual void beep() = 0;
  // Tells screen readers of the result without moving the focus: the whole
  // line ("p .0500, two-tailed") and what the result field adds to its own
  // name ("two-tailed", or empty). Both empty withdraw it, so that nothing
  // stale is left to be read once the result is hidden.
  virtual void announce(std::string_view summary, std::string_view description) = 0;
  // Names a field for screen readers afresh, where what it holds depends on
  // the chosen test (df1Edit holds the numerator's degrees of freedom for F).
  virtual void setAccessibleName(Control field, std::string_view name) = 0;
};

}  // namespace calculator
