#include "calculator/ControlFacts.h"

#include <array>
#include <cstddef>

namespace calculator {
namespace {

using C = Control;
constexpr std::optional<Control> kWindow = std::nullopt;

// At start only the header, the test group with its radio buttons, the two
// push buttons and the information picture are shown.
constexpr std::array<ControlFacts, kControlCount> kControls = {{
    {C::dfBox, "dfBox", kWindow, false, 0, ""},
    {C::df1Edit, "df1Edit", C::dfBox, false, 4, "Degrees of freedom"},
    {C::df2Edit, "df2Edit", C::dfBox, false, 4, "Denominator degrees of freedom"},
    {C::df1Text, "df1Text", C::dfBox, false, 0, ""},
    {C::df2Text, "df2Text", C::dfBox, false, 0, ""},
    {C::Ntext, "Ntext", C::dfBox, false, 0, ""},
    {C::Dtext, "Dtext", C::dfBox, false, 0, ""},
    {C::testBox, "testBox", kWindow, true, 0, ""},
    {C::ZBtn, "ZBtn", C::testBox, true, 0, ""},
    {C::TBtn, "TBtn", C::testBox, true, 0, ""},
    {C::FBtn, "FBtn", C::testBox, true, 0, ""},
    {C::XBtn, "XBtn", C::testBox, true, 0, ""},
    {C::CalcBtn, "CalcBtn", kWindow, true, 0, ""},
    {C::ClearBtn, "ClearBtn", kWindow, true, 0, ""},
    {C::Canvas1, "Canvas1", kWindow, true, 0, ""},
    {C::Canvas2, "Canvas2", kWindow, true, 0, "Information"},
    {C::Canvas3, "Canvas3", kWindow, true, 0, ""},
    {C::StaticText1, "StaticText1", kWindow, false, 0, ""},
    {C::zEdit, "zEdit", kWindow, false, 7, "Value of the test statistic"},
    {C::pText, "pText", kWindow, false, 0, ""},
    {C::pEdit, "pEdit", kWindow, false, 9, "p"},
    {C::TailText, "TailText", kWindow, false, 0, ""},
    {C::Separator1, "Separator1", kWindow, true, 0, ""},
    {C::Label1, "Label1", kWindow, true, 0, ""},
}};

// The table is indexed by Control: a row out of place is a build error.
constexpr bool inControlOrder() {
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    if (static_cast<std::size_t>(kControls[i].id) != i) return false;
  }
  return true;
}
static_assert(inControlOrder(), "the rows follow the order of Control");

}  // namespace

std::span<const ControlFacts> controlTable() { return kControls; }

const ControlFacts& factsOf(Control control) { return kControls[static_cast<std::size_t>(control)]; }

std::string_view controlName(Control control) { return factsOf(control).name; }

}  // namespace calculator
