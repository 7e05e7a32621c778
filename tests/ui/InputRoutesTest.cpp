/*
 * Plays a table of text-entry cases against the calculator window and checks what ends up in the
 * field and how often the program beeps. everyRoute_data turns the JSON table into rows; for each
 * row init shows a new window with F selected, everyRoute prepares the field, sends the text by
 * the row's route and compares, and cleanup destroys the window. The focus can be moved off the
 * field first, which matters because keys and drops go to the field itself while input method
 * events go to whatever object has the focus.
 */
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QRadioButton>
#include <QTest>
#include <optional>

#include "tests/ui/InputRoutes.h"
#include "tests/ui/ShownCalculator.h"
#include "tests/ui/SumoraTestMain.h"
#include "tests/ui/UserSteps.h"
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
  // Optional so that init can build a new window for each row and cleanup can destroy it; no text
  // or focus carries over.
  std::optional<ShownCalculator> shown_;
};

void InputRoutesTest::init() {
  shown_.emplace();
  // F shows all three input fields.
  choose(shown_->window().FBtn());
  QVERIFY(shown_->window().FBtn()->isChecked());
}

void InputRoutesTest::cleanup() { shown_.reset(); }

void InputRoutesTest::everyRoute_data() {
  QTest::addColumn<QString>("route");
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("focus");
  QTest::addColumn<QString>("after");
  QTest::addColumn<int>("beeps");
  const QJsonArray cases = QJsonDocument::fromJson(QByteArray(kInputRoutes)).object().value("cases").toArray();
  // Text that does not parse yields an empty array, which would otherwise leave the test without
  // rows.
  QVERIFY(!cases.isEmpty());
  for (const QJsonValue& value : cases) {
    const QJsonObject row = value.toObject();
    const QString focus = row["focus"].toString();
    const QString label = row["route"].toString() + " '" + row["text"].toString() + "' into " +
                          row["field"].toString() + " holding '" + row["before"].toString() + "'" +
                          (focus.isEmpty() ? QString() : " while " + focus + " has the focus");
    QTest::newRow(qPrintable(label)) << row["route"].toString() << row["field"].toString()
                                     << row["before"].toString() << row["text"].toString() << focus
                                     << row["after"].toString() << row["beeps"].toInt();
  }
}

void InputRoutesTest::everyRoute() {
  QFETCH(QString, route);
  QFETCH(QString, field);
  QFETCH(QString, before);
  QFETCH(QString, text);
  QFETCH(QString, focus);
  QFETCH(QString, after);
  QFETCH(int, beeps);

  auto* edit = shown_->window().findChild<QLineEdit*>(field);
  QVERIFY(edit != nullptr);
  edit->setText(before);
  edit->setFocus();
  // The focus may arrive only after events are processed, so this waits for it.
  QTRY_VERIFY(edit->hasFocus());
  if (focus == QLatin1String("menu bar")) {
    shown_->window().menuBar()->setFocus(Qt::MenuBarFocusReason);
  } else if (!focus.isEmpty()) {
    QWidget* control = shown_->window().findChild<QWidget*>(focus);
    QVERIFY(control != nullptr);
    control->setFocus(Qt::OtherFocusReason);
  }
  // The platform's input method talks to the focus object.
  QObject* target = QGuiApplication::focusObject();
  QVERIFY(target != nullptr);
  // Beeps are compared as a difference, so only those caused by the route count.
  const int beepsBefore = shown_->beeps();

  if (route == "type") {
    QTest::keyClicks(edit, text);
  } else if (route == "ime" || route == "composition") {
    if (route == "composition") {
      // A composition shows the text as uncommitted first; the commit that follows must still
      // enter it only once.
      QInputMethodEvent preedit(text, {});
      QApplication::sendEvent(target, &preedit);
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(target, &commit);
  } else if (route == "paste") {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  } else if (route == "drop") {
    QMimeData data;
    data.setText(text);
    // Two pixels inside the right edge at half height, so the text lands behind what a partly
    // filled field holds.
    const QPointF end(edit->width() - 2, edit->height() / 2);
    QDragEnterEvent enter(end.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDragMoveEvent move(end.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &move);
    QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
  } else {
    // A route name the table has but this chain lacks fails instead of passing untested.
    QFAIL(qPrintable("no route " + route));
  }
  QCOMPARE(edit->text(), after);
  QCOMPARE(shown_->beeps() - beepsBefore, beeps);
}

SUMORA_TEST_MAIN(InputRoutesTest)
#include "InputRoutesTest.moc"
