#pragma once

#include <QPalette>
#include <QString>

class QWidget;

// The set-up the program's three windows share.

// The colours the windows are drawn in whatever the desktop's colour scheme:
// white window and fields, black text, light grey buttons. Every role of
// every colour group is set, so that nothing falls back to a dark desktop
// palette (captions and radio marks would turn light on white).
QPalette lightPalette();

enum class WindowFrame {
  Document,  // title bar, minimise and close; never maximised or resized
  Plain,     // a dialog without title bar, drawing its own border (the splash)
};

// Names and titles the top-level window, gives it its frame and Ctrl+Q, and
// paints `painted` (the window itself, or the area below its menu bar) in the
// light palette on its own white background. The size is fixed by the caller:
// on the window, or on the area its layout wraps.
void setUpWindow(QWidget& window, const QString& name, const QString& title, WindowFrame frame, QWidget& painted);
