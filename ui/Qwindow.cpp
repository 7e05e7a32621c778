#include "ui/Qwindow.h"

#include <QApplication>

#include "calculator/ProgramTexts.h"
#include "calculator/WindowShape.h"
#include "ui/InformationText.h"
#include "ui/SharedInstance.h"
#include "ui/WindowSetup.h"

Qwindow::Qwindow() {
  setUpWindow(*this, calculator::kInformationWindow, WindowFrame::Document, *this);

  qfld_ = new InformationText(this);
  qfld_->setObjectName(QStringLiteral("Qfld"));
  qfld_->setGeometry(-1, -1, 476, 398);
  qfld_->setAcceptRichText(true);
  qfld_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  qfld_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  qfld_->setLineWrapMode(QTextEdit::WidgetWidth);
  qfld_->setFont(layoutFont(12, QApplication::font()));
  qfld_->setTabChangesFocus(true);
  qfld_->setAccessibleName(QStringLiteral("Information"));
  qfld_->setPlainText(InitialText());
}

Qwindow& Qwindow::shared() { return SharedInstance<Qwindow>::get(); }

Qwindow* Qwindow::live() { return SharedInstance<Qwindow>::live(); }

QString Qwindow::InitialText() { return QString::fromStdString(calculator::informationText()); }
