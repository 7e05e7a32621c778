#pragma once

#include <string_view>

namespace calculator {

// The named controls of the calculator window, in creation order, each
// with its role. Tab visits those that take the focus in this order, on the
// desktop and on the page. The list names each control once: the enum and
// the names the window knows them by are both made from it.
#define SUMORA_CONTROLS(X) \
  X(dfBox)        /* group box around the degrees-of-freedom fields (t, F, chi-square) */ \
  X(df1Edit)      /* degrees of freedom; the numerator's for F */ \
  X(df2Edit)      /* denominator degrees of freedom (F only) */ \
  X(df1Text)      /* the "df" caption over df1Edit */ \
  X(df2Text)      /* the "df" caption over df2Edit */ \
  X(Ntext)        /* the "N" caption before df1Text: numerator (F only) */ \
  X(Dtext)        /* the "D" caption before df2Text: denominator (F only) */ \
  X(testBox)      /* the "Test Statistic" group box around the four radio buttons */ \
  X(ZBtn)         /* radio button: choose Z */ \
  X(TBtn)         /* radio button: choose t */ \
  X(FBtn)         /* radio button: choose F */ \
  X(XBtn)         /* radio button: choose chi-square */ \
  X(CalcBtn)      /* the Calculate button */ \
  X(ClearBtn)     /* the Clear button */ \
  X(Canvas1)      /* the title picture */ \
  X(Canvas2)      /* the round "?" picture, which opens the Information window */ \
  X(Canvas3)      /* the bell-curve picture, top left */ \
  X(StaticText1)  /* the "Value" caption over zEdit */ \
  X(zEdit)        /* the value of the test statistic */ \
  X(pText)        /* the "p" caption over the result */ \
  X(pEdit)        /* the result, ".dddd"; read-only */ \
  X(TailText)     /* the "two-tailed" caption under the result (Z and t only) */ \
  X(Separator1)   /* the line under the title */ \
  X(Label1)       /* the credit line under the title */

enum class Control {
#define SUMORA_CONTROL_ENUMERATOR(name) name,
  SUMORA_CONTROLS(SUMORA_CONTROL_ENUMERATOR)
#undef SUMORA_CONTROL_ENUMERATOR
};

inline constexpr int kControlCount = static_cast<int>(Control::Label1) + 1;

// The control's name as the window knows it ("zEdit").
std::string_view controlName(Control control);

}  // namespace calculator
