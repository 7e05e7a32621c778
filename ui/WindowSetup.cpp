#include "ui/WindowSetup.h"

#include <QStyleOptionFrame>
#include <QWidget>

QPalette lightPalette() {
  const QColor black(0, 0, 0);
  const QColor white(255, 255, 255);
  const QColor button(239, 239, 239);
  QPalette palette(black, button, white, QColor(159, 159, 159), QColor(184, 184, 184), black, white, white, white);
  palette.setColor(QPalette::Midlight, QColor(227, 227, 227));
  palette.setColor(QPalette::Shadow, QColor(118, 118, 118));
  palette.setColor(QPalette::Highlight, QColor(48, 140, 198));
  palette.setColor(QPalette::HighlightedText, white);
  palette.setColor(QPalette::AlternateBase, QColor(247, 247, 247));
  palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
  palette.setColor(QPalette::ToolTipText, black);
  palette.setColor(QPalette::PlaceholderText, QColor(118, 118, 118));
  palette.setColor(QPalette::Link, QColor(0, 0, 238));
  palette.setColor(QPalette::LinkVisited, QColor(82, 24, 139));
  const QColor greyedOut(120, 120, 120);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, greyedOut);
  }
  palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
  return palette;
}

void setUpWindow(QWidget& window, const calculator::WindowShape& shape, WindowFrame frame, QWidget& painted) {
  window.setObjectName(QString::fromUtf8(shape.name));
  window.setWindowTitle(QString::fromUtf8(shape.title));
  switch (frame) {
    case WindowFrame::Document:
      // No maximise button is asked for, and the fixed size (set below, on
      // the window or on the content its layout wraps) keeps the window from
      // being resized: Qt hands it to every platform as equal minimum and
      // maximum sizes in device-independent pixels, so that a window moved to
      // a screen of other scaling keeps its layout. Windows' fixed-size
      // dialog border would keep the size in physical pixels instead.
      window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
      break;
    case WindowFrame::Plain:
      window.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
      break;
  }
  painted.setFixedSize(shape.width, shape.height);
  painted.setPalette(lightPalette());
  painted.setAutoFillBackground(true);
}

QFont layoutFont(int points, const QFont& face) {
  QFont font = face;
  font.setPixelSize(points);
  return font;
}

void withoutFocusRing(QStyleOptionFrame& option) { option.state &= ~QStyle::State_HasFocus; }
