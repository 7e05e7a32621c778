#include "ui/Menu.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTextEdit>
#include <QWindow>

#include "ui/SharedInstance.h"

using calculator::MenuEntry;
using calculator::MenuKey;
using Command = calculator::MenuEntry::Command;

namespace {

// The text control the edit commands act on: the focused line edit or text
// area, if any.
QLineEdit* focusedLineEdit() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
QTextEdit* focusedTextArea() { return qobject_cast<QTextEdit*>(QApplication::focusWidget()); }

// Runs the standard command on the focused line edit or text area, if any.
// A command that changes the text leaves a read-only control alone: Qt's
// own slots (paste(), cut(), undo()) do not look at read-only.
template <class FieldCommand, class AreaCommand>
void onFocusedText(FieldCommand onField, AreaCommand onArea, bool changesText) {
  if (QLineEdit* field = focusedLineEdit()) {
    if (!changesText || !field->isReadOnly()) (field->*onField)();
  } else if (QTextEdit* area = focusedTextArea()) {
    if (!changesText || !area->isReadOnly()) (area->*onArea)();
  }
}

}  // namespace

Menu& Menu::shared() { return SharedInstance<Menu>::get(); }

Menu* Menu::live() { return SharedInstance<Menu>::live(); }

Menu::Menu() {
  setObjectName(QStringLiteral("Menu"));
  Untitled0();
  Untitled1();
  Untitled2();
  Untitled3();
  followEditState();
}

// The focus, the focus window and the clipboard can change while QWidget's
// destructor deletes the bar's menus, when this is no longer a Menu: the
// handlers go first.
Menu::~Menu() {
  for (const QMetaObject::Connection& connection : std::as_const(editStateConnections_)) disconnect(connection);
  for (const QMetaObject::Connection& connection : std::as_const(focusedControlConnections_)) disconnect(connection);
}

// The enabled states are kept right at every moment, not only while a menu
// is open (assistive tools and shortcuts see them all the time): they are
// refreshed whenever the focus, the focused control's selection, text or
// undo stack, or the clipboard changes.
void Menu::followEditState() {
  editStateConnections_ = {
      connect(qApp, &QApplication::focusChanged, this,
              [this](QWidget*, QWidget* now) {
                followFocusedControl(now);
                refreshEnabledStates();
              }),
      connect(qApp, &QGuiApplication::focusWindowChanged, this, &Menu::refreshEnabledStates),
      connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
              [this] {
                clipboardHasText_.reset();
                refreshEnabledStates();
              }),
  };
}

void Menu::followFocusedControl(QWidget* focused) {
  for (const QMetaObject::Connection& connection : std::as_const(focusedControlConnections_)) disconnect(connection);
  focusedControlConnections_.clear();
  if (auto* field = qobject_cast<QLineEdit*>(focused)) {
    focusedControlConnections_ = {
        connect(field, &QLineEdit::selectionChanged, this, &Menu::refreshEnabledStates),
        connect(field, &QLineEdit::textChanged, this, &Menu::refreshEnabledStates),
    };
  } else if (auto* area = qobject_cast<QTextEdit*>(focused)) {
    focusedControlConnections_ = {
        connect(area, &QTextEdit::copyAvailable, this, &Menu::refreshEnabledStates),
        connect(area, &QTextEdit::undoAvailable, this, &Menu::refreshEnabledStates),
    };
  }
}

// Asking the clipboard's owner is a round trip to another program on X11:
// done once per clipboard change, not at every refresh.
bool Menu::clipboardHasText() {
  if (!clipboardHasText_) clipboardHasText_ = !QApplication::clipboard()->text().isEmpty();
  return *clipboardHasText_;
}

QMenu* Menu::addTopLevel(const MenuEntry& row) {
  auto* menu = new QMenu(QString::fromUtf8(row.caption), this);
  const QString name = QString::fromUtf8(row.name);
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  menu->menuAction()->setVisible(row.shown());
  addMenu(menu);
  connect(menu, &QMenu::aboutToShow, this, &Menu::refreshEnabledStates);
  actions_[static_cast<std::size_t>(row.key)] = menu->menuAction();
  return menu;
}

QAction* Menu::addItem(QMenu& menu, const MenuEntry& row) {
  const QString caption = QString::fromUtf8(row.caption);
  QAction* action = caption == QLatin1String("-") ? menu.addSeparator() : menu.addAction(caption);
  action->setObjectName(QString::fromUtf8(row.name));
  action->setEnabled(row.autoEnable);
  action->setVisible(row.shown());
  action->setShortcut(QKeySequence(QString::fromUtf8(row.shortcut)));
  switch (row.kind) {
    case MenuEntry::Kind::QuitItem:
      action->setMenuRole(QAction::QuitRole);
      // Quit works from every window of the program, not only the one
      // showing the menu bar.
      action->setShortcutContext(Qt::ApplicationShortcut);
      break;
    case MenuEntry::Kind::ApplicationItem:
      action->setMenuRole(row.command == Command::About ? QAction::AboutRole : QAction::ApplicationSpecificRole);
      break;
    default:
      break;
  }
  // The standard edit commands act on the focused text control; Quit and
  // About are connected by their owners.
  switch (row.command) {
    case Command::Undo: connect(action, &QAction::triggered, this, &Menu::undo); break;
    case Command::Cut: connect(action, &QAction::triggered, this, &Menu::cut); break;
    case Command::Copy: connect(action, &QAction::triggered, this, &Menu::copy); break;
    case Command::Paste: connect(action, &QAction::triggered, this, &Menu::paste); break;
    case Command::Clear: connect(action, &QAction::triggered, this, &Menu::clear); break;
    default: break;
  }
  actions_[static_cast<std::size_t>(row.key)] = action;
  return action;
}

// Builds the top-level menu that the table gives to this builder, then its
// items in the table's order.
void Menu::build(std::string_view builder) {
  for (const MenuEntry& top : calculator::menuTable()) {
    if (top.builder != builder) continue;
    QMenu* menu = addTopLevel(top);
    for (const MenuEntry& row : calculator::menuTable()) {
      if (row.menu == top.name) addItem(*menu, row);
    }
  }
}

void Menu::Untitled0() { build("Untitled0"); }
void Menu::Untitled1() { build("Untitled1"); }
void Menu::Untitled2() { build("Untitled2"); }
void Menu::Untitled3() { build("Untitled3"); }

QAction* Menu::action(MenuKey key) const { return actions_[static_cast<std::size_t>(key)]; }

QMenu* Menu::menu(MenuKey key) const { return action(key)->menu(); }

QAction* Menu::entry(const QString& name) const {
  for (QAction* action : findChildren<QAction*>()) {
    if (action->objectName() == name) return action;
  }
  return nullptr;
}

QMenu* Menu::topLevelMenu(const QString& name) const { return findChild<QMenu*>(name, Qt::FindDirectChildrenOnly); }

void Menu::refreshEnabledStates() {
  conditions_ = {};
  if (const QLineEdit* field = focusedLineEdit()) {
    conditions_.editable = !field->isReadOnly();
    conditions_.undoAvailable = field->isUndoAvailable();
    conditions_.selection = field->hasSelectedText();
  } else if (const QTextEdit* area = focusedTextArea()) {
    conditions_.editable = !area->isReadOnly();
    conditions_.undoAvailable = area->document()->isUndoAvailable();
    conditions_.selection = area->textCursor().hasSelection();
  }
  conditions_.clipboardText = conditions_.editable && clipboardHasText();
  // The calculator window's own entries are its to enable.
  for (const MenuEntry& row : calculator::menuTable()) {
    if (row.enabledWhen && !row.enabledWhen->calculatorActive) action(row.key)->setEnabled(row.enabledIn(conditions_));
  }
  emit enableMenuItems();
}

void Menu::undo() { onFocusedText(&QLineEdit::undo, &QTextEdit::undo, true); }
void Menu::cut() { onFocusedText(&QLineEdit::cut, &QTextEdit::cut, true); }
void Menu::copy() { onFocusedText(&QLineEdit::copy, &QTextEdit::copy, false); }
void Menu::paste() { onFocusedText(&QLineEdit::paste, &QTextEdit::paste, true); }

// Deletes the selection; never the calculator's Clear.
void Menu::clear() {
  if (QLineEdit* field = focusedLineEdit(); field != nullptr && !field->isReadOnly() && field->hasSelectedText()) {
    field->del();
  }
  if (QTextEdit* area = focusedTextArea(); area != nullptr && !area->isReadOnly()) {
    area->textCursor().removeSelectedText();
  }
}
