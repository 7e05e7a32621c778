#pragma once

#include <QPointer>
#include <QWidget>

// The one live instance of a window class. get() returns it, or creates one
// (which shows it); hiding keeps the instance, closing destroys it, and the
// next get() creates a fresh one.
template <class Window>
class SharedInstance {
 public:
  static Window& get() {
    if (instance_ == nullptr) {
      instance_ = new Window;
      instance_->setAttribute(Qt::WA_DeleteOnClose);
      instance_->show();
    }
    return *instance_;
  }

  // The live instance, or null; never creates one.
  static Window* live() { return instance_; }

 private:
  static inline QPointer<Window> instance_;
};

// Shows the window and brings it to the front, also when already visible.
inline void bringToFront(QWidget& window) {
  window.show();
  window.raise();
  window.activateWindow();
}
