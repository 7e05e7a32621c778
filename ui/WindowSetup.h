#pragma once

#include <QFont>
#include <QPalette>
#include <QString>

#include "calculator/WindowShape.h"

class QStyleOptionFrame;
class QWidget;

// The set-up the program's three windows share.

// The colours the windows are drawn in whatever the desktop's colour scheme:
// white window and fields, black text, light grey buttons. Every role of
// every colour group is set, so that nothing falls back to a dark desktop
// palette (captions and radio marks would turn light on white).
QPalette lightPalette();

// The desktop's font at a size in points of the windows' layouts: a 72-per-
// inch grid, one point to one device-independent pixel, so that text fits
// the fixed control sizes on every screen (a 96 dpi point would make
// 12-point text 16 pixels high).
QFont layoutFont(int points, const QFont& face);

// Leaves the focus out of a text control's style option: styles draw the
// focus ring from it, so the control draws none, on every platform.
void withoutFocusRing(QStyleOptionFrame& option);

enum class WindowFrame {
  Document,  // title bar, minimise and close; never maximised or resized
  Plain,     // a dialog without title bar, drawing its own border (the splash)
};

// Names and titles the top-level window after its shape and gives it its
// frame; `painted` (the window itself, or the area below its menu bar, which
// the window's layout then wraps) gets the shape's fixed size and is painted
// in the light palette on its own white background.
void setUpWindow(QWidget& window, const calculator::WindowShape& shape, WindowFrame frame, QWidget& painted);
