#include "ui/Qwindow.h"

#include <QApplication>
#include <QStringList>

#include "ui/InformationText.h"
#include "ui/SharedInstance.h"
#include "ui/Version.h"
#include "ui/WindowSetup.h"

Qwindow::Qwindow() {
  setUpWindow(*this, QStringLiteral("Qwindow"), QStringLiteral("Information"), WindowFrame::Document, *this);
  setFixedSize(475, 400);

  qfld_ = new InformationText(this);
  qfld_->setObjectName(QStringLiteral("Qfld"));
  qfld_->setGeometry(-1, -1, 476, 398);
  qfld_->setAcceptRichText(true);
  qfld_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  qfld_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  qfld_->setLineWrapMode(QTextEdit::WidgetWidth);
  QFont font = QApplication::font();
  font.setPixelSize(12);  // points of the 72-per-inch layout
  qfld_->setFont(font);
  qfld_->setTabChangesFocus(true);
  qfld_->setAccessibleName(QStringLiteral("Information"));
  qfld_->setPlainText(InitialText());
  show();
}

Qwindow& Qwindow::shared() { return SharedInstance<Qwindow>::get(); }

Qwindow* Qwindow::live() { return SharedInstance<Qwindow>::live(); }

QString Qwindow::InitialText() {
  const QStringList lines = {
      QStringLiteral("Sumora"),
      QString(),
      QStringLiteral("This program calculates the probability of Z, t, F, and Chi-square statistics."),
      QString(),
      QStringLiteral("Z probability is based on the ZKERCOOK routine from: Brophy, A. L., & Wood, D. L. (1989). "
                     "Algorithms for fast and precise computation of the normal integral. Behavior Research "
                     "Methods, Instruments, & Computers, 21, 447-454."),
      QString(),
      QStringLiteral("t probability is based on Algorithm 8.7, F probability on Algorithm 8.11, and Chi-square "
                     "probability on Algorithm 8.9 from: Cooke, D., Craven, A. H., & Clarke, G. M. (1990). Basic "
                     "statistical computing (2nd ed.). Edward Arnold."),
      QString(),
      QString(78, QLatin1Char('-')),
      QStringLiteral(SUMORA_COPYRIGHT ". Sumora is free software under the MIT License: "
                     "anyone may use, copy, modify and distribute it, with or without charge, provided this "
                     "copyright notice and the permission notice are kept with every copy."),
      QString(),
      QStringLiteral("To cite this program: Sumora (Version " SUMORA_VERSION ") [Computer software]. "
                     "(" SUMORA_RELEASE_YEAR "). The Sumora developers."),
      QString(),
      QStringLiteral("Sumora is provided \"as is\", without warranty of any kind, express or implied, including "
                     "the warranties of merchantability, fitness for a particular purpose and accuracy of its "
                     "results; in no event shall its authors be liable for any claim or damage arising from its "
                     "use. The program is to be used with professional care and judgement, and the user bears "
                     "sole responsibility for every decision based on its results."),
  };
  return lines.join(QStringLiteral("\r\n"));
}
