#pragma once

#include <QColor>
#include <QRect>
#include <optional>

#include "calculator/Control.h"

// How one control of the calculator window is drawn (MainWndLayout.cpp);
// what it is apart from that is in calculator/ControlFacts.h. Rectangles are
// in window coordinates, also for controls inside a group box.
struct LayoutRow {
  enum class Kind { GroupBox, TextField, ResultField, Label, RadioButton, PushButton, Canvas, Separator };
  enum class Face { None, System, Courier };  // None: the control keeps the toolkit's font

  calculator::Control id;
  Kind kind;
  QRect rect;
  const char* text = "";  // caption, UTF-8
  Face face = Face::None;
  int points = 12;
  bool bold = false;
  bool italic = false;
  std::optional<QColor> color = std::nullopt;  // text colour; the palette's otherwise
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
