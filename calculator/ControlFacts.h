#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "calculator/Control.h"
#include "calculator/TestStatistic.h"

namespace calculator {

// What is known of a control of the calculator window apart from how it is
// drawn: the window's layout adds places, fonts and colours; the in-memory
// view of the tests plays the window from these facts alone.
struct ControlFacts {
  Control id;
  std::optional<Control> inside = std::nullopt;  // its group box; none for the window
  bool visibleAtStart = false;
  bool digitsOnly = false;             // a field of whole numbers: its key filter takes digits alone
  int maxLength = 0;                   // characters a text field holds; 0 for other controls
  std::string_view accessibleName = "";  // for controls without a caption of their own
  std::string_view accessibleNameForF = "";  // its name while F is chosen, where that differs

  // Its name while `test` is chosen.
  constexpr std::string_view accessibleNameWhile(TestStatistic test) const {
    return test == TestStatistic::F && !accessibleNameForF.empty() ? accessibleNameForF : accessibleName;
  }
};

// Every control, in creation order (the order of Control): every group box
// precedes its contents, and the order is the stacking order.
std::span<const ControlFacts> controlTable();
const ControlFacts& factsOf(Control control);

}  // namespace calculator
