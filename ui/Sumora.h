#pragma once

#include <QApplication>
#include <QList>
#include <QString>
#include <memory>

#include "ui/FileType.h"

class Menu;

// The application object: version data, the declared file types and the
// shared menu bar. run() is the whole start-up sequence of the program.
class Sumora : public QApplication {
  Q_OBJECT

 public:
  Sumora(int& argc, char** argv);
  ~Sumora() override;

  // The program: start(), then the splash window as the default window,
  // then the event loop. Returns the exit code.
  static int run(int& argc, char** argv);

  // Start-up up to the first window, in order: high-DPI support, the file
  // type, the application object with its version data, the menu bar. The
  // window tests start through here too, so a step added here is tested.
  static std::unique_ptr<Sumora> start(int& argc, char** argv);

  // Quits with exit code 0, closing every window of the program; a second
  // request while quitting has no further effect.
  static void quit();

  static void DeclareHighDpiSupport();
  // The application's declared file types; the list starts empty.
  static QList<FileType>& FileTypesList();

  void SetVersionData();
  void InstallMenuBar(Menu& menu);
  Menu* MenuBar() const { return menuBar_; }
  static void OpenDefaultWindow();

  int MajorVersion = 0;
  int MinorVersion = 0;
  int BugVersion = 0;
  int NonReleaseVersion = 0;
  int StageCode = 0;  // 3: release stage "Final"
  QString ShortVersion;
  QString LongVersion;
  QString PackageInfo;

 private:
  Menu* menuBar_ = nullptr;
  static inline bool quitting_ = false;
};
