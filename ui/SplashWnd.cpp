#include "ui/SplashWnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include "calculator/ProgramTexts.h"
#include "calculator/WindowShape.h"
#include "ui/Canvas.h"
#include "ui/Pictures.h"
#include "ui/SharedInstance.h"
#include "ui/WindowSetup.h"

namespace {

using calculator::WindowPart;

Canvas* makeCanvas(const WindowPart& part, QWidget* parent) {
  auto* canvas = new Canvas(parent);
  canvas->setObjectName(QString::fromUtf8(part.name));
  canvas->setBackdrop(pictureNamed(part.picture));
  canvas->setGeometry(part.rect.left, part.rect.top, part.rect.width, part.rect.height);
  return canvas;
}

}  // namespace

SplashWnd::SplashWnd() {
  // A plain dialog frame, as an About box has: no title bar, so neither
  // title text nor close button.
  setUpWindow(*this, calculator::kSplashWindow, WindowFrame::Plain, *this);
  setFocusPolicy(Qt::StrongFocus);  // keys come to the window: no control takes them

  canvas4_ = makeCanvas(calculator::kSplashCurve, this);
  canvas2_ = makeCanvas(calculator::kSplashTitle, this);

  const WindowPart& credit = calculator::kSplashCredit;
  label1_ = new QLabel(QString::fromUtf8(calculator::splashCredit()), this);
  label1_->setObjectName(QString::fromUtf8(credit.name));
  label1_->setGeometry(credit.rect.left, credit.rect.top, credit.rect.width, credit.rect.height);
  label1_->setFont(layoutFont(credit.points, QApplication::font()));
  QPalette darkRed = label1_->palette();
  darkRed.setColor(QPalette::WindowText, QColor(credit.color->red, credit.color->green, credit.color->blue));
  label1_->setPalette(darkRed);
  label1_->setAutoFillBackground(true);
  label1_->setAlignment(Qt::AlignCenter);
  label1_->setTextFormat(Qt::PlainText);

  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(calculator::kSplashMilliseconds);
  timer1_->setSingleShot(true);
  timer1_->setTimerType(Qt::PreciseTimer);  // a coarse timer may fire 5 % early
  connect(timer1_, &QTimer::timeout, this, &SplashWnd::Timer1_Action);
  timer1_->start();
}

SplashWnd& SplashWnd::shared() { return SharedInstance<SplashWnd>::get(); }

SplashWnd* SplashWnd::live() { return SharedInstance<SplashWnd>::live(); }

void SplashWnd::Timer1_Action() {
  hide();
  emit timerFired();
}

bool SplashWnd::Event_MouseDown(int, int) {
  hide();
  return false;
}

bool SplashWnd::Event_KeyDown(const QString&) {
  hide();
  return false;
}

// Presses on the pictures and the credit line count as presses on the
// window: the canvases pass them on and labels ignore them.
void SplashWnd::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  Event_MouseDown(at.x(), at.y());
}

void SplashWnd::keyPressEvent(QKeyEvent* event) { Event_KeyDown(event->text()); }

void SplashWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QColor(160, 160, 160));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// The window system may close the splash before its timer fires (a close
// shortcut, say); that counts as a hide, so the calculator still appears.
// Once the timer has fired a close really closes, and About makes a new one.
void SplashWnd::closeEvent(QCloseEvent* event) {
  if (timer1_->isActive()) {
    event->ignore();
    hide();
    return;
  }
  QWidget::closeEvent(event);
}

// The window system keeps a transient window above its owner. It learns the
// owner when the window is mapped, so a shown splash is mapped afresh.
void SplashWnd::stayAbove(QWidget& owner) {
  create();
  QWindow* ownerWindow = owner.window()->windowHandle();
  if (windowHandle()->transientParent() == ownerWindow) return;
  const bool shown = isVisible();
  if (shown) hide();
  windowHandle()->setTransientParent(ownerWindow);
  if (shown) show();
}

void SplashWnd::closeForQuit() {
  timer1_->stop();
  close();
}
