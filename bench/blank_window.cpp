// The floor for any Qt Widgets program on the machine: an application
// object and one empty window. With the argument "--label" the window also
// shows one line of text, the floor for a program that shows any text (the
// first text pays for loading the font system).
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(350, 200);
  if (argc > 1 && std::strcmp(argv[1], "--label") == 0) new QLabel(QStringLiteral("A line of text"), &window);
  window.show();
  return app.exec();
}
