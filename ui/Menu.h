#pragma once

#include <QList>
#include <QMenuBar>
#include <array>
#include <optional>
#include <string_view>

#include "calculator/MenuTable.h"

template <class Widget>
class SharedInstance;
class QAction;
class QMenu;

// The program's one menu bar, built from the menu table
// (calculator/MenuTable.cpp): File (Quit) and Edit (Undo, Cut, Copy, Paste,
// Clear, About Sumora), plus two top-level entries without captions. Any
// entry can be found by its key or by name. Entries with an empty caption
// are kept but not shown.
//
// Every entry but Quit is disabled unless its rule in the menu table holds:
// the bar reads the edit commands' rules against the focused text control,
// then enableMenuItems() lets the calculator window read those of its own
// entry (About). This is redone whenever any of it can change, and before a
// menu opens.
class Menu : public QMenuBar {
  Q_OBJECT
  friend class SharedInstance<Menu>;

 public:
  // The process's one instance, created on first use.
  static Menu& shared();
  static Menu* live();
  ~Menu() override;

  // Any entry, found by its key or by name; a top-level menu's entry is its
  // menu action.
  QAction* action(calculator::MenuKey key) const;
  QMenu* menu(calculator::MenuKey key) const;  // null for an item
  QAction* entry(const QString& name) const;
  QMenu* topLevelMenu(const QString& name) const;

  QAction* fileQuit() const { return action(calculator::MenuKey::FileQuit); }

  // Enables each edit command by its rule, then asks the windows for
  // theirs.
  void refreshEnabledStates();
  // What held of the focused text control at the last refresh.
  const calculator::MenuConditions& conditions() const { return conditions_; }

 signals:
  void enableMenuItems();

 private:
  Menu();
  void Untitled0();
  void Untitled1();
  void Untitled2();
  void Untitled3();
  void build(std::string_view builder);
  QMenu* addTopLevel(const calculator::MenuEntry& row);
  QAction* addItem(QMenu& menu, const calculator::MenuEntry& row);
  void followEditState();
  void followFocusedControl(QWidget* focused);
  bool clipboardHasText();
  void undo();
  void cut();
  void copy();
  void paste();
  void clear();

  std::array<QAction*, calculator::kMenuEntryCount> actions_{};
  QList<QMetaObject::Connection> editStateConnections_;
  QList<QMetaObject::Connection> focusedControlConnections_;
  std::optional<bool> clipboardHasText_;
  calculator::MenuConditions conditions_;
};
