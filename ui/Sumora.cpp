#include "ui/Sumora.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>

#include "calculator/Version.h"
#include "ui/FileTypes.h"
#include "ui/MainWnd.h"
#include "ui/Menu.h"
#include "ui/Pictures.h"
#include "ui/Qwindow.h"
#include "ui/SharedInstance.h"
#include "ui/SplashWnd.h"

Sumora::Sumora(int& argc, char** argv) : QApplication(argc, argv) {}

Sumora::~Sumora() {
  // Windows still alive when the event loop ends go with the application,
  // then the menu bar.
  delete Qwindow::live();
  delete MainWnd::live();
  delete SplashWnd::live();
  delete menuBar_;
}

int Sumora::run(int& argc, char** argv) {
  const std::unique_ptr<Sumora> app = start(argc, argv);
  OpenDefaultWindow();
  return exec();
}

std::unique_ptr<Sumora> Sumora::start(int& argc, char** argv) {
  DeclareHighDpiSupport();
  FileTypesList().append(FileTypes::Text());
  auto app = std::make_unique<Sumora>(argc, argv);
  app->SetVersionData();
  app->InstallMenuBar(Menu::shared());
  return app;
}

Sumora& Sumora::instance() { return *static_cast<Sumora*>(QCoreApplication::instance()); }

void Sumora::DeclareHighDpiSupport() {
  // Qt 6 always scales by the screen's ratio; fractional ratios are kept
  // as they are rather than rounded, so pictures pick their @2x files.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
#ifndef Q_OS_MACOS
  // The menu bar lives in the calculator window. Asking the session bus for
  // a global menu service instead cost a third of the start-up time (and
  // without a session bus, a dbus-launch).
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
#endif
}

QList<FileType>& Sumora::FileTypesList() {
  static QList<FileType> types;
  return types;
}

void Sumora::SetVersionData() {
  MajorVersion = SUMORA_VERSION_MAJOR;
  MinorVersion = SUMORA_VERSION_MINOR;
  BugVersion = 0;
  NonReleaseVersion = 0;
  StageCode = 3;
  LongVersion = QStringLiteral(SUMORA_COPYRIGHT);
  ShortVersion = QStringLiteral(SUMORA_VERSION);
  PackageInfo = QStringLiteral("Sumora");

  setApplicationName(PackageInfo);
  setApplicationVersion(ShortVersion);
  setDesktopFileName(QStringLiteral(SUMORA_APP_ID));
  // Only an explicit Quit or closing the calculator window ends the program.
  setQuitOnLastWindowClosed(false);
  // Title bars and task bars use the small sizes; the 256-pixel icon is the
  // launcher's. Naming each size spares reading the files at start-up.
  QIcon icon;
  for (int size : {16, 32, 48}) {
    icon.addFile(resourceFolder() + QStringLiteral("/icons/sumora-%1.png").arg(size), QSize(size, size));
  }
  setWindowIcon(icon);
}

void Sumora::InstallMenuBar(Menu& menu) {
  menuBar_ = &menu;
  connect(menu.fileQuit(), &QAction::triggered, this, &Sumora::quit);
}

void Sumora::OpenDefaultWindow() { instance().splash(); }

// A window this object has made: Quit reaches it, and it is shown.
void Sumora::adopt(QWidget& window) {
  // Quit is an application-wide shortcut, but Qt only honours it while the
  // action sits in a shown window; the menu bar is not there before the
  // calculator window is.
  window.addAction(menuBar_->fileQuit());
  window.show();
}

SplashWnd& Sumora::splash() {
  if (SplashWnd* live = SplashWnd::live()) return *live;
  SplashWnd& made = SplashWnd::shared();
  connect(&made, &SplashWnd::timerFired, this, &Sumora::openCalculator);
  adopt(made);
  return made;
}

MainWnd& Sumora::calculator() {
  if (MainWnd* live = MainWnd::live()) return *live;
  MainWnd& made = MainWnd::shared(*menuBar_);
  // The window announces its end before its children (the bar among them)
  // go.
  connect(&made, &QObject::destroyed, this, &Sumora::takeBackMenuBar);
  connect(&made, &MainWnd::aboutAsked, this, &Sumora::showAbout);
  connect(&made, &MainWnd::informationAsked, this, &Sumora::showInformation);
  connect(&made, &MainWnd::closing, this, &Sumora::quit);
  // Opening the calculator hides the splash. Opened by the splash's timer,
  // as it always is, the splash is hidden already and nothing changes.
  if (SplashWnd* splash = SplashWnd::live()) splash->hide();
  adopt(made);
  return made;
}

Qwindow& Sumora::information() {
  if (Qwindow* live = Qwindow::live()) return *live;
  Qwindow& made = Qwindow::shared();
  adopt(made);
  return made;
}

void Sumora::openCalculator() { bringToFront(calculator()); }

void Sumora::showAbout() {
  SplashWnd& splash = this->splash();
  splash.stayAbove(calculator());
  bringToFront(splash);
}

void Sumora::showInformation() { bringToFront(information()); }

// The bar outlives the calculator window it was lent to: the program has
// one for its whole run.
void Sumora::takeBackMenuBar() { menuBar_->setParent(nullptr); }

void Sumora::quit() {
  instance().closeWindows();
  QCoreApplication::exit(0);
}

void Sumora::closeWindows() {
  if (Qwindow* information = Qwindow::live()) information->close();
  if (SplashWnd* splash = SplashWnd::live()) splash->closeForQuit();
  if (MainWnd* calculator = MainWnd::live()) {
    // Its closing signal would ask for the quit under way once more.
    disconnect(calculator, &MainWnd::closing, this, nullptr);
    calculator->close();
  }
}
