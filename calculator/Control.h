#pragma once

#include <string_view>

namespace calculator {

// The named controls of the calculator window, in creation order.
enum class Control {
  dfBox,        // group box around the degrees-of-freedom fields (t, F, chi-square)
  df1Edit,      // degrees of freedom; the numerator's for F
  df2Edit,      // denominator degrees of freedom (F only)
  df1Text,      // the "df" caption over df1Edit
  df2Text,      // the "df" caption over df2Edit
  Ntext,        // the "N" caption before df1Text: numerator (F only)
  Dtext,        // the "D" caption before df2Text: denominator (F only)
  testBox,      // the "Test Statistic" group box around the four radio buttons
  ZBtn,         // radio button: choose Z
  TBtn,         // radio button: choose t
  FBtn,         // radio button: choose F
  XBtn,         // radio button: choose chi-square
  CalcBtn,      // the Calculate button
  ClearBtn,     // the Clear button
  Canvas1,      // the title picture
  Canvas2,      // the information button: a picture that opens the Information window
  Canvas3,      // the bell-curve picture, top left
  StaticText1,  // the "Value" caption over zEdit
  zEdit,        // the value of the test statistic
  pText,        // the "p" caption over the result
  pEdit,        // the result, ".dddd"; read-only
  TailText,     // the "two-tailed" caption under the result (Z and t only)
  Separator1,   // the line under the title
  Label1,       // the credit line under the title
};

inline constexpr int kControlCount = static_cast<int>(Control::Label1) + 1;

// The control's name as the window knows it ("zEdit"); see ControlFacts.h.
std::string_view controlName(Control control);

}  // namespace calculator
