#include "ui/ResultField.h"

#include <QStyleOptionFrame>

ResultField::ResultField(QWidget* parent) : QLineEdit(parent) {}

void ResultField::initStyleOption(QStyleOptionFrame* option) const {
  QLineEdit::initStyleOption(option);
  option->state &= ~QStyle::State_HasFocus;
}
