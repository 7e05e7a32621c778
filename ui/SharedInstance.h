#pragma once

#include <QPointer>
#include <QWidget>

// The one live instance of a class: the program's menu bar and each of its
// windows. get() returns it, or creates one from its arguments (the
// application object shows a window it has made). Hiding keeps the
// instance, closing destroys it, and the next get() creates a fresh one.
template <class Widget>
class SharedInstance {
 public:
  template <class... Arguments>
  static Widget& get(Arguments&... arguments) {
    if (instance_ == nullptr) {
      instance_ = new Widget(arguments...);
      instance_->setAttribute(Qt::WA_DeleteOnClose);
    }
    return *instance_;
  }

  // The live instance, or null; never creates one.
  static Widget* live() { return instance_; }

 private:
  static inline QPointer<Widget> instance_;
};

// Shows the window and brings it to the front, also when already visible.
inline void bringToFront(QWidget& window) {
  window.show();
  window.raise();
  window.activateWindow();
}
