/*
 * Simulated clicks, keys and window-system closes drive real windows here, and each case reads the
 * outcome from the widgets, the shared menu bar and the clipboard. The start-up cases let the
 * splash timer run in real time, while the menu, Information and quit cases get their calculator
 * from calculatorAfterSplash(), which fires the timer's action by hand. Windows are reached
 * through the live() pointers, and cleanup() deletes them so that the next case starts with none.
 * The menu bar and the clipboard are not reset there, so a case sets the clipboard content it
 * depends on.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <QWindow>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

#include "tests/ui/SumoraTestMain.h"
#include "tests/ui/UserSteps.h"
#include "ui/Canvas.h"
#include "ui/FileTypes.h"
#include "ui/MainWnd.h"
#include "ui/Menu.h"
#include "ui/Qwindow.h"
#include "ui/SplashWnd.h"
#include "ui/Sumora.h"

// The application shell on the offscreen platform: start-up and the splash,
// About, the menu bar and its edit commands, the Information window and the
// ways to quit. Runs inside a real Sumora application object.
class ShellTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();

  void versionDataAndFileType();
  void startUpShowsTheSplashAloneForFourSeconds();
  // QtTest pairs a slot ending in _data with the slot of the same name and runs that one once per
  // row, with cleanup() after each row. Cases run in the order of declaration.
  void earlyDismissal_data();
  void earlyDismissal();
  void windowSystemCloseBeforeTheTimerCountsAsHide();
  void aboutShowsTheSplashUntilAClickOrKey();
  void recreatedSplashRunsItsOwnTimer();
  void menuBar_data();
  void menuBar();
  void menuOrderAndAboutEnabling();
  void editCommandsActOnTheFocusedField();
  void editClearNeverClearsTheForm();
  void noShortcutOrCommandChangesTheResult();
  void enabledStatesFollowWithoutOpeningAMenu();
  void informationWindow();
  void informationEditsAreDiscardedOnClose();
  void informationTextSurvivesEveryPaste();
  void quitPaths_data();
  void quitPaths();

 private:
  // The calculator as the splash timer leaves it, without the four seconds.
  MainWnd& calculatorAfterSplash() {
    // Leaves the splash hidden but alive, so a case may still use SplashWnd::live() afterwards.
    Sumora::OpenDefaultWindow();
    SplashWnd& splash = *SplashWnd::live();
    // The timer has to stop before its action is called by hand; otherwise it would fire again
    // four seconds later, in the middle of the case.
    splash.Timer1()->stop();
    splash.Timer1_Action();
    MainWnd& wnd = *MainWnd::live();
    // Only a warning, because QVERIFY returns without a value on failure and this function must
    // return a reference.
    if (!QTest::qWaitForWindowActive(&wnd)) qWarning("calculator window not active");
    return wnd;
  }
};

// QtTest calls this after a case whether it passed or failed. Deleting a null pointer does
// nothing, so it does not matter which windows a case opened. Checks such as MainWnd::live() ==
// nullptr before the timer depend on this.
void ShellTest::cleanup() {
  delete Qwindow::live();
  delete MainWnd::live();
  delete SplashWnd::live();
}

void ShellTest::versionDataAndFileType() {
  // The cast gives null unless the running application object really is a Sumora, so the check
  // that follows must come before any field is read.
  auto* app = qobject_cast<Sumora*>(QCoreApplication::instance());
  QVERIFY(app != nullptr);
  QCOMPARE(app->MajorVersion, SUMORA_EXPECTED_VERSION_MAJOR);
  QCOMPARE(app->MinorVersion, SUMORA_EXPECTED_VERSION_MINOR);
  QCOMPARE(app->BugVersion, 0);
  QCOMPARE(app->NonReleaseVersion, 0);
  QCOMPARE(app->StageCode, 3);
  QCOMPARE(app->ShortVersion, QStringLiteral(SUMORA_EXPECTED_VERSION));
  QCOMPARE(app->PackageInfo, QStringLiteral("Sumora"));
  QVERIFY(app->LongVersion.startsWith(QStringLiteral("Copyright")));
  QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Sumora"));
  QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral(SUMORA_EXPECTED_VERSION));
  QCOMPARE(app->MenuBar(), &Menu::shared());

  // The size is checked first because front() on an empty list is undefined; a failed QCOMPARE
  // leaves the function before reaching it.
  QCOMPARE(Sumora::FileTypesList().size(), 1);
  const FileType text = Sumora::FileTypesList().front();
  QCOMPARE(text.name, QStringLiteral("text"));
  QCOMPARE(text.macType, QStringLiteral("TEXT"));
  QCOMPARE(text.macCreator, QStringLiteral("R*ch"));
  QVERIFY(text.imported);
  QVERIFY(text.extensions.isEmpty() && text.mimeType.isEmpty() && text.conformsTo.isEmpty());
}

// The clock starts before the window opens, so the elapsed time can only be longer than the
// timer's own run, never shorter.
void ShellTest::startUpShowsTheSplashAloneForFourSeconds() {
  QElapsedTimer clock;
  clock.start();
  Sumora::OpenDefaultWindow();
  SplashWnd* splash = SplashWnd::live();
  QVERIFY(splash != nullptr && splash->isVisible());
  QCOMPARE(splash->size(), QSize(350, 200));
  // Exact here; the wall clock below can only bound it within scheduling.
  QCOMPARE(splash->Timer1()->interval(), 4000);

  // Ends 200 ms before the interval does, which is the room left for a slow machine before the two
  // checks below would fail.
  QTest::qWait(3800);
  QVERIFY(splash->isVisible());
  QVERIFY2(MainWnd::live() == nullptr, "no calculator window before the timer");

  // The condition is tested between rounds of event handling, so once it holds the timer's handler
  // has normally finished and the checks after it see the final state. Together with the wait
  // above, the calculator has about 4800 ms to appear.
  QTRY_VERIFY_WITH_TIMEOUT(MainWnd::live() != nullptr, 1000);
  // The bound is 10 ms under the interval, to allow for a timer that fires slightly early.
  QVERIFY(clock.elapsed() >= 3990);
  QVERIFY(!splash->isVisible());
  QVERIFY(MainWnd::live()->isVisible());
  QVERIFY(MainWnd::live()->zEdit()->text().isEmpty());
  QVERIFY(MainWnd::live()->pEdit()->text().isEmpty());
  QCOMPARE(SplashWnd::live(), splash);  // hidden, kept
}

void ShellTest::earlyDismissal_data() {
  // The column name and type must match the QFETCH in earlyDismissal(), or the test aborts.
  QTest::addColumn<bool>("byKey");
  QTest::newRow("mouse press") << false;
  QTest::newRow("key press") << true;
}

// A press hides the splash at once; the calculator still waits for 4000 ms.
void ShellTest::earlyDismissal() {
  QFETCH(bool, byKey);
  QElapsedTimer clock;
  clock.start();
  Sumora::OpenDefaultWindow();
  SplashWnd* splash = SplashWnd::live();
  QVERIFY(QTest::qWaitForWindowActive(splash));
  // With one second used up, about 3000 ms of the timer remain, so the 4000 ms limit further down
  // leaves about a second to spare.
  QTest::qWait(1000);
  if (byKey) {
    QTest::keyClick(splash, Qt::Key_Space);
  } else {
    QTest::mouseClick(splash->Canvas2(), Qt::LeftButton);  // on a picture: the whole surface counts
  }
  QVERIFY(!splash->isVisible());
  // Together with the elapsed time checked below, this shows that hiding the splash neither
  // triggers the timer's action early nor cancels it.
  QVERIFY(MainWnd::live() == nullptr);
  QTRY_VERIFY_WITH_TIMEOUT(MainWnd::live() != nullptr, 4000);
  QVERIFY(clock.elapsed() >= 3990);
  QVERIFY(!splash->isVisible());
}

// While the timer is pending, the splash refuses the close event, so close() returns false, yet
// the window hides. The object has to survive because its timer still has to open the calculator.
// Once the timer's action has run, close() is accepted, as recreatedSplashRunsItsOwnTimer()
// checks.
void ShellTest::windowSystemCloseBeforeTheTimerCountsAsHide() {
  Sumora::OpenDefaultWindow();
  SplashWnd* splash = SplashWnd::live();
  QVERIFY(QTest::qWaitForWindowExposed(splash));
  QVERIFY(!splash->close());
  QVERIFY(!splash->isVisible());
  QCOMPARE(SplashWnd::live(), splash);
  QTRY_VERIFY_WITH_TIMEOUT(MainWnd::live() != nullptr, 5000);
  QVERIFY(MainWnd::live()->isVisible());
}

// A result is computed first so that the end of the case can show that About leaves the
// calculator's choice, entries and result alone. 2.228 is the two-sided 5% point of t with 10
// degrees of freedom, hence .0500.
void ShellTest::aboutShowsTheSplashUntilAClickOrKey() {
  MainWnd& wnd = calculatorAfterSplash();
  SplashWnd* splash = SplashWnd::live();
  choose(wnd.TBtn());
  QTest::keyClicks(wnd.df1Edit(), "10");
  QTest::keyClicks(wnd.zEdit(), "2.228");
  QTest::keyClick(wnd.zEdit(), Qt::Key_Return);

  Menu::shared().refreshEnabledStates();  // as opening the Edit menu does
  // trigger() does nothing on a disabled action, so About must have been enabled by the refresh
  // before it.
  wnd.About()->trigger();
  QCOMPARE(SplashWnd::live(), splash);
  QVERIFY(splash->isVisible());
  // Above the calculator for the window system: a click there cannot bury it.
  QCOMPARE(splash->windowHandle()->transientParent(), wnd.windowHandle());
  QTest::qWait(600);
  QVERIFY2(splash->isVisible(), "stays until a click or key");
  // Called directly rather than through the menu entry, so the entry's enabled state plays no part
  // in this second request.
  wnd._About_Action();  // already visible: stays, brought to the front
  QVERIFY(splash->isVisible());
  QVERIFY(QTest::qWaitForWindowActive(splash));
  QTest::keyClick(splash, Qt::Key_A);
  QVERIFY(!splash->isVisible());

  QCOMPARE(wnd.btn(), calculator::TestStatistic::T);
  QCOMPARE(wnd.df1Edit()->text(), QStringLiteral("10"));
  QCOMPARE(wnd.pEdit()->text(), QStringLiteral(".0500"));
  QVERIFY(wnd.pEdit()->isVisible());
}

// Covers About when no splash object is left: a new one is made, starts its own timer and hides
// when that ends. The timer's action must then find the calculator already there and not make
// another, which the last comparison checks by address.
void ShellTest::recreatedSplashRunsItsOwnTimer() {
  MainWnd& wnd = calculatorAfterSplash();
  SplashWnd* first = SplashWnd::live();
  QVERIFY(first->close());  // after its timer: a real close
  // The wait lets the event loop run, as the closed window need not be gone the moment close()
  // returns.
  QTRY_VERIFY(SplashWnd::live() == nullptr);

  wnd._About_Action();
  SplashWnd* second = SplashWnd::live();
  QVERIFY(second != nullptr && second->isVisible());
  QVERIFY(second->Timer1()->isActive());
  QCOMPARE(second->windowHandle()->transientParent(), wnd.windowHandle());
  QTRY_VERIFY_WITH_TIMEOUT(!second->isVisible(), 5000);
  QTRY_VERIFY(wnd.isActiveWindow());
  QCOMPARE(MainWnd::live(), &wnd);
}

// The row's name is also the object name by which menuBar() looks the entry up, so it cannot be
// reworded freely. The last column is the enabled state expected while no text field has the
// focus, which leaves only Quit enabled.
void ShellTest::menuBar_data() {
  QTest::addColumn<QString>("menu");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("shortcut");
  QTest::addColumn<bool>("shown");
  QTest::addColumn<bool>("enabledByItself");

  QTest::newRow("FileQuit") << "UntitledMenu2" << "Quit" << "Ctrl+Q" << true << true;
  QTest::newRow("UntitledMenu6") << "UntitledMenu2" << "" << "" << false << false;
  QTest::newRow("EditUndo") << "UntitledMenu0" << "Undo" << "Ctrl+Z" << true << false;
  QTest::newRow("UntitledMenu1") << "UntitledMenu0" << "" << "" << true << false;
  QTest::newRow("EditCut") << "UntitledMenu0" << "Cut" << "Ctrl+X" << true << false;
  QTest::newRow("EditCopy") << "UntitledMenu0" << "Copy" << "Ctrl+C" << true << false;
  QTest::newRow("EditPaste") << "UntitledMenu0" << "Paste" << "Ctrl+V" << true << false;
  QTest::newRow("EditClear") << "UntitledMenu0" << "Clear" << "" << true << false;
  QTest::newRow("UntitledMenu5") << "UntitledMenu0" << "" << "" << false << false;
  // The final false is not compared: About depends on the active window instead of the focus, and
  // menuBar() skips it.
  QTest::newRow("About") << "UntitledMenu0" << "About Sumora" << "" << true << false;
  QTest::newRow("UntitledMenu4") << "UntitledMenu0" << "" << "" << false << false;
}

void ShellTest::menuBar() {
  QFETCH(QString, menu);
  QFETCH(QString, caption);
  QFETCH(QString, shortcut);
  QFETCH(bool, shown);
  QFETCH(bool, enabledByItself);

  MainWnd& wnd = calculatorAfterSplash();
  QCOMPARE(wnd.menuBar(), static_cast<QMenuBar*>(&Menu::shared()));
  // The lookup uses the current row's name; a name the menu does not know must fail at the null
  // check before the entry is used.
  QAction* entry = Menu::shared().entry(QString::fromLatin1(QTest::currentDataTag()));
  QVERIFY(entry != nullptr);
  QVERIFY(Menu::shared().topLevelMenu(menu)->actions().contains(entry));
  QCOMPARE(entry->text(), caption);
  QCOMPARE(entry->shortcut(), QKeySequence(shortcut));
  QCOMPARE(entry->isVisible(), shown);
  // The focus has to move before the refresh, since the edit commands take their state from the
  // focused field.
  wnd.ZBtn()->setFocus();  // nothing an edit command could act on
  Menu::shared().refreshEnabledStates();
  if (entry->objectName() != QLatin1String("About")) QCOMPARE(entry->isEnabled(), enabledByItself);
}

// Top level: the empty Apple menu, File, Edit and the empty last menu, only
// File and Edit shown; Edit reads Undo, -, Cut, Copy, Paste, Clear, About.
void ShellTest::menuOrderAndAboutEnabling() {
  // The first pass lists hidden menus too and goes by object name, because the empty menus have no
  // caption to tell them apart. The second keeps the visible ones and compares what the user
  // reads.
  QStringList topLevel;
  for (QAction* action : Menu::shared().actions()) topLevel << action->objectName();
  QCOMPARE(topLevel, (QStringList{"Apple", "UntitledMenu2", "UntitledMenu0", "UntitledMenu3"}));
  QStringList shown;
  for (QAction* action : Menu::shared().actions()) {
    if (action->isVisible()) shown << action->text();
  }
  QCOMPARE(shown, (QStringList{"File", "Edit"}));
  QStringList edit;
  for (QAction* action : Menu::shared().topLevelMenu("UntitledMenu0")->actions()) {
    if (action->isVisible()) edit << (action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  QCOMPARE(edit, (QStringList{"Undo", "-", "Cut", "Copy", "Paste", "Clear", "About Sumora"}));

  MainWnd& wnd = calculatorAfterSplash();
  Menu::shared().refreshEnabledStates();
  QVERIFY(wnd.About()->isEnabled());

  QTest::mouseClick(wnd.Canvas2(), Qt::LeftButton);
  // The refresh must wait until the Information window is active, as About is enabled according to
  // the active window.
  QVERIFY(QTest::qWaitForWindowActive(Qwindow::live()));
  Menu::shared().refreshEnabledStates();
  QVERIFY2(!wnd.About()->isEnabled(), "About belongs to the calculator window");
}

// Follows the commands from the read-only result to the editable statistic, with 1.96 and its
// result .0500 as the starting values. States are refreshed by hand before they are read, the way
// opening the menu would do it.
void ShellTest::editCommandsActOnTheFocusedField() {
  MainWnd& wnd = calculatorAfterSplash();
  Menu& menu = Menu::shared();
  calculateZ(wnd);
  QVERIFY(wnd.pEdit()->isVisible());

  // The read-only result: Copy with a selection, nothing that would edit.
  wnd.pEdit()->setFocus();
  wnd.pEdit()->selectAll();
  menu.refreshEnabledStates();
  QVERIFY(wnd.EditCopy()->isEnabled());
  QVERIFY(!wnd.EditCut()->isEnabled() && !wnd.EditPaste()->isEnabled() && !wnd.EditClear()->isEnabled());
  QVERIFY(!wnd.EditUndo()->isEnabled());
  wnd.EditCopy()->trigger();
  QCOMPARE(QApplication::clipboard()->text(), QStringLiteral(".0500"));

  // The statistic: cut, undo, paste; a paste withdraws the result.
  wnd.zEdit()->setFocus();
  wnd.zEdit()->selectAll();
  menu.refreshEnabledStates();
  QVERIFY(wnd.EditCut()->isEnabled() && wnd.EditCopy()->isEnabled() && wnd.EditClear()->isEnabled());
  QVERIFY(wnd.EditPaste()->isEnabled());
  // Cut empties the field, which also hides the result, and leaves nothing selected. That is why
  // Copy is expected to be disabled and Undo enabled after the next refresh.
  wnd.EditCut()->trigger();
  QVERIFY(wnd.zEdit()->text().isEmpty());
  QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1.96"));
  QVERIFY(!wnd.pEdit()->isVisible());
  menu.refreshEnabledStates();
  QVERIFY(wnd.EditUndo()->isEnabled());
  QVERIFY(!wnd.EditCopy()->isEnabled());
  wnd.EditUndo()->trigger();
  QCOMPARE(wnd.zEdit()->text(), QStringLiteral("1.96"));
  // Return computes the result again, so that the paste below has a visible one to withdraw.
  QTest::keyClick(wnd.zEdit(), Qt::Key_Return);
  QVERIFY(wnd.pEdit()->isVisible());
  QApplication::clipboard()->setText(QStringLiteral("-2.576"));
  wnd.zEdit()->selectAll();
  // No refresh comes before this trigger, so Paste must already be enabled; on a disabled action
  // nothing would happen and the next comparison would fail.
  wnd.EditPaste()->trigger();
  QCOMPARE(wnd.zEdit()->text(), QStringLiteral("-2.576"));
  QVERIFY2(!wnd.pEdit()->isVisible(), "a menu paste withdraws the result like any edit");

  QApplication::clipboard()->clear();
  menu.refreshEnabledStates();
  QVERIFY(!wnd.EditPaste()->isEnabled());
}

void ShellTest::editClearNeverClearsTheForm() {
  MainWnd& wnd = calculatorAfterSplash();
  choose(wnd.TBtn());
  QTest::keyClicks(wnd.df1Edit(), "123");
  QTest::keyClicks(wnd.zEdit(), "2.5");
  wnd.df1Edit()->setFocus();
  // Selects one character from position 1, the 2 in 123, so clearing the selection leaves 13. The
  // other field and the chosen test must stay as they are.
  wnd.df1Edit()->setSelection(1, 1);
  Menu::shared().refreshEnabledStates();
  wnd.EditClear()->trigger();
  QCOMPARE(wnd.df1Edit()->text(), QStringLiteral("13"));
  QCOMPARE(wnd.zEdit()->text(), QStringLiteral("2.5"));
  QCOMPARE(wnd.btn(), calculator::TestStatistic::T);
  QVERIFY(wnd.TBtn()->isChecked());
}

// Reproduces what real keys did: the Edit menu opened and closed with the
// statistic focused left Paste and Cut enabled, and they then acted on the
// read-only result.
void ShellTest::noShortcutOrCommandChangesTheResult() {
  MainWnd& wnd = calculatorAfterSplash();
  calculateZ(wnd);
  QCOMPARE(wnd.pEdit()->text(), QStringLiteral(".0500"));
  // The clipboard text differs from .0500, so a paste that got through would show.
  QApplication::clipboard()->setText(QStringLiteral("1.96"));
  wnd.zEdit()->selectAll();
  QMenu* edit = wnd.UntitledMenu0();
  // popup() returns at once, whereas exec() would hold the test until the menu closed. Opening it
  // with the statistic focused and fully selected brings about the enabled states that must not
  // carry over to the result.
  edit->popup(wnd.mapToGlobal(QPoint(0, 0)));
  QVERIFY(QTest::qWaitForWindowExposed(edit));
  edit->hide();
  QVERIFY(QTest::qWaitForWindowActive(&wnd));

  QTest::mouseClick(wnd.pEdit(), Qt::LeftButton);
  QCOMPARE(QApplication::focusWidget(), wnd.pEdit());
  QTest::keyClick(wnd.pEdit(), Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(wnd.pEdit()->selectedText(), QStringLiteral(".0500"));
  // In turn these would replace, remove or undo the text; all of it was selected just before, so
  // even a single one taking effect changes the comparison.
  for (Qt::Key key : {Qt::Key_V, Qt::Key_X, Qt::Key_Z}) {
    QTest::keyClick(wnd.pEdit(), key, Qt::ControlModifier);
    QCOMPARE(wnd.pEdit()->text(), QStringLiteral(".0500"));
  }
  // Even an entry left enabled by mistake does not touch a read-only field.
  wnd.pEdit()->selectAll();
  // Enabling the entries by force bypasses the first barrier and shows that the commands
  // themselves check the field. The selection made before gives Cut and Clear something they could
  // remove.
  for (QAction* command : {wnd.EditPaste(), wnd.EditCut(), wnd.EditUndo(), wnd.EditClear()}) {
    command->setEnabled(true);
    command->trigger();
    QCOMPARE(wnd.pEdit()->text(), QStringLiteral(".0500"));
  }
  QVERIFY(wnd.pEdit()->isVisible() && wnd.TailText()->isVisible());
}

// Every entry's enabled state is right without a menu being opened, as
// assistive tools and shortcuts see it.
void ShellTest::enabledStatesFollowWithoutOpeningAMenu() {
  MainWnd& wnd = calculatorAfterSplash();
  QVERIFY(wnd.About()->isEnabled());
  choose(wnd.ZBtn());
  QVERIFY(!wnd.EditUndo()->isEnabled() && !wnd.EditCut()->isEnabled());
  QTest::keyClicks(wnd.zEdit(), "1.5");
  QVERIFY(wnd.EditUndo()->isEnabled());
  QVERIFY(!wnd.EditCut()->isEnabled() && !wnd.EditCopy()->isEnabled());
  // The cursor stands after the typed 1.5, so Shift+Home selects all of it; End then drops the
  // selection and Cut must go with it.
  QTest::keyClick(wnd.zEdit(), Qt::Key_Home, Qt::ShiftModifier);
  QVERIFY(wnd.EditCut()->isEnabled() && wnd.EditCopy()->isEnabled() && wnd.EditClear()->isEnabled());
  QTest::keyClick(wnd.zEdit(), Qt::Key_End);
  QVERIFY(!wnd.EditCut()->isEnabled());

  QApplication::clipboard()->setText(QStringLiteral("2"));
  QVERIFY(wnd.EditPaste()->isEnabled());
  QApplication::clipboard()->clear();
  QVERIFY(!wnd.EditPaste()->isEnabled());
  // Filled again so that Paste being disabled on the result below is due to the read-only field
  // and not to an empty clipboard. The Information text further down relies on it too.
  QApplication::clipboard()->setText(QStringLiteral("2"));

  QTest::keyClick(wnd.zEdit(), Qt::Key_Return);
  QTest::mouseClick(wnd.pEdit(), Qt::LeftButton);
  QVERIFY(!wnd.EditPaste()->isEnabled() && !wnd.EditUndo()->isEnabled());
  wnd.pEdit()->selectAll();
  QVERIFY(wnd.EditCopy()->isEnabled() && !wnd.EditCut()->isEnabled());

  QTest::mouseClick(wnd.Canvas2(), Qt::LeftButton);
  Qwindow* info = Qwindow::live();
  QVERIFY(QTest::qWaitForWindowActive(info));
  QVERIFY2(!wnd.About()->isEnabled(), "About belongs to the calculator window");
  QVERIFY(wnd.EditPaste()->isEnabled() && !wnd.EditCopy()->isEnabled());
  info->Qfld()->selectAll();
  QVERIFY(wnd.EditCopy()->isEnabled() && wnd.EditCut()->isEnabled());
  // Deleting the selected text leaves something to undo but nothing to copy.
  QTest::keyClick(info->Qfld(), Qt::Key_Delete);
  QVERIFY(wnd.EditUndo()->isEnabled() && !wnd.EditCopy()->isEnabled());

  wnd.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&wnd));
  QVERIFY(wnd.About()->isEnabled());
}

void ShellTest::informationWindow() {
  MainWnd& wnd = calculatorAfterSplash();
  QVERIFY(Qwindow::live() == nullptr);
  QTest::mouseClick(wnd.Canvas2(), Qt::LeftButton);
  Qwindow* info = Qwindow::live();
  QVERIFY(info != nullptr && info->isVisible());
  QCOMPARE(info->windowTitle(), QStringLiteral("Information"));
  QCOMPARE(info->size(), QSize(475, 400));
  // The text field starts one pixel outside the window at the left and top. Its 476 pixels end
  // exactly at the window's right edge (-1 + 476 = 475), and its lower edge is at 397, three
  // pixels above the bottom.
  QCOMPARE(info->Qfld()->geometry(), QRect(-1, -1, 476, 398));
  QVERIFY(!info->Qfld()->isReadOnly());
  QVERIFY(info->Qfld()->toPlainText().startsWith(QStringLiteral("Sumora\n")));

  // A second press brings the same window to the front.
  QVERIFY(QTest::qWaitForWindowActive(info));
  // The calculator is brought forward first, as otherwise the Information window would be active
  // already and the second press would prove nothing.
  wnd.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&wnd));
  QTest::mouseClick(wnd.Canvas2(), Qt::LeftButton);
  QCOMPARE(Qwindow::live(), info);
  QVERIFY(QTest::qWaitForWindowActive(info));

  const QString text = Qwindow::InitialText();
  // Equal counts mean that each line feed belongs to a CR LF pair. Thirteen breaks with none at
  // the end give the fourteen lines split below.
  QCOMPARE(text.count(QStringLiteral("\r\n")), 13);
  QCOMPARE(text.count(QLatin1Char('\n')), 13);
  QVERIFY(!text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1Char('\r')));
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  QCOMPARE(lines.size(), 14);
  QCOMPARE(lines[0], QStringLiteral("Sumora"));
  QCOMPARE(lines[2], QStringLiteral("This program calculates the probability of Z, t, F, and Chi-square statistics."));
  QVERIFY(lines[4].startsWith(QStringLiteral("Z probability is based on the ZKERCOOK routine")));
  QVERIFY(lines[6].startsWith(QStringLiteral("t probability is based on Algorithm 8.7")));
  QCOMPARE(lines[8], QString(78, QLatin1Char('-')));
  // These six empty lines and the eight checked for content cover all indexes from 0 to 13. The
  // message names the index that failed.
  for (int i : {1, 3, 5, 7, 10, 12}) QVERIFY2(lines[i].isEmpty(), qPrintable(QString::number(i)));
  for (int i : {9, 11, 13}) QVERIFY(lines[i].size() > 60);
  QVERIFY(lines[11].contains(QStringLiteral("(Version " SUMORA_EXPECTED_VERSION ")")));
  QVERIFY(lines[13].contains(QStringLiteral("professional care and judgement")));
  // One paragraph per line: were CR and LF taken as separate breaks, the document would have more
  // than 14.
  QCOMPARE(info->Qfld()->document()->blockCount(), 14);
}

void ShellTest::informationEditsAreDiscardedOnClose() {
  MainWnd& wnd = calculatorAfterSplash();
  QTest::mouseClick(wnd.Canvas2(), Qt::LeftButton);
  Qwindow* info = Qwindow::live();
  QVERIFY(QTest::qWaitForWindowActive(info));
  QTest::keyClicks(info->Qfld(), "my notes");
  QVERIFY(info->Qfld()->toPlainText().contains(QStringLiteral("my notes")));
  QVERIFY(info->close());
  // The next press must find no live window, or it would bring the edited one back instead of
  // building a new one from the initial text.
  QTRY_VERIFY(Qwindow::live() == nullptr);
  QVERIFY(wnd.isVisible());

  QTest::mouseClick(wnd.Canvas2(), Qt::LeftButton);
  QVERIFY(!Qwindow::live()->Qfld()->toPlainText().contains(QStringLiteral("my notes")));
}

// Whatever the clipboard holds, a paste into the Information text neither
// crashes (no formats at all, as when nobody owns the clipboard), nor reads
// a file, a device or a FIFO named by pasted HTML, nor stops Quit working.
void ShellTest::informationTextSurvivesEveryPaste() {
  MainWnd& wnd = calculatorAfterSplash();
  QTest::mouseClick(wnd.Canvas2(), Qt::LeftButton);
  Qwindow* info = Qwindow::live();
  QVERIFY(QTest::qWaitForWindowActive(info));
  InformationText* text = info->Qfld();
  const QString initial = text->toPlainText();
  QClipboard* clipboard = QApplication::clipboard();

  // The clipboard takes ownership of the data object, so it is not deleted here and the loop below
  // makes a new one for each round. This one offers no formats at all, and both the shortcut and
  // the direct call must leave the text unchanged.
  clipboard->setMimeData(new QMimeData);
  QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
  text->paste();
  QCOMPARE(text->toPlainText(), initial);

  // Names that block or never end when read: a FIFO and an endless device;
  // on Windows the console's input and the null device.
#ifdef Q_OS_WIN
  const QStringList hostile{QStringLiteral("CON"), QStringLiteral("//./NUL")};
#else
  QTemporaryDir folder;
  const QString fifo = folder.filePath(QStringLiteral("fifo"));
  // Opening a FIFO for reading blocks until someone opens it for writing, which nobody does here,
  // so an attempt to load it would hang the test.
  QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QStringList hostile{fifo, QStringLiteral("/dev/zero")};
#endif
  const QString picture = QCoreApplication::applicationDirPath() + QStringLiteral("/resources/Curve.png");
  // The file must exist and be readable as a picture, or finding no picture in the document later
  // would prove nothing.
  QVERIFY(QFile::exists(picture));
  for (const QString& source : hostile + QStringList{QUrl::fromLocalFile(picture).toString()}) {
    auto* html = new QMimeData;
    html->setHtml(QStringLiteral("<p>before<img src=\"%1\">after</p>").arg(source));
    clipboard->setMimeData(html);
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    QVERIFY2(text->toPlainText().contains(QStringLiteral("after")), qPrintable(source));
    // Pasting alone may not ask for the image; layout and drawing do, so without this grab a load
    // could go unnoticed.
    text->viewport()->grab();  // lays out and draws the image
  }
  const QVariant loaded = text->document()->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(picture));
  QCOMPARE(qvariant_cast<QImage>(loaded).size(), QSize(1, 1));  // not the 110 x 66 picture

  // Each line is 79 digits and a line feed, 80 characters, repeated 16384 times: 1,310,720 in all,
  // which is 80 << 14. The comparison is strict because the earlier text is still there as well.
  clipboard->setText(QString(79, QLatin1Char('7')).append(QLatin1Char('\n')).repeated(1 << 14));
  QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
  QVERIFY(text->toPlainText().size() > 80 << 14);

  // The key is sent from a timer because quitting has an effect only while exec() runs. Capturing
  // locals by reference works since exec() returns before they go out of scope. If the quit fails,
  // the second timer ends the loop with 99 instead of hanging.
  QTimer::singleShot(0, this, [&] { QTest::keyClick(text, Qt::Key_Q, Qt::ControlModifier); });
  QTimer::singleShot(5000, this, [] { QCoreApplication::exit(99); });
  QCOMPARE(QCoreApplication::exec(), 0);
}

// quitPaths() tells the rows apart by the whole word or by the endings box and info; anything else
// is taken as Ctrl+Q in the calculator. A new way to quit therefore needs its own branch as well
// as a row.
void ShellTest::quitPaths_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("close button") << "close";
  QTest::newRow("Ctrl+Q in the calculator") << "ctrl+q";
  QTest::newRow("Ctrl+Q in the Information window") << "ctrl+q info";
  QTest::newRow("Quit menu entry") << "menu";
  QTest::newRow("Ctrl+Q with a message box open") << "ctrl+q box";
}

// Every way out ends the event loop with exit code 0 and takes the
// Information window and the re-shown splash with it.
void ShellTest::quitPaths() {
  QFETCH(QString, how);
  MainWnd& wnd = calculatorAfterSplash();
  QTest::mouseClick(wnd.Canvas2(), Qt::LeftButton);
  // QPointer turns null when its object is deleted, so the checks after the quit can tell a
  // deleted window from a hidden one.
  QPointer<Qwindow> info = Qwindow::live();
  wnd._About_Action();
  QPointer<SplashWnd> splash = SplashWnd::live();
  QVERIFY(splash->isVisible() && info->isVisible());

  QTimer::singleShot(0, this, [&] {
    if (how == QLatin1String("close")) {
      wnd.close();
    } else if (how == QLatin1String("menu")) {
      wnd.FileQuit()->trigger();
    } else if (how.endsWith(QLatin1String("box"))) {
      // Must be set up before CalcBtn_Action(), which does not return while the message box is
      // open; the box's own event loop then runs this timer. A failed QVERIFY inside leaves only
      // the lambda.
      QTimer::singleShot(100, this, [] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box != nullptr);
        QTest::keyClick(box, Qt::Key_Q, Qt::ControlModifier);
      });
      wnd.CalcBtn_Action();  // no test chosen: a message box, until the quit
    } else {
      QWidget* target = how.endsWith(QLatin1String("info")) ? static_cast<QWidget*>(info->Qfld()) : wnd.zEdit();
      target->activateWindow();
      QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
    }
  });
  QTimer::singleShot(5000, this, [] { QCoreApplication::exit(99); });  // a quit that never came
  QCOMPARE(QCoreApplication::exec(), 0);
  // exec() has returned, so deletions still queued are carried out here before the pointers are
  // read.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(info.isNull() || !info->isVisible());
  QVERIFY(splash.isNull() || !splash->isVisible());
  QVERIFY(MainWnd::live() == nullptr || !MainWnd::live()->isVisible());
}

// The .moc file has to be included below because the class with Q_OBJECT is defined in a source
// file, not in a header.
SUMORA_TEST_MAIN(ShellTest)
#include "ShellTest.moc"
