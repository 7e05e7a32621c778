#pragma once

#include <QApplication>
#include <QList>
#include <QString>
#include <memory>

#include "ui/FileType.h"

class MainWnd;
class Menu;
class Qwindow;
class SplashWnd;

// The application object: version data, the declared file types, the
// menu bar, and the windows' lives and the flow between them. It makes,
// shows and deletes every window and the menu bar, which it lends to the
// calculator window for that window's life; the windows only signal what
// happened to them, and this object acts:
//   splash timer fired     -> the calculator window, brought to the front
//   About asked            -> the splash, shown above the calculator
//   Information asked      -> the Information window, brought to the front
//   calculator closed, Quit -> every window closed, exit code 0
class Sumora : public QApplication {
  Q_OBJECT

 public:
  Sumora(int& argc, char** argv);
  ~Sumora() override;

  // The program: start(), then the splash window as the default window,
  // then the event loop. Returns the exit code.
  static int run(int& argc, char** argv);

  // Start-up up to the first window, in order: high-DPI support, the file
  // type, the application object with its version data, the menu bar with
  // its Quit. The window tests start through here too, so a step added here
  // is tested.
  static std::unique_ptr<Sumora> start(int& argc, char** argv);
  static Sumora& instance();

  // Quits with exit code 0, closing every window of the program.
  static void quit();

  static void DeclareHighDpiSupport();
  // The application's declared file types; the list starts empty.
  static QList<FileType>& FileTypesList();

  void SetVersionData();
  void InstallMenuBar(Menu& menu);
  Menu* MenuBar() const { return menuBar_; }
  // The splash window, which starts the flow.
  static void OpenDefaultWindow();

  // The flow's steps; each window is made the first time it is needed.
  // The window tests make their calculator window through calculator().
  MainWnd& calculator();
  void openCalculator();
  void showAbout();
  void showInformation();

  int MajorVersion = 0;
  int MinorVersion = 0;
  int BugVersion = 0;
  int NonReleaseVersion = 0;
  int StageCode = 0;  // 3: release stage "Final"
  QString ShortVersion;
  QString LongVersion;
  QString PackageInfo;

 private:
  // The shared windows, each made, connected to the flow and shown the
  // first time it is needed.
  SplashWnd& splash();
  Qwindow& information();
  void adopt(QWidget& window);
  void takeBackMenuBar();
  void closeWindows();

  Menu* menuBar_ = nullptr;
};
