/*
 * Builds the Information window at its fixed size, with one text area placed from the layout data
 * and filled with the program's text.
 */
#include "ui/Qwindow.h"

#include <QApplication>

#include "calculator/ProgramTexts.h"
#include "calculator/WindowShape.h"
#include "ui/InformationText.h"
#include "ui/SharedInstance.h"
#include "ui/WindowSetup.h"

Qwindow::Qwindow() {
  // Passed twice because the window itself also takes the fixed size and light palette.
  setUpWindow(*this, calculator::kInformationWindow, WindowFrame::Document, *this);

  const calculator::WindowPart& text = calculator::kInformationText;
  qfld_ = new InformationText(this);
  qfld_->setObjectName(QString::fromUtf8(text.name));
  qfld_->setGeometry(text.rect.left, text.rect.top, text.rect.width, text.rect.height);
  qfld_->setAcceptRichText(true);
  qfld_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  qfld_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  qfld_->setLineWrapMode(QTextEdit::WidgetWidth);
  // The layout's points are set as pixels, whatever the screen's DPI.
  qfld_->setFont(layoutFont(text.points, QApplication::font()));
  qfld_->setTabChangesFocus(true);
  qfld_->setAccessibleName(QStringLiteral("Information"));
  // Inserted as plain text, so markup characters would show literally.
  qfld_->setPlainText(InitialText());
}

Qwindow& Qwindow::shared() { return SharedInstance<Qwindow>::get(); }

Qwindow* Qwindow::live() { return SharedInstance<Qwindow>::live(); }

QString Qwindow::InitialText() { return QString::fromStdString(calculator::informationText()); }
