/*
 * Looks up a control's name with its enum value as the index, so the strings must keep the order
 * of Control; a swapped pair would still compile.
 */
#include "calculator/Control.h"

#include <array>

namespace calculator {

std::string_view controlName(Control control) {
  static constexpr std::array<std::string_view, kControlCount> kNames = {
      "dfBox",    "df1Edit", "df2Edit", "df1Text", "df2Text",     "Ntext",  "Dtext", "testBox",
      "ZBtn",     "TBtn",    "FBtn",    "XBtn",    "CalcBtn",     "ClearBtn", "Canvas1", "Canvas2",
      "Canvas3",  "StaticText1", "zEdit", "pText", "pEdit",       "TailText", "Separator1", "Label1",
  };
  return kNames[static_cast<std::size_t>(control)];
}

}  // namespace calculator
