#pragma once

#include <QColor>
#include <QRect>
#include <optional>

#include "calculator/Control.h"

// One row of the calculator window's layout table (MainWndLayout.cpp).
// Rectangles are in window coordinates, also for controls inside a group box.
struct LayoutRow {
  enum class Kind { GroupBox, TextField, ResultField, Label, RadioButton, PushButton, Canvas, Separator };
  enum class Face { None, System, Courier };  // None: the control keeps the toolkit's font

  calculator::Control id;
  Kind kind;
  std::optional<calculator::Control> inside = std::nullopt;  // its group box, or none for the window
  QRect rect;
  bool visible = true;
  const char* text = "";  // caption, UTF-8
  Face face = Face::None;
  int points = 12;
  bool bold = false;
  bool italic = false;
  std::optional<QColor> color = std::nullopt;  // text colour; the palette's otherwise
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  int maxLength = 0;                     // text fields only
  const char* accessibleName = nullptr;  // for controls without a caption of their own
};
