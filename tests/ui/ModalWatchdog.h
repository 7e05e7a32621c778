#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

// Answers modal message boxes while it lives: each box that opens is
// recorded (title, text and what its default button tells a screen reader)
// and closed with the given key, as a person
// would. Arm it before the action that may open a box (a box that opens
// while none runs blocks the test); isIdle() tells that none is left open.
class ModalWatchdog : public QObject {
 public:
  explicit ModalWatchdog(Qt::Key closeKey = Qt::Key_Return) : closeKey_(closeKey) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start();
  }

  const QStringList& texts() const { return texts_; }
  const QStringList& titles() const { return titles_; }
  const QStringList& buttonDescriptions() const { return buttonDescriptions_; }
  int buttonCount() const { return buttonCount_; }

  static bool isIdle() { return QApplication::activeModalWidget() == nullptr; }

 private:
  void poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || box == handled_) return;
    handled_ = box;
    texts_ << box->text();
    titles_ << box->windowTitle();
    buttonDescriptions_ << (box->defaultButton() ? box->defaultButton()->accessibleDescription() : QString());
    buttonCount_ = static_cast<int>(box->buttons().size());
    QTest::keyClick(box, closeKey_);
  }

  Qt::Key closeKey_;
  QTimer timer_;
  QPointer<QMessageBox> handled_;
  QStringList texts_;
  QStringList titles_;
  QStringList buttonDescriptions_;
  int buttonCount_ = 0;
};
