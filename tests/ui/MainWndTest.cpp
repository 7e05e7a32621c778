/*
 * Drives the real calculator window through Qt Test and checks what a user would see, type and
 * hear. Before each test or data row, init() builds a fresh window and a watchdog that answers
 * message boxes, and cleanup() checks the boxes and takes both down. Tests send key, mouse, input
 * method and accessibility events, then read widgets, beep counts and box texts. A test that
 * provokes a message must set expectMessages_ first, or cleanup() fails it. Functions ending in
 * _data supply the rows for the test of the same name.
 */
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QLocale>
#include <QFrame>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <clocale>
#include <memory>
#include <optional>

#include "calculator/ControlFacts.h"
#include "tests/support/ExpectedMessages.h"
#include "tests/ui/ModalWatchdog.h"
#include "tests/ui/ShownCalculator.h"
#include "tests/ui/SumoraTestMain.h"
#include "tests/ui/UserSteps.h"
#include "ui/Canvas.h"
#include "ui/MainWnd.h"
#include "ui/Pictures.h"

// The calculator window on the offscreen platform, driven with real key and
// mouse events.
class MainWndTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls the private slots by name: this one runs once before all tests, and a skip here
  // skips them all.
  void initTestCase();
  // Runs before each test function and again before each data row, so no row inherits typed text
  // or a chosen test from the one before.
  void init();
  void cleanup();

  void window();
  // Qt Test finds the rows by the _data suffix, so a test function and its data function must be
  // renamed together.
  void layout_data();
  void layout();
  void controlsDoNotOverlap();
  void captionsAndLooks();
  void tabOrder();
  void arrowKeysInTheTestGroup();
  void accessibleNames();
  void pictures();

  void tFlowByKeyboardAndMouse();
  void messages_data();
  void messages();
  void messageBoxClosesWithEscape();
  void refusedKeyBeepsAndChangesNothing_data();
  void refusedKeyBeepsAndChangesNothing();
  void keysWithModifiers_data();
  void keysWithModifiers();
  void inputMethodCommits_data();
  void inputMethodCommits();
  void lengthLimits();
  void readOnlyResult();
  void clipboardShortcutsPassUnfiltered_data();
  void clipboardShortcutsPassUnfiltered();
  void pasteStillWithdrawsTheResult();
  void chooseFAfterZResult();
  void clearButton();
  void returnOnFocusedRadioButtonCalculates();
  void everyRouteSelectsTheTest_data();
  void everyRouteSelectsTheTest();
  void resultIsAnnouncedForScreenReaders();

 private:
  // Optional so that init() can build a new window for every test and cleanup() can destroy it at
  // a known moment.
  std::optional<ShownCalculator> shown_;
  // Borrowed from shown_, valid only between init() and cleanup().
  MainWnd* wnd_ = nullptr;
  // Answers every message box of a test, so that an unexpected box fails
  // the test instead of blocking it.
  std::unique_ptr<ModalWatchdog> boxes_;
  // Tells cleanup() that the test reads the boxes itself. While it is false, any recorded box text
  // is a failure.
  bool expectMessages_ = false;
};

// The run under a decimal-comma locale says so when that locale is missing
// rather than passing under "C".
void MainWndTest::initTestCase() {
  // An unset or empty variable means that no locale is demanded, and the tests run under whatever
  // is active.
  const QByteArray wanted = qgetenv("SUMORA_REQUIRE_LOCALE");
#ifdef Q_OS_WIN
  // A Windows program takes its locale from the user's settings (under
  // Wine, from the Unix locale), not from setlocale.
  const QByteArray system = QLocale::system().name().toLatin1() + ".UTF-8";
  // Points into the byte array above, which therefore has to live as long as the comparison below.
  const char* active = system.constData();
#else
  // A null second argument only asks for the current locale and changes nothing.
  const char* active = std::setlocale(LC_ALL, nullptr);
#endif
  // The names are compared as exact bytes, so "de_DE.utf8" does not satisfy a demand for
  // "de_DE.UTF-8".
  if (!wanted.isEmpty() && (active == nullptr || wanted != active)) {
    QSKIP(qPrintable(QStringLiteral("locale %1 is not available on this machine").arg(QString::fromLatin1(wanted))));
  }
}

// The watchdog is created before the window, so it is already in place for a box that opens while
// the window is being built.
void MainWndTest::init() {
  // One test object serves all the tests, so a flag left true by the last one would hide an
  // unexpected box in the next.
  expectMessages_ = false;
  boxes_ = std::make_unique<ModalWatchdog>();
  shown_.emplace();
  wnd_ = &shown_->window();
}

// Runs after failed tests too. It checks the boxes first, then releases in the reverse order of
// init(): the pointer, the window it points into, and last the watchdog.
void MainWndTest::cleanup() {
  QVERIFY2(ModalWatchdog::isIdle(), "a message box was left open");
  // Comparing with an empty list, rather than checking a count, makes the failure print the text
  // of the unexpected box.
  if (!expectMessages_) QCOMPARE(boxes_->texts(), QStringList());
  wnd_ = nullptr;
  shown_.reset();
  boxes_.reset();
}

void MainWndTest::window() {
  QCOMPARE(wnd_->windowTitle(), QStringLiteral("Sumora"));
  // The fixed size is that of the content area. All places in layout_data() are measured in this
  // 600 by 400 rectangle, not in the frame around it.
  QCOMPARE(wnd_->centralWidget()->size(), QSize(600, 400));
  // Not resizable, no maximise button; minimise and close are there.
  QCOMPARE(wnd_->minimumSize(), wnd_->maximumSize());
  const Qt::WindowFlags flags = wnd_->windowFlags();
  QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
  QVERIFY(flags & Qt::WindowMinimizeButtonHint);
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  // Not Windows' fixed-size dialog border either: it keeps the size in
  // physical pixels on a screen of other scaling.
  QVERIFY(!(flags & Qt::MSWindowsFixedSizeDialogHint));
  // The sampled pixel lies near the bottom right corner, clear of every control: the nearest one,
  // ClearBtn, ends at x 550 and y 380. It therefore shows the window's own background.
  const QImage shot = wnd_->centralWidget()->grab().toImage();
  QCOMPARE(shot.pixelColor(595, 395), QColor(Qt::white));
  QCOMPARE(wnd_->btn(), calculator::TestStatistic::None);
}

// Every control as a user measures it on the window: its kind, its place in
// window coordinates, its group box, whether it is shown at start, its
// length limit and its accessible name. Text fields and buttons take the
// focus; group boxes pass it to their contents, and canvases, labels and the
// separator never take it. (Which radio button Tab reaches is checked in
// tabOrder.)
void MainWndTest::layout_data() {
  // The row's tag is the control's object name, which layout() uses to find the widget, so a tag
  // cannot be reworded freely.
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QRect>("place");
  QTest::addColumn<QString>("groupBox");
  QTest::addColumn<bool>("shownAtStart");
  QTest::addColumn<int>("maxLength");
  QTest::addColumn<QString>("accessibleName");
  QTest::newRow("dfBox") << "QGroupBox" << QRect(224, 160, 106, 106) << QString("") << false << 0 << QString("Parameters");
  // Places of nested controls are in window coordinates too. With dfBox at (224, 160), this field
  // sits at (21, 26) inside its box.
  QTest::newRow("df1Edit") << "QLineEdit" << QRect(245, 186, 62, 20) << QString("dfBox") << false << 4 << QString("Degrees of freedom");
  QTest::newRow("df2Edit") << "QLineEdit" << QRect(245, 231, 62, 20) << QString("dfBox") << false << 4 << QString("Denominator degrees of freedom");
  QTest::newRow("df1Text") << "QLabel" << QRect(281, 171, 20, 16) << QString("dfBox") << false << 0 << QString("");
  QTest::newRow("df2Text") << "QLabel" << QRect(281, 216, 20, 16) << QString("dfBox") << false << 0 << QString("");
  QTest::newRow("Ntext") << "QLabel" << QRect(257, 171, 17, 16) << QString("dfBox") << false << 0 << QString("");
  QTest::newRow("Dtext") << "QLabel" << QRect(257, 216, 20, 16) << QString("dfBox") << false << 0 << QString("");
  QTest::newRow("testBox") << "QGroupBox" << QRect(73, 146, 106, 120) << QString("") << true << 0 << QString("");
  QTest::newRow("ZBtn") << "QRadioButton" << QRect(78, 164, 42, 20) << QString("testBox") << true << 0 << QString("");
  QTest::newRow("TBtn") << "QRadioButton" << QRect(78, 188, 42, 20) << QString("testBox") << true << 0 << QString("");
  QTest::newRow("FBtn") << "QRadioButton" << QRect(78, 213, 42, 20) << QString("testBox") << true << 0 << QString("");
  QTest::newRow("XBtn") << "QRadioButton" << QRect(78, 238, 95, 20) << QString("testBox") << true << 0 << QString("");
  QTest::newRow("CalcBtn") << "QPushButton" << QRect(50, 350, 100, 30) << QString("") << true << 0 << QString("");
  QTest::newRow("ClearBtn") << "QPushButton" << QRect(450, 350, 100, 30) << QString("") << true << 0 << QString("");
  QTest::newRow("Canvas1") << "Canvas" << QRect(139, 0, 416, 48) << QString("") << true << 0 << QString("");
  QTest::newRow("Canvas2") << "Canvas" << QRect(289, 346, 30, 32) << QString("") << true << 0 << QString("Information");
  QTest::newRow("Canvas3") << "Canvas" << QRect(10, 9, 110, 66) << QString("") << true << 0 << QString("");
  QTest::newRow("StaticText1") << "QLabel" << QRect(473, 168, 61, 20) << QString("") << false << 0 << QString("");
  QTest::newRow("zEdit") << "QLineEdit" << QRect(471, 186, 62, 20) << QString("") << false << 7 << QString("Value of the test statistic");
  QTest::newRow("pText") << "QLabel" << QRect(470, 211, 60, 20) << QString("") << false << 0 << QString("");
  // The class name is compared exactly, so the result field's own subclass appears here although
  // it is also a QLineEdit and has a length limit like the others.
  QTest::newRow("pEdit") << "ResultField" << QRect(469, 231, 62, 20) << QString("") << false << 9 << QString("p");
  QTest::newRow("TailText") << "QLabel" << QRect(464, 249, 72, 20) << QString("") << false << 0 << QString("");
  QTest::newRow("Separator1") << "QFrame" << QRect(10, 79, 580, 4) << QString("") << true << 0 << QString("");
  QTest::newRow("Label1") << "QLabel" << QRect(151, 55, 399, 20) << QString("") << true << 0 << QString("");
}

void MainWndTest::layout() {
  QFETCH(QString, kind);
  QFETCH(QRect, place);
  QFETCH(QString, groupBox);
  QFETCH(bool, shownAtStart);
  QFETCH(int, maxLength);
  QFETCH(QString, accessibleName);
  QWidget* content = wnd_->centralWidget();
  // The search is recursive, so it also finds the controls inside the two group boxes. It gives
  // null when no widget has the tag's name.
  auto* control = content->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
  QVERIFY(control != nullptr);
  QCOMPARE(control->metaObject()->className(), kind);
  // mapTo() adds up the offsets of all parents, which turns a position inside a group box into the
  // window coordinates used by the rows.
  QCOMPARE(QRect(control->mapTo(content, QPoint(0, 0)), control->size()), place);
  QWidget* parent = control->parentWidget();
  // A direct child of the content area counts as having no group box, which the rows write as an
  // empty string.
  QCOMPARE(parent == content ? QString() : parent->objectName(), groupBox);
  // Geometry is relative to the parent, so the parent's rectangle is taken from (0, 0). A control
  // reaching past its parent would be drawn clipped.
  QVERIFY2(QRect(QPoint(0, 0), parent->size()).contains(control->geometry()), "the control is inside its parent");
  // isHidden() reads the control's own flag, whereas isVisible() would also depend on its parents.
  // The fields in dfBox must therefore be hidden themselves, not just covered by a hidden box.
  QCOMPARE(!control->isHidden(), shownAtStart);
  QCOMPARE(control->accessibleName(), accessibleName);
  auto* field = qobject_cast<QLineEdit*>(control);
  // Widgets that are not line edits have no limit and stand as 0 in the rows.
  QCOMPARE(field != nullptr ? field->maxLength() : 0, maxLength);
  // The cast to QAbstractButton covers push buttons and radio buttons alike.
  const bool focusable = field != nullptr || qobject_cast<QAbstractButton*>(control) != nullptr;
  QCOMPARE(control->focusPolicy() != Qt::NoFocus, focusable);
  QVERIFY(control->isEnabled());
  QVERIFY(control->toolTip().isEmpty());
}

// No two controls overlap, except captions that reach a pixel or two into
// the field below them and the tail label under the result. A control and
// its group box do not count.
void MainWndTest::controlsDoNotOverlap() {
  QWidget* content = wnd_->centralWidget();
  // Both rectangles of a pair must be in the same coordinates, since one control may lie in a
  // group box and the other directly on the window.
  const auto place = [&](QWidget* control) { return QRect(control->mapTo(content, QPoint(0, 0)), control->size()); };
  QStringList overlapping;
  for (const calculator::ControlFacts& a : calculator::controlTable()) {
    for (const calculator::ControlFacts& b : calculator::controlTable()) {
      // Taking only pairs with a smaller first id drops a control paired with itself and counts
      // each pair once. The second condition skips a group box with its contents and relies on the
      // box having the smaller id.
      if (a.id >= b.id || b.inside == a.id) continue;
      // QRect counts whole pixels. df1Text covers rows 171 to 186 and df1Edit starts at row 186,
      // so they share one row and intersect. pText ends at row 230 and pEdit starts at 231, so
      // they do not.
      if (place(wnd_->control(a.id)).intersects(place(wnd_->control(b.id)))) {
        overlapping << QString::fromUtf8(calculator::controlName(a.id)) + QLatin1Char('/') +
                       QString::fromUtf8(calculator::controlName(b.id));
      }
    }
  }
  // The list is compared in order: pairs follow the control table, with the smaller id named
  // first. A new control or a moved one can change this list as well as its row in layout_data().
  QCOMPARE(overlapping, (QStringList{"df1Edit/df1Text", "df1Edit/Ntext", "df2Edit/df2Text", "df2Edit/Dtext",
                                     "StaticText1/zEdit", "pEdit/TailText"}));

}

void MainWndTest::captionsAndLooks() {
  QCOMPARE(wnd_->testBox()->title(), QStringLiteral("Test Statistic"));
  QVERIFY(wnd_->testBox()->font().bold());
  QVERIFY(wnd_->dfBox()->title().isEmpty());
  QCOMPARE(wnd_->ZBtn()->text(), QStringLiteral("Z"));
  QCOMPARE(wnd_->TBtn()->text(), QStringLiteral("t"));
  QCOMPARE(wnd_->FBtn()->text(), QStringLiteral("F"));
  QCOMPARE(wnd_->XBtn()->text(), QStringLiteral("Chi-Square"));
  QCOMPARE(wnd_->CalcBtn()->text(), QStringLiteral("Calculate"));
  QCOMPARE(wnd_->ClearBtn()->text(), QStringLiteral("Clear"));
  QCOMPARE(wnd_->StaticText1()->text(), QStringLiteral("Value"));
  QCOMPARE(wnd_->pText()->text(), QStringLiteral("p"));
  QVERIFY(wnd_->pText()->font().bold() && wnd_->pText()->font().italic());
  QCOMPARE(wnd_->TailText()->text(), QStringLiteral("two-tailed"));
  QCOMPARE(wnd_->Ntext()->text(), QStringLiteral("N"));
  QCOMPARE(wnd_->Dtext()->text(), QStringLiteral("D"));
  QCOMPARE(wnd_->df1Text()->text(), QStringLiteral("df"));
  QCOMPARE(wnd_->df2Text()->text(), QStringLiteral("df"));
  // Only the presence of a text is checked for this label, so its wording can change without
  // touching the test.
  QVERIFY(!wnd_->Label1()->text().isEmpty());

  QCOMPARE(wnd_->pEdit()->palette().color(QPalette::Text), QColor(200, 0, 0));
  QCOMPARE(wnd_->TailText()->palette().color(QPalette::WindowText), QColor(119, 119, 119));
  QCOMPARE(wnd_->Label1()->palette().color(QPalette::WindowText), QColor(162, 0, 2));
  QVERIFY(wnd_->pEdit()->isReadOnly());
#ifdef Q_OS_WIN
  // The family is named outright on Windows, while other platforms are compared with whatever
  // fixed-width font the system reports.
  const QString fixedFamily = QStringLiteral("Courier New");
#else
  const QString fixedFamily = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
#endif
  // The value field uses the application's font, unlike the two degrees of freedom fields, which
  // use the fixed-width one.
  QCOMPARE(wnd_->zEdit()->font().family(), QApplication::font().family());
  QCOMPARE(wnd_->df1Edit()->font().family(), fixedFamily);
  QCOMPARE(wnd_->df2Edit()->font().family(), fixedFamily);
  for (QLineEdit* field : {wnd_->df1Edit(), wnd_->df2Edit(), wnd_->zEdit(), wnd_->pEdit()}) {
    QCOMPARE(field->alignment(), Qt::AlignCenter);
    QVERIFY(field->hasFrame());
  }
  for (QLabel* label : {wnd_->StaticText1(), wnd_->pText(), wnd_->TailText(), wnd_->Label1()}) {
    QCOMPARE(label->alignment(), Qt::AlignCenter);
  }
  // These sizes are in pixels, not points, so they do not vary with the screen's dots per inch.
  QCOMPARE(wnd_->TailText()->font().pixelSize(), 11);
  QCOMPARE(wnd_->Label1()->font().pixelSize(), 10);
}

// Tab visits the visible focusable controls in creation order; the radio
// group is one stop at its checked button.
void MainWndTest::tabOrder() {
  // F is the choice that shows both degrees of freedom fields, which gives the longest round of
  // stops.
  choose(wnd_->FBtn());
  QCOMPARE(QApplication::focusWidget(), wnd_->df1Edit());
  QStringList visited;
  // The round has six stops, starting from df1Edit. The sixth press returns there, and the seventh
  // reaches df2Edit again, which proves that the round closes. pEdit is hidden as there is no
  // result yet, so it is no stop.
  for (int i = 0; i < 7; ++i) {
    // The key goes to whichever widget has the focus now, as a real key press would, so each pass
    // continues from the last.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
  }
  QCOMPARE(visited, (QStringList{"df2Edit", "FBtn", "CalcBtn", "ClearBtn", "zEdit", "df1Edit", "df2Edit"}));
  QCOMPARE(shown_->beeps(), 0);
}

// Before any selection the arrow keys only move among the radio buttons,
// Left and Right as Up and Down. Once a test is selected, they select the
// button above or below, and the focus
// goes to its first field as after any selection; Tab leads back to the
// group's checked button.
void MainWndTest::arrowKeysInTheTestGroup() {
  // The focus is set directly because no button is checked yet and no selection should run.
  wnd_->ZBtn()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(wnd_->ZBtn(), Qt::Key_Right);
  QCOMPARE(QApplication::focusWidget(), wnd_->TBtn());
  QTest::keyClick(wnd_->TBtn(), Qt::Key_Left);
  QCOMPARE(QApplication::focusWidget(), wnd_->ZBtn());
  QTest::keyClick(wnd_->ZBtn(), Qt::Key_Down);
  QCOMPARE(QApplication::focusWidget(), wnd_->TBtn());
  // The focus has moved three times, yet no test may have been selected by it.
  QCOMPARE(wnd_->btn(), calculator::TestStatistic::None);
  // Space presses the focused button, which is the first real selection. From here on the arrow
  // keys select instead of only moving.
  QTest::keyClick(wnd_->TBtn(), Qt::Key_Space);
  QCOMPARE(wnd_->btn(), calculator::TestStatistic::T);
  QCOMPARE(QApplication::focusWidget(), wnd_->df1Edit());

  // One Tab is enough here because df2Edit is hidden while t is chosen.
  QTest::keyClick(wnd_->df1Edit(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), wnd_->TBtn());
  QTest::keyClick(wnd_->TBtn(), Qt::Key_Down);
  QCOMPARE(wnd_->btn(), calculator::TestStatistic::F);
  // Typing into the focused widget, not into a named one, proves that the arrow key moved the
  // focus to the field.
  QTest::keyClicks(QApplication::focusWidget(), "5");
  QCOMPARE(wnd_->df1Edit()->text(), QStringLiteral("5"));

  // With F chosen df2Edit is a stop as well, so it takes two Tabs to reach the radio group.
  QTest::keyClick(wnd_->df1Edit(), Qt::Key_Tab);
  QTest::keyClick(wnd_->df2Edit(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), wnd_->FBtn());
  QTest::keyClick(wnd_->FBtn(), Qt::Key_Up);
  // Key_Up chose t and moved the focus to df1Edit, so a single Tab leads back to the group again.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), wnd_->TBtn());
  // Left and Right move through the column as Up and Down do.
  QTest::keyClick(wnd_->TBtn(), Qt::Key_Right);
  QCOMPARE(wnd_->btn(), calculator::TestStatistic::F);
  QCOMPARE(QApplication::focusWidget(), wnd_->df1Edit());
  QTest::keyClick(wnd_->df1Edit(), Qt::Key_Tab);
  QTest::keyClick(wnd_->df2Edit(), Qt::Key_Tab);
  QTest::keyClick(wnd_->FBtn(), Qt::Key_Left);
  QCOMPARE(wnd_->btn(), calculator::TestStatistic::T);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(wnd_->TBtn(), Qt::Key_Up);
  QCOMPARE(wnd_->btn(), calculator::TestStatistic::Z);
  // Z takes no degrees of freedom, so its first field is the value field.
  QCOMPARE(QApplication::focusWidget(), wnd_->zEdit());
  QCOMPARE(shown_->beeps(), 0);
}

void MainWndTest::accessibleNames() {
  QCOMPARE(wnd_->df1Edit()->accessibleName(), QStringLiteral("Degrees of freedom"));
  QCOMPARE(wnd_->df2Edit()->accessibleName(), QStringLiteral("Denominator degrees of freedom"));
  QCOMPARE(wnd_->zEdit()->accessibleName(), QStringLiteral("Value of the test statistic"));
  QCOMPARE(wnd_->pEdit()->accessibleName(), QStringLiteral("p"));
  // While F is chosen the first field is the numerator's.
  choose(wnd_->FBtn());
  QCOMPARE(wnd_->df1Edit()->accessibleName(), QStringLiteral("Numerator degrees of freedom"));
  // Leaving F must give the field its general name back, or a screen reader would go on speaking
  // of a numerator.
  choose(wnd_->TBtn());
  QCOMPARE(wnd_->df1Edit()->accessibleName(), QStringLiteral("Degrees of freedom"));
}

// On a screen with twice the pixels (QT_SCALE_FACTOR=2) the "@2x" files are
// used: twice the pixels at the same size in device-independent pixels.
void MainWndTest::pictures() {
  // Any ratio above 1 expects the double-size pictures, so a scale of 1.5 also gives 2 here.
  const qreal ratio = qApp->devicePixelRatio() > 1.0 ? 2.0 : 1.0;
  // Divides the pixel size by the picture's own ratio: 832 by 96 pixels at ratio 2 come out as 416
  // by 48.
  const auto size = [](const QPixmap& picture) { return picture.deviceIndependentSize().toSize(); };
  QCOMPARE(size(wnd_->Canvas1()->backdrop()), QSize(416, 48));
  QCOMPARE(size(wnd_->Canvas2()->backdrop()), QSize(30, 32));
  QCOMPARE(size(wnd_->Canvas3()->backdrop()), QSize(110, 66));
  QCOMPARE(wnd_->Canvas1()->backdrop().devicePixelRatio(), ratio);
  QCOMPARE(wnd_->Canvas1()->backdrop().width(), qRound(416 * ratio));
  // Loaded once and kept: the same picture every time.
  QCOMPARE(Curve().cacheKey(), wnd_->Canvas3()->backdrop().cacheKey());
  // Comparing addresses shows that the function returns a reference to one kept object rather than
  // a new pixmap for each call.
  QCOMPARE(&Curve(), &Curve());
  QCOMPARE(size(SumoraSmTitle()), QSize(310, 44));
  // Clicking the title or the curve does nothing; no canvas takes the focus.
  QWidget* focused = QApplication::focusWidget();
  // Canvas2 is left out of the clicks, as only the title and the curve are expected to ignore
  // them.
  QTest::mouseClick(wnd_->Canvas1(), Qt::LeftButton);
  QTest::mouseClick(wnd_->Canvas3(), Qt::LeftButton);
  QCOMPARE(QApplication::focusWidget(), focused);
}

// A person's t calculation, then a further digit withdraws the result.
void MainWndTest::tFlowByKeyboardAndMouse() {
  choose(wnd_->TBtn());
  QCOMPARE(wnd_->btn(), calculator::TestStatistic::T);
  QCOMPARE(QApplication::focusWidget(), wnd_->df1Edit());
  QTest::keyClicks(wnd_->df1Edit(), "10");
  // Clicking moves the focus by mouse, so the test covers both ways of getting from field to
  // field.
  QTest::mouseClick(wnd_->zEdit(), Qt::LeftButton);
  QTest::keyClicks(wnd_->zEdit(), "2.228");
  QTest::keyClick(wnd_->zEdit(), Qt::Key_Return);

  QCOMPARE(wnd_->pEdit()->text(), QStringLiteral(".0500"));
  QVERIFY(wnd_->pEdit()->isVisible());
  QVERIFY(wnd_->pText()->isVisible());
  QVERIFY(wnd_->TailText()->isVisible());
  // Calculating must leave the focus in the value field so that the user can type the next value
  // at once.
  QCOMPARE(QApplication::focusWidget(), wnd_->zEdit());
  QCOMPARE(shown_->beeps(), 0);
  // Looks at the drawn pixels, since the palette alone does not prove what reaches the screen. The
  // text colour (200, 0, 0) meets the three limits, while white fails on green and blue and black
  // fails on red. Both loops stop at the first match.
  const QImage shot = wnd_->pEdit()->grab().toImage();
  bool red = false;
  for (int x = 0; x < shot.width() && !red; ++x) {
    for (int y = 0; y < shot.height() && !red; ++y) {
      const QColor c = shot.pixelColor(x, y);
      red = c.red() > 150 && c.green() < 100 && c.blue() < 100;
    }
  }
  QVERIFY2(red, "the result is written in red");

  // The value grows from "2.228" to "2.2283", six characters and so within the limit of seven. At
  // the limit the text would not change and the result would stay.
  QTest::keyClick(wnd_->zEdit(), Qt::Key_3);
  QVERIFY(!wnd_->pEdit()->isVisible());
  QVERIFY(!wnd_->pText()->isVisible());
  QVERIFY(!wnd_->TailText()->isVisible());

  // Enter on the keypad calculates as well.
  QTest::keyClick(wnd_->zEdit(), Qt::Key_Backspace);
  // The keypad's Enter has its own key code in Qt, distinct from Return, so it needs its own
  // check.
  QTest::keyClick(wnd_->zEdit(), Qt::Key_Enter, Qt::KeypadModifier);
  QVERIFY(wnd_->pEdit()->isVisible());
  QCOMPARE(shown_->beeps(), 0);
}

void MainWndTest::messages_data() {
  // An empty radio name means that no test is chosen, and an empty text leaves its field
  // untouched.
  QTest::addColumn<QString>("radio");
  QTest::addColumn<QString>("df1");
  QTest::addColumn<QString>("df2");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("message");
  const auto text = [](std::string_view message) { return QString::fromUtf8(message); };

  QTest::newRow("none") << "" << "" << "" << "" << text(expected::kNoTest);
  QTest::newRow("Z empty") << "ZBtn" << "" << "" << "" << text(expected::kEnterZ);
  QTest::newRow("Z 9.5") << "ZBtn" << "" << "" << "9.5" << text(expected::kZRange);
  // The value is empty here too, but the message is about the degrees of freedom: they are checked
  // before the value.
  QTest::newRow("t no df") << "TBtn" << "" << "" << "" << text(expected::kDfRange);
  QTest::newRow("t empty") << "TBtn" << "5" << "" << "" << text(expected::kEnterT);
  QTest::newRow("t -1") << "TBtn" << "5" << "" << "-1" << text(expected::kTRange);
  QTest::newRow("F no df") << "FBtn" << "" << "" << "" << text(expected::kNumeratorRange);
  // The numerator is valid, so the check gets as far as the denominator. Each F row fills in one
  // more field to reach the next message.
  QTest::newRow("F no df2") << "FBtn" << "3" << "" << "" << text(expected::kDenominatorRange);
  QTest::newRow("F empty") << "FBtn" << "3" << "4" << "" << text(expected::kEnterF);
  QTest::newRow("F 0.5") << "FBtn" << "3" << "4" << "0.5" << text(expected::kFRange);
  QTest::newRow("Chi empty") << "XBtn" << "3" << "" << "" << text(expected::kEnterChi);
  // The value has five characters, so it fits the field whole and is refused for its size, not cut
  // to something smaller.
  QTest::newRow("Chi 10000") << "XBtn" << "3" << "" << "10000" << text(expected::kChiRange);
}

// Each check's message, read off the live modal box.
void MainWndTest::messages() {
  QFETCH(QString, radio);
  QFETCH(QString, df1);
  QFETCH(QString, df2);
  QFETCH(QString, value);
  QFETCH(QString, message);

  if (!radio.isEmpty()) choose(wnd_->findChild<QRadioButton*>(radio));
  // keyClicks() sends nothing for an empty string, so the fields that the chosen test keeps hidden
  // receive no keys.
  QTest::keyClicks(wnd_->df1Edit(), df1);
  QTest::keyClicks(wnd_->df2Edit(), df2);
  QTest::keyClicks(wnd_->zEdit(), value);
  // Has to be set before the click, because the recorded text would otherwise fail the test in
  // cleanup().
  expectMessages_ = true;
  // The handler opens a modal box inside this call, which returns once the watchdog has answered
  // the box. The checks below therefore read recorded values, not an open box.
  QTest::mouseClick(wnd_->CalcBtn(), Qt::LeftButton);
  QCOMPARE(boxes_->texts(), QStringList{message});
  QCOMPARE(boxes_->titles(), QStringList{"Sumora"});
  QCOMPARE(boxes_->buttonCount(), 1);
  // A screen reader that reads only the focused button still hears why.
  QCOMPARE(boxes_->buttonDescriptions(), QStringList{message});
  QVERIFY(!wnd_->pEdit()->isVisible());
  QCOMPARE(shown_->beeps(), 0);
}

void MainWndTest::messageBoxClosesWithEscape() {
  expectMessages_ = true;
  // Replaces the watchdog from init() with one that answers with Escape. The new one is built
  // before the old one is destroyed, so the two exist together for a moment.
  boxes_ = std::make_unique<ModalWatchdog>(Qt::Key_Escape);
  // With no test chosen, Return on the window itself is the shortest way to a message.
  QTest::keyClick(wnd_, Qt::Key_Return);
  QCOMPARE(boxes_->texts().size(), 1);
}

void MainWndTest::refusedKeyBeepsAndChangesNothing_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("key");
  QTest::newRow("df1Edit letter") << "df1Edit" << "a";
  // The filters differ by field: a point is refused here but accepted in zEdit, where other
  // characters have to serve as the refused ones.
  QTest::newRow("df1Edit point") << "df1Edit" << ".";
  QTest::newRow("df2Edit minus") << "df2Edit" << "-";
  QTest::newRow("zEdit comma") << "zEdit" << ",";
  QTest::newRow("zEdit plus") << "zEdit" << "+";
  QTest::newRow("zEdit blank") << "zEdit" << " ";
  QTest::newRow("zEdit colon") << "zEdit" << ":";
  // The result field filters letters too, although it is read-only and could not take them anyway.
  QTest::newRow("pEdit letter") << "pEdit" << "x";
}

void MainWndTest::refusedKeyBeepsAndChangesNothing() {
  QFETCH(QString, field);
  QFETCH(QString, key);
  // F shows every input field, so one setup serves the rows for all of them.
  choose(wnd_->FBtn());
  QTest::keyClicks(wnd_->df1Edit(), "10");
  QTest::keyClicks(wnd_->df2Edit(), "10");
  QTest::keyClicks(wnd_->zEdit(), "2.978");
  QTest::mouseClick(wnd_->CalcBtn(), Qt::LeftButton);
  // Without a result on screen, the last check of this test would prove nothing.
  QVERIFY(wnd_->pEdit()->isVisible());

  auto* edit = wnd_->findChild<QLineEdit*>(field);
  const QString before = edit->text();
  QTest::keyClicks(edit, key);
  // Exactly one beep for one key: none would leave the user without a sign, and two would mean
  // that the key was handled twice.
  QCOMPARE(shown_->beeps(), 1);
  QCOMPARE(edit->text(), before);
  QVERIFY2(wnd_->pEdit()->isVisible(), "a refused key leaves the result");
}

// Every key that would insert text meets the filter, whatever modifiers are
// held: Alt and Meta (Option) characters, AltGr (Ctrl+Alt on Windows, the
// group switch on X11). Ctrl and Ctrl+Shift alone are shortcuts and insert
// nothing.
void MainWndTest::keysWithModifiers_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("text");
  // Flags travel through the rows as plain int and are turned back into Qt types when the event is
  // sent.
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<bool>("inserted");

  const int alt = Qt::AltModifier;
  const int altGr = Qt::GroupSwitchModifier;
  const int ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
  const int meta = Qt::MetaModifier;
  const int shift = Qt::ShiftModifier;
  const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  for (const char* field : {"df1Edit", "zEdit"}) {
    // The field is part of the row's name, which keeps the names of the two rounds apart.
    // Returning the reference lets the values be streamed in as with a plain newRow().
    const auto row = [&](const char* what) -> QTestData& { return QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(field, what))); };
    row("Alt+A") << field << int(Qt::Key_A) << "a" << alt << false;
    row("AltGr @") << field << int(Qt::Key_Q) << "@" << altGr << false;
    row("Ctrl+Alt @") << field << int(Qt::Key_Q) << "@" << ctrlAlt << false;
    row("AltGr euro") << field << int(Qt::Key_E) << "\u20ac" << altGr << false;
    row("Option infinity") << field << int(Qt::Key_5) << "\u221e" << alt << false;
    row("Meta+A") << field << int(Qt::Key_A) << "a" << meta << false;
    row("Shift A") << field << int(Qt::Key_A) << "A" << shift << false;
    // A held modifier does not make a key refused by itself: "5" is allowed in both fields and
    // goes in, while "a" with the same modifier does not.
    row("Alt+5") << field << int(Qt::Key_5) << "5" << alt << true;
    row("AltGr 5") << field << int(Qt::Key_5) << "5" << altGr << true;
    row("Ctrl+Alt 5") << field << int(Qt::Key_5) << "5" << ctrlAlt << true;
    row("Meta+5") << field << int(Qt::Key_5) << "5" << meta << true;
    row("Ctrl+Shift+A") << field << int(Qt::Key_A) << "A" << ctrlShift << false;
  }
  // The same key gives opposite answers in the two fields, so the filter must go by the field and
  // the text, not by the modifier.
  QTest::newRow("df1Edit Alt minus") << "df1Edit" << int(Qt::Key_Minus) << "-" << alt << false;
  QTest::newRow("zEdit Alt minus") << "zEdit" << int(Qt::Key_Minus) << "-" << alt << true;
  QTest::newRow("zEdit AltGr point") << "zEdit" << int(Qt::Key_Period) << "." << altGr << true;
}

void MainWndTest::keysWithModifiers() {
  QFETCH(QString, field);
  QFETCH(int, key);
  QFETCH(QString, text);
  QFETCH(int, modifiers);
  QFETCH(bool, inserted);
  choose(wnd_->TBtn());
  auto* edit = wnd_->findChild<QLineEdit*>(field);
  QTest::keyClicks(edit, "1");
  // sendKeyEvent() takes the text separately from the key, which is needed where they differ, such
  // as the Q key producing "@".
  QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
  // The whole set of modifiers is compared, so Ctrl+Alt does not count as a shortcut and its
  // refused characters must beep.
  const bool shortcut = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
  // The leading "1" shows that a refused key neither adds anything nor disturbs what is there.
  QCOMPARE(edit->text(), inserted ? "1" + text : QStringLiteral("1"));
  // Three outcomes: an inserted character is silent, a shortcut is silent without inserting, and a
  // refused character beeps once.
  QCOMPARE(shown_->beeps(), inserted || shortcut ? 0 : 1);
}

// Text an input method commits is typed, not pasted: each character meets
// the filter, a refused one beeps once and stays out.
void MainWndTest::inputMethodCommits_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("commit");
  QTest::addColumn<QString>("inserted");
  QTest::addColumn<int>("beeps");
  for (const char* field : {"df1Edit", "zEdit"}) {
    const auto row = [&](const char* what) -> QTestData& { return QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(field, what))); };
    row("e acute") << field << "\u00e9" << "" << 1;
    // Digits outside ASCII are refused like letters, one beep for each of the two characters.
    row("full-width digits") << field << "\uff11\uff12" << "" << 2;
    row("digits") << field << "12" << "12" << 0;
    // A refused character in the middle does not discard the rest: "1" and "2" go in around it and
    // only one beep sounds.
    row("mixed") << field << "1\u00e92" << "12" << 1;
  }
  QTest::newRow("zEdit minus point") << "zEdit" << "-.5" << "-.5" << 0;
  // Minus and point are each refused here, leaving "5" and two beeps, while zEdit takes the same
  // commit whole.
  QTest::newRow("df1Edit minus point") << "df1Edit" << "-.5" << "5" << 2;
}

void MainWndTest::inputMethodCommits() {
  QFETCH(QString, field);
  QFETCH(QString, commit);
  QFETCH(QString, inserted);
  QFETCH(int, beeps);
  choose(wnd_->TBtn());
  auto* edit = wnd_->findChild<QLineEdit*>(field);
  edit->setFocus();
  // Text still being composed comes first, as with a dead key. It must neither beep nor remain in
  // the field once the commit arrives.
  QInputMethodEvent composing(QStringLiteral("\u00b4"), {});
  QApplication::sendEvent(edit, &composing);
  QInputMethodEvent committed;
  committed.setCommitString(commit);
  QApplication::sendEvent(edit, &committed);
  QCOMPARE(edit->text(), inserted);
  QCOMPARE(shown_->beeps(), beeps);
}

void MainWndTest::lengthLimits() {
  choose(wnd_->FBtn());
  // The fifth digit passes the filter and is dropped by the length limit, which makes no sound.
  QTest::keyClicks(wnd_->df1Edit(), "12345");
  QTest::keyClicks(wnd_->df2Edit(), "98765");
  // All nine characters are allowed ones, so the limit alone cuts the text to seven. The filter
  // judges single characters, not whether the whole makes a number.
  QTest::keyClicks(wnd_->zEdit(), "1.2.3-/99");
  QCOMPARE(wnd_->df1Edit()->text(), QStringLiteral("1234"));
  QCOMPARE(wnd_->df2Edit()->text(), QStringLiteral("9876"));
  QCOMPARE(wnd_->zEdit()->text(), QStringLiteral("1.2.3-/"));
  QCOMPARE(shown_->beeps(), 0);
}

void MainWndTest::readOnlyResult() {
  calculateZ(*wnd_);
  // A digit passes the filter and is then ignored by the read-only field, so it stays silent,
  // whereas the letter below is refused with a beep.
  QTest::keyClicks(wnd_->pEdit(), "5");
  QTest::keyClick(wnd_->pEdit(), Qt::Key_Backspace);
  QCOMPARE(wnd_->pEdit()->text(), QStringLiteral(".0500"));
  QCOMPARE(shown_->beeps(), 0);
  QTest::keyClicks(wnd_->pEdit(), "q");
  QCOMPARE(shown_->beeps(), 1);
}

// Shortcuts and editing keys keep their effect and never beep. Under X11,
// Ctrl+C arrives with text "\x03"; under Qt Test with "c".
void MainWndTest::clipboardShortcutsPassUnfiltered_data() {
  QTest::addColumn<bool>("controlCharacterText");
  QTest::newRow("letter text") << false;
  QTest::newRow("control character text") << true;
}

void MainWndTest::clipboardShortcutsPassUnfiltered() {
  QFETCH(bool, controlCharacterText);
  // The events are built by hand because QTest::keyClick() would choose the text itself, and the
  // text is what the two rows vary.
  auto press = [&](QWidget* target, Qt::Key key, char letter) {
    // Maps a letter to its control character by its place in the alphabet: for 'c', 'c' - 'a' + 1
    // is 3, the "\x03" that X11 sends.
    const QString text = controlCharacterText ? QString(QChar(letter - 'a' + 1)) : QString(QChar(letter));
    QKeyEvent down(QEvent::KeyPress, key, Qt::ControlModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::ControlModifier, text);
    QApplication::sendEvent(target, &up);
  };
  choose(wnd_->TBtn());
  QTest::keyClicks(wnd_->df1Edit(), "12");
  // Ctrl+A selects the whole text first, since Ctrl+C copies only a selection.
  press(wnd_->df1Edit(), Qt::Key_A, 'a');
  press(wnd_->df1Edit(), Qt::Key_C, 'c');
  QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("12"));
  press(wnd_->zEdit(), Qt::Key_V, 'v');
  // The paste arrives in another field, which shows that both copying and pasting took effect and
  // were not merely silent.
  QCOMPARE(wnd_->zEdit()->text(), QStringLiteral("12"));
  // Editing and navigation keys.
  for (Qt::Key key : {Qt::Key_Left, Qt::Key_Home, Qt::Key_End, Qt::Key_Delete, Qt::Key_Escape}) {
    QTest::keyClick(wnd_->zEdit(), key);
  }
  QTest::keyClick(wnd_->zEdit(), Qt::Key_Left, Qt::ShiftModifier);
  press(wnd_->zEdit(), Qt::Key_Z, 'z');
  QCOMPARE(shown_->beeps(), 0);
}

void MainWndTest::pasteStillWithdrawsTheResult() {
  calculateZ(*wnd_);
  QVERIFY(wnd_->pEdit()->isVisible());

  // The leading blank would be refused with a beep if typed, so its presence after the paste
  // proves that no filter ran.
  QApplication::clipboard()->setText(QStringLiteral(" 2.5758299"));
  // The paste replaces the selection, so the old value does not use up part of the seven
  // characters.
  wnd_->zEdit()->selectAll();
  QTest::keyClick(wnd_->zEdit(), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(wnd_->zEdit()->text(), QStringLiteral(" 2.5758"));  // cut at seven characters
  QVERIFY(!wnd_->pEdit()->isVisible());
  QTest::keyClick(wnd_->zEdit(), Qt::Key_Return);
  // The value is accepted with its leading blank, and the shortened 2.5758 still gives .0100.
  QCOMPARE(wnd_->pEdit()->text(), QStringLiteral(".0100"));
  QCOMPARE(shown_->beeps(), 0);
}

void MainWndTest::chooseFAfterZResult() {
  calculateZ(*wnd_);
  // Makes sure the tail label is showing first, so that the later check sees it disappear.
  QVERIFY(wnd_->TailText()->isVisible());
  choose(wnd_->FBtn());
  QVERIFY(!wnd_->pText()->isVisible());
  QVERIFY(!wnd_->pEdit()->isVisible());
  QVERIFY(!wnd_->TailText()->isVisible());
  // Hiding is not enough: the old answer must be gone from the field as well.
  QVERIFY(wnd_->pEdit()->text().isEmpty());
  QVERIFY(wnd_->Ntext()->isVisible() && wnd_->Dtext()->isVisible() && wnd_->df2Edit()->isVisible());
}

void MainWndTest::clearButton() {
  choose(wnd_->TBtn());
  QTest::keyClicks(wnd_->df1Edit(), "10");
  QTest::keyClicks(wnd_->zEdit(), "2.228");
  QTest::keyClick(wnd_->zEdit(), Qt::Key_Return);
  QTest::mouseClick(wnd_->ClearBtn(), Qt::LeftButton);

  // Clear undoes the choice of test too, not only the values, so the window is back to having none
  // selected.
  QCOMPARE(wnd_->btn(), calculator::TestStatistic::None);
  for (QRadioButton* radio : {wnd_->ZBtn(), wnd_->TBtn(), wnd_->FBtn(), wnd_->XBtn()}) QVERIFY(!radio->isChecked());
  // The fields are hidden by their own flags while their box stays shown, which isHidden() can
  // tell apart.
  QVERIFY(wnd_->zEdit()->isHidden() && wnd_->df1Edit()->isHidden() && wnd_->pEdit()->isHidden());
  QVERIFY(!wnd_->dfBox()->isHidden());
  // Clear hides this field without emptying it. The text goes only when a test is chosen again, as
  // the end of this test shows.
  QCOMPARE(wnd_->df1Edit()->text(), QStringLiteral("10"));
  // The radio buttons can be chosen again after Clear.
  choose(wnd_->TBtn());
  QVERIFY(wnd_->TBtn()->isChecked());
  QVERIFY(wnd_->df1Edit()->text().isEmpty());
}

void MainWndTest::returnOnFocusedRadioButtonCalculates() {
  choose(wnd_->ZBtn());
  // A negative Z is valid and gives the same p as 1.96, because the result counts both tails.
  QTest::keyClicks(wnd_->zEdit(), "-1.96");
  // Choosing Z moved the focus to the value field, so it is put back on the button to test Return
  // there.
  wnd_->ZBtn()->setFocus();
  QTest::keyClick(wnd_->ZBtn(), Qt::Key_Return);
  QCOMPARE(wnd_->pEdit()->text(), QStringLiteral(".0500"));
}

// However a radio button gets selected, the test's selection runs and the
// check mark agrees with the selected test. An accessibility tool's Toggle
// calls toggle(), which emits no clicked signal.
void MainWndTest::everyRouteSelectsTheTest_data() {
  QTest::addColumn<QString>("route");
  for (const char* route : {"mouse", "Space", "arrow key", "click()", "toggle()", "accessible Toggle",
                            "accessible Press"}) {
    QTest::newRow(route) << route;
  }
}

void MainWndTest::everyRouteSelectsTheTest() {
  QFETCH(QString, route);
  // Starts from another test with all three fields filled, so that the switch, the emptying and
  // the hiding of the second field can all be seen.
  choose(wnd_->FBtn());
  QTest::keyClicks(wnd_->df1Edit(), "7");
  QTest::keyClicks(wnd_->df2Edit(), "8");
  QTest::keyClicks(wnd_->zEdit(), "2");

  QRadioButton* t = wnd_->TBtn();
  // The interface is asked for by widget, so no assistive tool needs to be running.
  QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(t)->actionInterface();
  if (route == QLatin1String("mouse")) {
    choose(t);
  } else if (route == QLatin1String("Space")) {
    t->setFocus();
    QTest::keyClick(t, Qt::Key_Space);
  } else if (route == QLatin1String("arrow key")) {
    wnd_->FBtn()->setFocus();
    // Up from F reaches t, as t is the button directly above it.
    QTest::keyClick(wnd_->FBtn(), Qt::Key_Up);
  } else if (route == QLatin1String("click()")) {
    t->click();
  } else if (route == QLatin1String("toggle()")) {
    t->toggle();
  } else if (route == QLatin1String("accessible Toggle")) {
    // Checks that the action is offered at all, since a tool can only use what the button lists.
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
  } else {
    actions->doAction(QAccessibleActionInterface::pressAction());
  }
  // Keeps processing events until the value matches or time runs out, because a route may take
  // effect only through the event loop.
  QTRY_COMPARE(wnd_->btn(), calculator::TestStatistic::T);
  // Both marks are checked because a route could select the test and leave the old button checked.
  QVERIFY(t->isChecked() && !wnd_->FBtn()->isChecked());
  QVERIFY(wnd_->df1Edit()->text().isEmpty() && wnd_->df2Edit()->text().isEmpty() && wnd_->zEdit()->text().isEmpty());
  QVERIFY(wnd_->df1Edit()->isVisible() && !wnd_->df2Edit()->isVisible() && !wnd_->Ntext()->isVisible());
  // Every route, arrow keys included, leaves the focus in the first field,
  // so that typing goes on there.
  QCOMPARE(QApplication::focusWidget(), wnd_->df1Edit());
  QTest::keyClicks(QApplication::focusWidget(), "5");
  QCOMPARE(wnd_->df1Edit()->text(), QStringLiteral("5"));

  // The selected button clicked again runs its selection again.
  QTest::keyClicks(wnd_->df1Edit(), "12");
  // The field holds "512" by now. A click on a button that is already checked changes no check
  // state, so the selection must run on the click itself.
  choose(t);
  QVERIFY(wnd_->df1Edit()->text().isEmpty());
  QCOMPARE(wnd_->btn(), calculator::TestStatistic::T);
  QCOMPARE(shown_->beeps(), 0);
}

// What a screen reader is told: after Calculate the answer is announced
// with its meaning by a notification that starts showing (Orca reads it; the
// end-to-end run listens), and the result field reads as "p" with
// "two-tailed" for Z and t. Once the result is hidden nothing of it is left
// to be read.
void MainWndTest::resultIsAnnouncedForScreenReaders() {
  auto* announcement = wnd_->findChild<QWidget*>(QStringLiteral("Announcement"));
  QVERIFY(announcement != nullptr);
  QCOMPARE(QAccessible::queryAccessibleInterface(announcement)->role(), QAccessible::Notification);
  // The widget exists only for assistive tools: it takes no focus and has no area on screen.
  QVERIFY(announcement->focusPolicy() == Qt::NoFocus && announcement->size().isEmpty());
  int shown = 0;
  // Counts Show events and returns false so that the widget still handles each of them. It holds a
  // reference to the counter variable, which must therefore be declared first.
  struct ShowCounter : QObject {
    int& count;
    ShowCounter(int& c) : count(c) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Show) ++count;
      return false;
    }
  } counter(shown);
  // Installed before the first calculation, so the count starts at zero and includes the first
  // announcement.
  announcement->installEventFilter(&counter);

  calculateZ(*wnd_);
  QCOMPARE(QApplication::focusWidget(), wnd_->zEdit());
  QVERIFY(announcement->isVisible());
  QCOMPARE(announcement->accessibleName(), QStringLiteral("p .0500, two-tailed"));
  QCOMPARE(wnd_->pEdit()->accessibleName(), QStringLiteral("p"));
  QCOMPARE(wnd_->pEdit()->accessibleDescription(), QStringLiteral("two-tailed"));
  // The same answer again is announced again.
  QTest::keyClick(wnd_->zEdit(), Qt::Key_Return);
  // Qt sends no Show event to a widget that is already showing, so a count of 2 proves that the
  // notification was hidden and shown again for the repeated answer.
  QCOMPARE(shown, 2);

  // The shorter value no longer matches the answer, so the announcement and the description have
  // to go with the result.
  QTest::keyClick(wnd_->zEdit(), Qt::Key_Backspace);
  QVERIFY(wnd_->pEdit()->isHidden());
  QVERIFY(announcement->isHidden() && announcement->accessibleName().isEmpty());
  QVERIFY(wnd_->pEdit()->accessibleDescription().isEmpty());

  // Chi-square has no tail label.
  choose(wnd_->XBtn());
  QTest::keyClicks(wnd_->df1Edit(), "10");
  QTest::keyClicks(wnd_->zEdit(), "18.307");
  QTest::keyClick(wnd_->zEdit(), Qt::Key_Return);
  // Without a tail label the text ends after the number, with no trailing comma.
  QCOMPARE(announcement->accessibleName(), QStringLiteral("p .0500"));
  QVERIFY(wnd_->pEdit()->accessibleDescription().isEmpty());

  // Clear, then a failed check: nothing to read but the message.
  QTest::mouseClick(wnd_->ClearBtn(), Qt::LeftButton);
  QVERIFY(announcement->isHidden());
  // The result has been withdrawn and no test is chosen, so the next Return opens a box that
  // cleanup() must tolerate.
  expectMessages_ = true;
  QTest::keyClick(wnd_, Qt::Key_Return);
  QCOMPARE(boxes_->texts().size(), 1);
  QVERIFY(announcement->isHidden());
  // Two announcements for Z and one for chi-square. Neither Clear nor the failed check may have
  // added one.
  QCOMPARE(shown, 3);
}

// The test class is declared in this source file, so the code that moc generates for it is
// included right below.
SUMORA_TEST_MAIN(MainWndTest)
#include "MainWndTest.moc"
