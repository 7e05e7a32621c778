#include "ui/QtCalculatorView.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "ui/Announcement.h"

using calculator::Control;

namespace {

QString toQString(std::string_view text) { return QString::fromUtf8(text); }

}  // namespace

QtCalculatorView::QtCalculatorView(const Controls& controls, QWidget& window)
    : controls_(controls), window_(window), beep_(&QApplication::beep) {}

std::string QtCalculatorView::text(Control field) const {
  return controlAs<QLineEdit>(controls_, field)->text().toStdString();
}

void QtCalculatorView::setText(Control field, std::string_view text) {
  controlAs<QLineEdit>(controls_, field)->setText(toQString(text));
}

void QtCalculatorView::setVisible(Control control, bool visible) {
  controlAs<QWidget>(controls_, control)->setVisible(visible);
}

void QtCalculatorView::setValue(Control radio, bool selected) {
  auto* button = controlAs<QRadioButton>(controls_, radio);
  // A value set by the program runs no selection, as a user's click would.
  const QSignalBlocker quiet(button);
  // A checked auto-exclusive radio button refuses to be unchecked on its own.
  button->setAutoExclusive(false);
  button->setChecked(selected);
  button->setAutoExclusive(true);
}

void QtCalculatorView::setFocus(Control field) {
  controlAs<QWidget>(controls_, field)->setFocus(Qt::OtherFocusReason);
}

void QtCalculatorView::showMessage(std::string_view message) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Sumora"), toQString(message), QMessageBox::Ok, &window_);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  // The focused OK button carries the message too: Orca 48 may present the
  // box by its button alone when the box's window comes up late.
  box.button(QMessageBox::Ok)->setAccessibleDescription(toQString(message));
  // A modal box blocks the application's shortcuts outside it: Ctrl+Q must
  // still quit, so the box takes the window's Quit along.
  box.addActions(window_.actions());
  box.exec();
}

void QtCalculatorView::beep() {
  if (beep_) beep_();
}

void QtCalculatorView::announce(std::string_view summary, std::string_view description) {
  controlAs<QWidget>(controls_, Control::pEdit)->setAccessibleDescription(toQString(description));
  if (announcement_ == nullptr) return;
  if (summary.empty()) {
    announcement_->withdraw();
  } else {
    announcement_->announce(toQString(summary));
  }
}

void QtCalculatorView::setAccessibleName(Control field, std::string_view name) {
  controlAs<QWidget>(controls_, field)->setAccessibleName(toQString(name));
}
