#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "calculator/Control.h"

namespace calculator {

// How one control of the calculator window is drawn: kind, place, caption,
// font and colour. Both front ends read it, the Qt window and the web page
// (whose style sheet is generated from it); what a control is apart from its
// looks is in ControlFacts.h.
struct ControlLayout {
  enum class Kind { GroupBox, TextField, ResultField, Label, RadioButton, PushButton, Canvas, Separator };
  enum class Face { None, System, Courier };  // None: the control keeps the toolkit's font
  enum class Alignment { Left, Centre };      // always centred vertically

  struct Rect {
    int left, top, width, height;  // in window coordinates, also inside a group box
  };
  struct Rgb {
    int red, green, blue;
  };

  Control id;
  Kind kind;
  Rect rect;
  std::string_view text = "";  // caption, UTF-8
  Face face = Face::None;
  int points = 12;             // of a 72-per-inch grid: one point is one pixel
  bool bold = false;
  bool italic = false;
  std::optional<Rgb> color = std::nullopt;  // text colour; the desktop's otherwise
  Alignment alignment = Alignment::Left;
  std::string_view picture = "";  // a canvas's backdrop: the picture's file name without ".png"

  // A field holds text the form reads and writes: typed into, or the result.
  constexpr bool isField() const { return kind == Kind::TextField || kind == Kind::ResultField; }
};

// The white content area in which the controls lie (below the menu bar).
inline constexpr int kContentWidth = 600;
inline constexpr int kContentHeight = 400;

// The 24 controls, in the order of Control, which is the creation and
// stacking order: every group box precedes its contents.
std::span<const ControlLayout> controlLayout();
const ControlLayout& layoutOf(Control control);

}  // namespace calculator
