#include "ui/Menu.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTextEdit>
#include <QWindow>

#include "ui/SharedInstance.h"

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

// The enabled states are kept right at every moment, not only while a menu
// is open (assistive tools and shortcuts see them all the time): they are
// refreshed whenever the focus, the focused control's selection, text or
// undo stack, or the clipboard changes.
void Menu::followEditState() {
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    followFocusedControl(now);
    refreshEnabledStates();
  });
  connect(qApp, &QGuiApplication::focusWindowChanged, this, &Menu::refreshEnabledStates);
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
    clipboardHasText_.reset();
    refreshEnabledStates();
  });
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

QMenu* Menu::addTopLevel(const QString& name, const QString& caption) {
  auto* menu = new QMenu(caption, this);
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  menu->menuAction()->setVisible(!caption.isEmpty());
  addMenu(menu);
  connect(menu, &QMenu::aboutToShow, this, &Menu::refreshEnabledStates);
  return menu;
}

QAction* Menu::addItem(const QString& menuName, const QString& name, const QString& caption, bool autoEnable,
                       const QKeySequence& shortcut) {
  QMenu* menu = topLevelMenu(menuName);
  QAction* action = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
  action->setObjectName(name);
  action->setEnabled(autoEnable);
  action->setVisible(!caption.isEmpty());
  action->setShortcut(shortcut);
  return action;
}

void Menu::Untitled0() { addTopLevel(QStringLiteral("Apple"), QString()); }

void Menu::Untitled1() {
  addTopLevel(QStringLiteral("UntitledMenu2"), QStringLiteral("File"));
  fileQuit_ = addItem(QStringLiteral("UntitledMenu2"), QStringLiteral("FileQuit"), QStringLiteral("Quit"), true,
                      QKeySequence(QStringLiteral("Ctrl+Q")));
  fileQuit_->setMenuRole(QAction::QuitRole);
  // Quit works from every window of the program, not only the one showing
  // the menu bar.
  fileQuit_->setShortcutContext(Qt::ApplicationShortcut);
  addItem(QStringLiteral("UntitledMenu2"), QStringLiteral("UntitledMenu6"), QString(), false);
}

void Menu::Untitled2() {
  const QString edit = QStringLiteral("UntitledMenu0");
  addTopLevel(edit, QStringLiteral("Edit"));
  editUndo_ = addItem(edit, QStringLiteral("EditUndo"), QStringLiteral("Undo"), false,
                      QKeySequence(QStringLiteral("Ctrl+Z")));
  addItem(edit, QStringLiteral("UntitledMenu1"), QStringLiteral("-"), false);
  editCut_ = addItem(edit, QStringLiteral("EditCut"), QStringLiteral("Cut"), false,
                     QKeySequence(QStringLiteral("Ctrl+X")));
  editCopy_ = addItem(edit, QStringLiteral("EditCopy"), QStringLiteral("Copy"), false,
                      QKeySequence(QStringLiteral("Ctrl+C")));
  editPaste_ = addItem(edit, QStringLiteral("EditPaste"), QStringLiteral("Paste"), false,
                       QKeySequence(QStringLiteral("Ctrl+V")));
  editClear_ = addItem(edit, QStringLiteral("EditClear"), QStringLiteral("Clear"), false);
  addItem(edit, QStringLiteral("UntitledMenu5"), QString(), false);
  about_ = addItem(edit, QStringLiteral("About"), QStringLiteral("About Sumora"), false);
  about_->setMenuRole(QAction::AboutRole);
  addItem(edit, QStringLiteral("UntitledMenu4"), QString(), false)->setMenuRole(QAction::ApplicationSpecificRole);
  connect(editUndo_, &QAction::triggered, this, &Menu::undo);
  connect(editCut_, &QAction::triggered, this, &Menu::cut);
  connect(editCopy_, &QAction::triggered, this, &Menu::copy);
  connect(editPaste_, &QAction::triggered, this, &Menu::paste);
  connect(editClear_, &QAction::triggered, this, &Menu::clear);
}

void Menu::Untitled3() { addTopLevel(QStringLiteral("UntitledMenu3"), QString()); }

QAction* Menu::entry(const QString& name) const {
  for (QAction* action : findChildren<QAction*>()) {
    if (action->objectName() == name) return action;
  }
  return nullptr;
}

QMenu* Menu::topLevelMenu(const QString& name) const { return findChild<QMenu*>(name, Qt::FindDirectChildrenOnly); }

void Menu::refreshEnabledStates() {
  bool undo = false;
  bool selection = false;
  bool editable = false;
  if (const QLineEdit* field = focusedLineEdit()) {
    editable = !field->isReadOnly();
    undo = editable && field->isUndoAvailable();
    selection = field->hasSelectedText();
  } else if (const QTextEdit* area = focusedTextArea()) {
    editable = !area->isReadOnly();
    undo = editable && area->document()->isUndoAvailable();
    selection = area->textCursor().hasSelection();
  }
  editUndo_->setEnabled(undo);
  editCut_->setEnabled(selection && editable);
  editCopy_->setEnabled(selection);
  editPaste_->setEnabled(editable && clipboardHasText());
  editClear_->setEnabled(selection && editable);
  about_->setEnabled(false);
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
