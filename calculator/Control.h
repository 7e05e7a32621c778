#pragma once

#include <string_view>

namespace calculator {

// The named controls of the calculator window, in creation order.
enum class Control {
  dfBox,
  df1Edit,
  df2Edit,
  df1Text,
  df2Text,
  Ntext,
  Dtext,
  testBox,
  ZBtn,
  TBtn,
  FBtn,
  XBtn,
  CalcBtn,
  ClearBtn,
  Canvas1,
  Canvas2,
  Canvas3,
  StaticText1,
  zEdit,
  pText,
  pEdit,
  TailText,
  Separator1,
  Label1,
};

inline constexpr int kControlCount = static_cast<int>(Control::Label1) + 1;

// The control's name as the window knows it ("zEdit").
std::string_view controlName(Control control);

}  // namespace calculator
