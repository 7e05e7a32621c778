#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "tests/ui/InputRoutes.h"
#include "tests/ui/SumoraTestMain.h"
#include "ui/MainWnd.h"

// Every way text enters a field of the calculator window, played from the
// table the web page's test plays too (tests/support/input_routes.json):
// the page must do what the desktop does.
class InputRoutesTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void everyRoute_data();
  void everyRoute();

 private:
  std::unique_ptr<MainWnd> wnd_;
  int beeps_ = 0;
};

void InputRoutesTest::init() {
  beeps_ = 0;
  wnd_ = std::make_unique<MainWnd>();
  wnd_->view().setBeepHook([this] { ++beeps_; });
  wnd_->show();
  QVERIFY(QTest::qWaitForWindowActive(wnd_.get()));
  // F shows all three input fields.
  QTest::mouseClick(wnd_->FBtn(), Qt::LeftButton, {}, QPoint(6, wnd_->FBtn()->height() / 2));
  QVERIFY(wnd_->FBtn()->isChecked());
}

void InputRoutesTest::cleanup() { wnd_.reset(); }

void InputRoutesTest::everyRoute_data() {
  QTest::addColumn<QString>("route");
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("after");
  QTest::addColumn<int>("beeps");
  const QJsonArray cases = QJsonDocument::fromJson(QByteArray(kInputRoutes)).object().value("cases").toArray();
  QVERIFY(!cases.isEmpty());
  for (const QJsonValue& value : cases) {
    const QJsonObject row = value.toObject();
    const QString label = row["route"].toString() + " '" + row["text"].toString() + "' into " +
                          row["field"].toString() + " holding '" + row["before"].toString() + "'";
    QTest::newRow(qPrintable(label)) << row["route"].toString() << row["field"].toString()
                                     << row["before"].toString() << row["text"].toString()
                                     << row["after"].toString() << row["beeps"].toInt();
  }
}

void InputRoutesTest::everyRoute() {
  QFETCH(QString, route);
  QFETCH(QString, field);
  QFETCH(QString, before);
  QFETCH(QString, text);
  QFETCH(QString, after);
  QFETCH(int, beeps);

  auto* edit = wnd_->findChild<QLineEdit*>(field);
  QVERIFY(edit != nullptr);
  edit->setText(before);
  edit->setFocus();
  QTRY_VERIFY(edit->hasFocus());
  beeps_ = 0;

  if (route == "type") {
    QTest::keyClicks(edit, text);
  } else if (route == "ime") {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
  } else if (route == "paste") {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  } else if (route == "drop") {
    QMimeData data;
    data.setText(text);
    const QPointF end(edit->width() - 2, edit->height() / 2);
    QDragEnterEvent enter(end.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDragMoveEvent move(end.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &move);
    QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
  } else {
    QFAIL(qPrintable("no route " + route));
  }
  QCOMPARE(edit->text(), after);
  QCOMPARE(beeps_, beeps);
}

SUMORA_TEST_MAIN(InputRoutesTest)
#include "InputRoutesTest.moc"
