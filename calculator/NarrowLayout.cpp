#include "calculator/NarrowLayout.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "calculator/ControlFacts.h"
#include "calculator/TableOrder.h"

namespace calculator {
namespace {

using C = Control;
using Align = NarrowLayout::Align;

// The desktop's three bands, one under the other: the header (the curve
// beside the title, the credit and the line under them), the input area
// (the test group beside the degrees of freedom, then the value beside the
// result) and the button row, on six columns, which halve for the two
// groups and split in three for the buttons. The test group's buttons stand
// in one column in their order, as the arrow keys step through them; each
// degrees-of-freedom caption ("N df", "D df") stands centred over its field.
constexpr NarrowLayout kNarrow[] = {
    {.id = C::dfBox, .row = 4, .column = 4, .columns = 3},
    {.id = C::df1Edit, .row = 2, .column = 1, .columns = 2},
    {.id = C::df2Edit, .row = 4, .column = 1, .columns = 2},
    {.id = C::df1Text, .row = 1, .column = 2, .align = Align::Start},
    {.id = C::df2Text, .row = 3, .column = 2, .align = Align::Start},
    {.id = C::Ntext, .row = 1, .column = 1, .align = Align::End},
    {.id = C::Dtext, .row = 3, .column = 1, .align = Align::End},

    {.id = C::testBox, .row = 4, .column = 1, .columns = 3},
    {.id = C::ZBtn, .row = 1, .column = 1},
    {.id = C::TBtn, .row = 2, .column = 1},
    {.id = C::FBtn, .row = 3, .column = 1},
    {.id = C::XBtn, .row = 4, .column = 1},

    {.id = C::CalcBtn, .row = 8, .column = 1, .columns = 2},
    {.id = C::ClearBtn, .row = 8, .column = 5, .columns = 2},

    {.id = C::Canvas1, .row = 1, .column = 3, .columns = 4, .align = Align::Centre},
    {.id = C::Canvas2, .row = 8, .column = 3, .columns = 2, .align = Align::Centre},
    {.id = C::Canvas3, .row = 1, .column = 1, .columns = 2, .align = Align::Start},

    {.id = C::StaticText1, .row = 5, .column = 1, .columns = 3},
    {.id = C::zEdit, .row = 6, .column = 1, .columns = 3},
    {.id = C::pText, .row = 5, .column = 4, .columns = 3},
    {.id = C::pEdit, .row = 6, .column = 4, .columns = 3},
    {.id = C::TailText, .row = 7, .column = 4, .columns = 3},

    {.id = C::Separator1, .row = 3, .column = 1, .columns = 6},
    {.id = C::Label1, .row = 2, .column = 1, .columns = 6},
};

static_assert(std::size(kNarrow) == kControlCount, "one row per control");

static_assert(inKeyOrder(kNarrow, &NarrowLayout::id), "the rows follow the order of Control");

}  // namespace

std::span<const NarrowLayout> narrowLayout() { return kNarrow; }

const NarrowLayout& narrowLayoutOf(Control control) { return kNarrow[static_cast<std::size_t>(control)]; }

int narrowColumns(std::optional<Control> container) {
  int columns = 0;
  for (const NarrowLayout& place : kNarrow) {
    if (factsOf(place.id).inside == container) columns = std::max(columns, place.column + place.columns - 1);
  }
  return columns;
}

}  // namespace calculator
