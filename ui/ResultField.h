#pragma once

#include <QLineEdit>

// The read-only result field: a line edit that never draws a focus ring, so
// that the focus Calculate leaves nearby is not mistaken for an input.
// Styles draw the ring from the focus state of the style option; this field
// leaves that state out on every platform.
class ResultField : public QLineEdit {
  Q_OBJECT

 public:
  explicit ResultField(QWidget* parent = nullptr);

 protected:
  void initStyleOption(QStyleOptionFrame* option) const override;
};
