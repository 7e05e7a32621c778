#pragma once

#include <optional>
#include <span>

#include "calculator/Control.h"

namespace calculator {

// Where a control stands when the calculator window is narrower than its
// layout (a phone, or a browser zoomed in): the same controls reflow onto a
// grid of cells instead of their fixed places. Each control has a cell in
// the grid of what holds it, the content area or its group box; rows run
// down in reading order and cells do not overlap. The grid has as many
// equal columns as its controls reach; a track is as high as its tallest
// control, and a hidden control keeps its cell, so that nothing moves as
// controls are shown and hidden. The web page's style sheet is written from
// this table.
struct NarrowLayout {
  // How a control lies across its cell: filling it, or at its natural width
  // at one side or the middle.
  enum class Align { Fill, Start, Centre, End };

  Control id;
  int row;          // from 1, in the grid of what holds it
  int column;       // from 1
  int columns = 1;  // how many columns it spans
  Align align = Align::Fill;
};

// The 24 controls, in the order of Control.
std::span<const NarrowLayout> narrowLayout();
const NarrowLayout& narrowLayoutOf(Control control);

// How many columns the grid of `container` has (the content area when none
// is given): as many as its controls reach.
int narrowColumns(std::optional<Control> container);

}  // namespace calculator
