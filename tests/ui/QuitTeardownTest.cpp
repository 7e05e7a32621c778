// The program's end. What is checked is the end itself: the application
// object deletes the windows and then the menu bar after the tests have run,
// and under the sanitizers a handler called on a half-destroyed object ends
// the program with 1, as a monkey run on X11 once saw after Ctrl+Q.

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QTest>

#include "SumoraTestMain.h"
#include "ui/MainWnd.h"
#include "ui/Menu.h"

namespace {

// Deleted with the menu bar's children, after the bar's own destructor has
// run: the focus, the focus window and the clipboard change then, as they do
// when the platform answers the windows' going at that moment.
class ChangesAsTheBarGoes : public QObject {
 public:
  using QObject::QObject;
  ~ChangesAsTheBarGoes() override {
    emit qApp->focusChanged(nullptr, nullptr);
    emit qApp->focusWindowChanged(nullptr);
    emit QApplication::clipboard()->dataChanged();
  }
};

}  // namespace

class QuitTeardownTest : public QObject {
  Q_OBJECT

 private slots:
  void quitAfterTheMenusWereUsed();
};

// The window is asked for through MainWnd::live(): once the quit has closed
// it, Sumora::calculator() would make a new one, lending it the menu bar.
void QuitTeardownTest::quitAfterTheMenusWereUsed() {
  Sumora& app = Sumora::instance();
  app.openCalculator();
  const QPointer<MainWnd> wnd = MainWnd::live();
  QVERIFY(wnd != nullptr);
  QVERIFY(QTest::qWaitForWindowActive(wnd));
  Menu* bar = app.MenuBar();
  QTest::keyClick(bar->window(), Qt::Key_Alt);  // the bar takes the keyboard
  QTRY_VERIFY(bar->hasFocus());
  new ChangesAsTheBarGoes(bar);

  wnd->FileQuit()->trigger();
  QTRY_VERIFY(MainWnd::live() == nullptr || !MainWnd::live()->isVisible());
}

SUMORA_TEST_MAIN(QuitTeardownTest)
#include "QuitTeardownTest.moc"
