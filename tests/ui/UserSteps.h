#pragma once

#include <QRadioButton>
#include <QTest>

#include "ui/MainWnd.h"

// What a person does in the calculator window, shared by the window tests.

// Clicks the radio button on its mark.
inline void choose(QRadioButton* radio) {
  QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
}

// Chooses Z, types the value and presses Return; with the default value the
// window then shows ".0500".
inline void calculateZ(MainWnd& wnd, const char* z = "1.96") {
  choose(wnd.ZBtn());
  QTest::keyClicks(wnd.zEdit(), z);
  QTest::keyClick(wnd.zEdit(), Qt::Key_Return);
}
