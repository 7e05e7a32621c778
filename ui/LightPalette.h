#pragma once

#include <QPalette>

class QWidget;

// The colours the windows are drawn in whatever the desktop's colour scheme:
// white window and fields, black text, light grey buttons. Every role of
// every colour group is set, so that nothing falls back to a dark desktop
// palette (captions and radio marks would turn light on white).
QPalette lightPalette();

// Gives the widget and everything in it the light palette and lets it paint
// its own white background.
void useLightPalette(QWidget& widget);
