/*
 * Lets QLineEdit fill the style option first, then clears the focus state it set.
 */
#include "ui/ResultField.h"

#include <QStyleOptionFrame>

#include "ui/WindowSetup.h"

ResultField::ResultField(QWidget* parent) : QLineEdit(parent) {}

void ResultField::initStyleOption(QStyleOptionFrame* option) const {
  QLineEdit::initStyleOption(option);
  withoutFocusRing(*option);
}
