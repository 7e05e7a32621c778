#pragma once

#include <QTest>

#include "ui/MainWnd.h"
#include "ui/Sumora.h"

// The calculator window as the program makes it (by the application object,
// with the menu bar and Quit), shown and active, for one test. Its beeps
// are counted instead of sounded. The window goes with this object.
class ShownCalculator {
 public:
  ShownCalculator() : window_(Sumora::instance().calculator()) {
    window_.view().setBeepHook([this] { ++beeps_; });
    Sumora::instance().openCalculator();
    if (!QTest::qWaitForWindowActive(&window_)) qWarning("the calculator window did not become active");
  }
  ~ShownCalculator() { delete MainWnd::live(); }
  ShownCalculator(const ShownCalculator&) = delete;
  ShownCalculator& operator=(const ShownCalculator&) = delete;

  MainWnd& window() const { return window_; }
  int beeps() const { return beeps_; }

 private:
  MainWnd& window_;
  int beeps_ = 0;
};
