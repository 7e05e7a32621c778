#include "calculator/ControlFacts.h"

#include <array>
#include <cstddef>

#include "calculator/TableOrder.h"

namespace calculator {
namespace {

using C = Control;

// A control lies in the window unless it names its group box, is hidden at
// start unless it says otherwise, and has no length limit or accessible
// name of its own unless it gives one. Degrees of freedom are whole numbers:
// their fields take digits only. At start only the header, the test
// group with its radio buttons, the two push buttons and the "?" picture are
// shown. With F the first field holds the numerator's degrees of freedom, as
// the "N" before its caption shows, and is named so. The degrees-of-freedom
// group, which shows no caption, is named for what it holds, the
// distribution's parameters: a screen reader says the group's name and then
// the field's as the focus enters it, and "Degrees of freedom" there would
// say the field's name twice with t and chi-square. Each field's own name
// still says all, as it is heard alone when Tab moves within the group.
constexpr std::array<ControlFacts, kControlCount> kControls = {{
    {.id = C::dfBox, .accessibleName = "Parameters"},
    {.id = C::df1Edit, .inside = C::dfBox, .digitsOnly = true, .maxLength = 4, .accessibleName = "Degrees of freedom",
     .accessibleNameForF = "Numerator degrees of freedom"},
    {.id = C::df2Edit, .inside = C::dfBox, .digitsOnly = true, .maxLength = 4, .accessibleName = "Denominator degrees of freedom"},
    {.id = C::df1Text, .inside = C::dfBox},
    {.id = C::df2Text, .inside = C::dfBox},
    {.id = C::Ntext, .inside = C::dfBox},
    {.id = C::Dtext, .inside = C::dfBox},
    {.id = C::testBox, .visibleAtStart = true},
    {.id = C::ZBtn, .inside = C::testBox, .visibleAtStart = true},
    {.id = C::TBtn, .inside = C::testBox, .visibleAtStart = true},
    {.id = C::FBtn, .inside = C::testBox, .visibleAtStart = true},
    {.id = C::XBtn, .inside = C::testBox, .visibleAtStart = true},
    {.id = C::CalcBtn, .visibleAtStart = true},
    {.id = C::ClearBtn, .visibleAtStart = true},
    {.id = C::Canvas1, .visibleAtStart = true},
    {.id = C::Canvas2, .visibleAtStart = true, .accessibleName = "Information"},
    {.id = C::Canvas3, .visibleAtStart = true},
    {.id = C::StaticText1},
    {.id = C::zEdit, .maxLength = 7, .accessibleName = "Value of the test statistic"},
    {.id = C::pText},
    {.id = C::pEdit, .maxLength = 9, .accessibleName = "p"},
    {.id = C::TailText},
    {.id = C::Separator1, .visibleAtStart = true},
    {.id = C::Label1, .visibleAtStart = true},
}};

static_assert(inKeyOrder(kControls, &ControlFacts::id), "the rows follow the order of Control");

}  // namespace

std::span<const ControlFacts> controlTable() { return kControls; }

const ControlFacts& factsOf(Control control) { return kControls[static_cast<std::size_t>(control)]; }

std::string_view controlName(Control control) {
  static constexpr std::string_view kNames[] = {
#define SUMORA_CONTROL_NAME(name) #name,
      SUMORA_CONTROLS(SUMORA_CONTROL_NAME)
#undef SUMORA_CONTROL_NAME
  };
  return kNames[static_cast<std::size_t>(control)];
}

}  // namespace calculator
