#include <QApplication>

#include "ui/MainWnd.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  MainWnd window;
  window.show();
  return app.exec();
}
