#include "calculator/NarrowLayout.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "calculator/ControlFacts.h"

namespace {

using calculator::Control;
using calculator::controlName;
using calculator::factsOf;
using calculator::narrowColumns;
using calculator::narrowLayout;
using calculator::narrowLayoutOf;
using calculator::NarrowLayout;

std::string name(Control control) { return std::string(controlName(control)); }

bool overlap(const NarrowLayout& a, const NarrowLayout& b) {
  return a.row == b.row && a.column < b.column + b.columns && b.column < a.column + a.columns;
}

// A cell off the grid is no place at all to a style sheet (the browser
// places such a control wherever there is room), and two controls in one
// cell lie on each other.
TEST(NarrowLayoutTest, EveryControlHasACellOfItsOwnInTheGridOfWhatHoldsIt) {
  const auto places = narrowLayout();
  for (std::size_t i = 0; i < places.size(); ++i) {
    const NarrowLayout& place = places[i];
    const std::optional<Control> container = factsOf(place.id).inside;
    EXPECT_GE(place.row, 1) << name(place.id);
    EXPECT_GE(place.column, 1) << name(place.id);
    EXPECT_GE(place.columns, 1) << name(place.id);
    EXPECT_LE(place.column + place.columns - 1, narrowColumns(container)) << name(place.id);
    for (const NarrowLayout& other : places.subspan(i + 1)) {
      if (factsOf(other.id).inside != container) continue;
      EXPECT_FALSE(overlap(place, other)) << name(place.id) << " and " << name(other.id);
    }
  }
}

// Up and Down step through the test group's buttons in their order, as
// they stand on the desktop: one column, top to bottom.
TEST(NarrowLayoutTest, TheTestButtonsStandInOneColumnInTheOrderTheArrowKeysTake) {
  const Control buttons[] = {Control::ZBtn, Control::TBtn, Control::FBtn, Control::XBtn};
  for (std::size_t i = 1; i < std::size(buttons); ++i) {
    const NarrowLayout& above = narrowLayoutOf(buttons[i - 1]);
    const NarrowLayout& below = narrowLayoutOf(buttons[i]);
    EXPECT_EQ(below.column, above.column) << name(buttons[i]);
    EXPECT_EQ(below.row, above.row + 1) << name(buttons[i]);
  }
}

// Each caption stands right above the field it names, within its width, as
// on the desktop; "two-tailed" right under the result.
TEST(NarrowLayoutTest, CaptionsStandByTheirFields) {
  const std::pair<Control, Control> over[] = {
      {Control::Ntext, Control::df1Edit}, {Control::df1Text, Control::df1Edit}, {Control::Dtext, Control::df2Edit},
      {Control::df2Text, Control::df2Edit}, {Control::StaticText1, Control::zEdit}, {Control::pText, Control::pEdit},
  };
  auto within = [](const NarrowLayout& caption, const NarrowLayout& field) {
    return caption.column >= field.column && caption.column + caption.columns <= field.column + field.columns;
  };
  for (const auto& [caption, field] : over) {
    EXPECT_EQ(narrowLayoutOf(caption).row + 1, narrowLayoutOf(field).row) << name(caption);
    EXPECT_TRUE(within(narrowLayoutOf(caption), narrowLayoutOf(field))) << name(caption);
  }
  const NarrowLayout& tail = narrowLayoutOf(Control::TailText);
  EXPECT_EQ(tail.row, narrowLayoutOf(Control::pEdit).row + 1);
  EXPECT_TRUE(within(tail, narrowLayoutOf(Control::pEdit)));
}

}  // namespace
