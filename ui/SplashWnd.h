#pragma once

#include <QWidget>

class Canvas;
class QLabel;
class QTimer;

// The first window and the About box: the small title, the curve and a
// credit line. Its single-shot timer, the splash time after creation (4 s),
// hides it and signals timerFired, on which the calculator window comes up;
// a mouse press or key press on it hides it earlier (the calculator still
// waits for the timer).
class SplashWnd : public QWidget {
  Q_OBJECT

 public:
  SplashWnd();

  static SplashWnd& shared();
  static SplashWnd* live();

  Canvas* Canvas4() const { return canvas4_; }
  Canvas* Canvas2() const { return canvas2_; }
  QLabel* Label1() const { return label1_; }
  QTimer* Timer1() const { return timer1_; }

  void Timer1_Action();
  bool Event_MouseDown(int x, int y);
  bool Event_KeyDown(const QString& key);

  // Keeps the window above the owner's window while it is shown: shown
  // again as the About box, with no frame to reach it by, it must not end
  // up buried behind the calculator by a click there.
  void stayAbove(QWidget& owner);

  // Closes the window for good when the program quits, timer or not.
  void closeForQuit();

 signals:
  void timerFired();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  Canvas* canvas4_ = nullptr;
  Canvas* canvas2_ = nullptr;
  QLabel* label1_ = nullptr;
  QTimer* timer1_ = nullptr;
};
