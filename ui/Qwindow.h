#pragma once

#include <QString>
#include <QWidget>

#include "ui/InformationText.h"

// The Information window: a fixed text about the program and the published
// algorithms behind each probability, in an editable text area. Edits live
// as long as the window; the next opening shows the text afresh.
class Qwindow : public QWidget {
  Q_OBJECT

 public:
  Qwindow();

  static Qwindow& shared();
  static Qwindow* live();

  InformationText* Qfld() const { return qfld_; }

  // Fourteen lines joined by CR LF, nothing after the last.
  static QString InitialText();

 private:
  InformationText* qfld_ = nullptr;
};
