#pragma once

#include <QList>
#include <QMenuBar>
#include <optional>

template <class Widget>
class SharedInstance;
class QAction;
class QMenu;

// The program's one menu bar: File (Quit) and Edit (Undo, Cut, Copy, Paste,
// Clear, About Sumora), plus two top-level entries without captions. Any
// entry can be found by name; the ones the program itself acts on are kept
// as members. Entries with an empty caption are kept but not shown.
//
// Every entry but Quit is disabled unless something enables it: the edit
// commands are enabled where they can act on the focused text control, then
// enableMenuItems() lets the active window enable its own entries (About).
// This is redone whenever any of it can change, and before a menu opens.
class Menu : public QMenuBar {
  Q_OBJECT
  friend class SharedInstance<Menu>;

 public:
  // The process's one instance, created on first use.
  static Menu& shared();
  static Menu* live();

  // Any entry, found by name.
  QAction* entry(const QString& name) const;
  QMenu* topLevelMenu(const QString& name) const;

  QAction* fileQuit() const { return fileQuit_; }
  QAction* about() const { return about_; }

  // Enables each edit command where it can act now; disables About.
  void refreshEnabledStates();

 signals:
  void enableMenuItems();

 private:
  Menu();
  void Untitled0();
  void Untitled1();
  void Untitled2();
  void Untitled3();
  QMenu* addTopLevel(const QString& name, const QString& caption);
  QAction* addItem(const QString& menuName, const QString& name, const QString& caption, bool autoEnable,
                   const QKeySequence& shortcut = {});
  void followEditState();
  void followFocusedControl(QWidget* focused);
  bool clipboardHasText();
  void undo();
  void cut();
  void copy();
  void paste();
  void clear();

  QAction* fileQuit_ = nullptr;
  QAction* editUndo_ = nullptr;
  QAction* editCut_ = nullptr;
  QAction* editCopy_ = nullptr;
  QAction* editPaste_ = nullptr;
  QAction* editClear_ = nullptr;
  QAction* about_ = nullptr;
  QList<QMetaObject::Connection> focusedControlConnections_;
  std::optional<bool> clipboardHasText_;
};
