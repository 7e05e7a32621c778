#include "ui/MainWnd.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

#include "calculator/ControlFacts.h"
#include "calculator/ControlLayout.h"
#include "calculator/WindowShape.h"
#include "ui/Announcement.h"
#include "ui/Canvas.h"
#include "ui/Menu.h"
#include "ui/Pictures.h"
#include "ui/ResultField.h"
#include "ui/SharedInstance.h"
#include "ui/WindowSetup.h"

using calculator::Control;

namespace {

using calculator::ControlLayout;
using Kind = ControlLayout::Kind;
using Face = ControlLayout::Face;

// The "courier" face: the desktop's fixed-width font. On Windows that is
// Courier New, named outright so that it holds on every Qt platform plugin
// there. (Qt's Windows plugin makes the application font, the "System"
// face, the Windows user-interface font.)
QFont monospacedFont() {
#ifdef Q_OS_WIN
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  return font;
#else
  return QFontDatabase::systemFont(QFontDatabase::FixedFont);
#endif
}

// "System" is the application font, which Qt takes from the desktop.
QFont fontFor(const ControlLayout& row) {
  QFont font = layoutFont(row.points, row.face == Face::Courier ? monospacedFont() : QApplication::font());
  font.setBold(row.bold);
  font.setItalic(row.italic);
  return font;
}

Qt::Alignment alignmentOf(const ControlLayout& row) {
  return row.alignment == ControlLayout::Alignment::Centre ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
}

QWidget* construct(const ControlLayout& row, QWidget* parent) {
  const QString text = QString::fromUtf8(row.text);
  switch (row.kind) {
    case Kind::GroupBox:
      return new QGroupBox(text, parent);
    case Kind::TextField:
    case Kind::ResultField: {
      QLineEdit* field = row.kind == Kind::ResultField ? new ResultField(parent) : new QLineEdit(parent);
      field->setReadOnly(row.kind == Kind::ResultField);
      field->setAlignment(alignmentOf(row));
      field->setTextMargins(0, 0, 0, 0);
      return field;
    }
    case Kind::Label: {
      auto* label = new QLabel(text, parent);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(alignmentOf(row));
      return label;
    }
    case Kind::RadioButton:
      return new QRadioButton(text, parent);
    case Kind::PushButton: {
      auto* button = new QPushButton(text, parent);
      // Both carry the default flag; a focused button takes Return itself.
      button->setAutoDefault(true);
      button->setDefault(true);
      return button;
    }
    case Kind::Canvas:
      return new Canvas(parent);
    case Kind::Separator: {
      auto* line = new QFrame(parent);
      line->setFrameShape(QFrame::HLine);
      line->setFrameShadow(QFrame::Sunken);
      return line;
    }
  }
  return nullptr;
}

// Whether the field would insert the key's text, decided as QLineEdit
// decides it: formatting characters always; otherwise printable text unless
// Ctrl or Ctrl+Shift alone is held. Alt, AltGr, Meta and Option characters
// insert like any other.
bool insertsText(const QKeyEvent& event) {
  const QString text = event.text();
  if (text.isEmpty()) return false;
  const QChar first = text.front();
  if (first.category() == QChar::Other_Format) return true;
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) return false;
  return first.isPrint() || first.category() == QChar::Other_PrivateUse || first.isHighSurrogate();
}

// What a field's filter is given for a key, or nothing where the key goes
// on unfiltered: Backspace and Tab as their codes, every key that would
// insert text as that text, whatever the modifiers. Shortcuts, editing and
// navigation keys insert nothing and keep their usual effect; Return and
// Enter go on to the window, which runs Calculate.
std::optional<QString> filteredKey(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Backspace:
      return QStringLiteral("\b");
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return QStringLiteral("\t");
    default:
      if (insertsText(event)) return event.text();
      return std::nullopt;
  }
}

}  // namespace

MainWnd::MainWnd(Menu& menuBar) : menuBar_(menuBar), view_(controls_, *this), form_(view_) {
  Layout();
  CreateControls();
  AddMenuHandlers();
  Event_Open();
}

// Focus changes while the controls go would still ask this window, half
// destroyed, to enable its menu entries.
MainWnd::~MainWnd() { disconnect(&menuBar_, nullptr, this, nullptr); }

MainWnd& MainWnd::shared(Menu& menuBar) { return SharedInstance<MainWnd>::get(menuBar); }

MainWnd* MainWnd::live() { return SharedInstance<MainWnd>::live(); }

QWidget* MainWnd::control(Control control) const { return controls_[static_cast<std::size_t>(control)]; }

void MainWnd::Layout() {
  setMenuBar(&menuBar_);
  auto* content = new QWidget(this);
  content->setObjectName(QStringLiteral("content"));
  // The content is drawn in the layout's colours; the menu bar follows the
  // desktop.
  setUpWindow(*this, calculator::kCalculatorWindow, WindowFrame::Document, *content);
  setCentralWidget(content);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void MainWnd::CreateControls() {
  _CreateControls0();
  attachHandlers();
}

void MainWnd::_CreateControls0() {
  QWidget* content = centralWidget();
  for (const ControlLayout& row : calculator::controlLayout()) {
    const calculator::ControlFacts& facts = calculator::factsOf(row.id);
    QWidget* parent = facts.inside ? control(*facts.inside) : content;
    QWidget* widget = construct(row, parent);
    widget->setObjectName(QString::fromUtf8(calculator::controlName(row.id)));
    controls_[static_cast<std::size_t>(row.id)] = widget;
    if (auto* field = qobject_cast<QLineEdit*>(widget)) field->setMaxLength(facts.maxLength);

    QRect rect(row.rect.left, row.rect.top, row.rect.width, row.rect.height);
    if (parent != content) rect.translate(-parent->pos());
    widget->setGeometry(rect);
    if (row.face != Face::None) widget->setFont(fontFor(row));
    if (row.color) {
      const QColor color(row.color->red, row.color->green, row.color->blue);
      QPalette palette = widget->palette();
      palette.setColor(QPalette::WindowText, color);
      palette.setColor(QPalette::Text, color);
      widget->setPalette(palette);
    }
    if (auto* canvas = qobject_cast<Canvas*>(widget)) canvas->setBackdrop(pictureNamed(row.picture));
    if (!facts.accessibleName.empty()) widget->setAccessibleName(QString::fromUtf8(facts.accessibleName));
    widget->setVisible(facts.visibleAtStart);
  }

  view_.setAnnouncement(*new Announcement(content));
  Canvas2()->setCursor(Qt::PointingHandCursor);

  // Tab visits the controls that take the focus in creation order, as the
  // page's markup does; Qt makes the radio buttons one stop.
  QWidget* previous = nullptr;
  for (const calculator::ControlFacts& facts : calculator::controlTable()) {
    QWidget* widget = control(facts.id);
    if ((widget->focusPolicy() & Qt::TabFocus) == 0) continue;
    if (previous != nullptr) setTabOrder(previous, widget);
    previous = widget;
  }
}

// Key presses and committed text of the four fields go through their key
// filters (eventFilter); text changes to the form's handler of the field;
// the buttons' actions to the form's handler of the button.
void MainWnd::attachHandlers() {
  for (const ControlLayout& row : calculator::controlLayout()) {
    if (row.isField()) {
      control(row.id)->installEventFilter(this);
      connect(controlAs<QLineEdit>(row.id), &QLineEdit::textChanged, this,
              [this, field = row.id] { form_.textChange(field); });
    }
    if (row.kind == Kind::RadioButton) attachSelection(row.id);
    if (row.kind == Kind::PushButton) {
      connect(controlAs<QPushButton>(row.id), &QPushButton::clicked, this, [this, id = row.id] { form_.action(id); });
    }
  }
  connect(Canvas2(), &Canvas::mouseDown, this, &MainWnd::Canvas2_MouseDown);
}

// A test's selection runs once for every route that selects its button: a
// click, Space, an arrow key inside the group, a programmatic click() and
// the accessibility Press and Toggle actions (toggle() emits toggled, never
// clicked). Running it on the check mark keeps the two in step. A click on
// the button already selected changes no check mark and runs it again.
void MainWnd::attachSelection(Control id) {
  auto* radio = controlAs<QRadioButton>(id);
  radio->installEventFilter(this);
  connect(radio, &QAbstractButton::toggled, this, [this, id](bool checked) {
    if (!checked) return;
    form_.action(id);
    focusAfterSelection_ = QApplication::focusWidget();
  });
  connect(radio, &QAbstractButton::pressed, this,
          [this, radio] { pressedWhileSelected_ = radio->isChecked() ? radio : nullptr; });
  connect(radio, &QAbstractButton::clicked, this, [this, radio, id] {
    if (pressedWhileSelected_ != radio) return;
    pressedWhileSelected_ = nullptr;
    form_.action(id);
  });
}

QGroupBox* MainWnd::dfBox() const { return controlAs<QGroupBox>(Control::dfBox); }
QLineEdit* MainWnd::df1Edit() const { return controlAs<QLineEdit>(Control::df1Edit); }
QLineEdit* MainWnd::df2Edit() const { return controlAs<QLineEdit>(Control::df2Edit); }
QLabel* MainWnd::df1Text() const { return controlAs<QLabel>(Control::df1Text); }
QLabel* MainWnd::df2Text() const { return controlAs<QLabel>(Control::df2Text); }
QLabel* MainWnd::Ntext() const { return controlAs<QLabel>(Control::Ntext); }
QLabel* MainWnd::Dtext() const { return controlAs<QLabel>(Control::Dtext); }
QGroupBox* MainWnd::testBox() const { return controlAs<QGroupBox>(Control::testBox); }
QRadioButton* MainWnd::ZBtn() const { return controlAs<QRadioButton>(Control::ZBtn); }
QRadioButton* MainWnd::TBtn() const { return controlAs<QRadioButton>(Control::TBtn); }
QRadioButton* MainWnd::FBtn() const { return controlAs<QRadioButton>(Control::FBtn); }
QRadioButton* MainWnd::XBtn() const { return controlAs<QRadioButton>(Control::XBtn); }
QPushButton* MainWnd::CalcBtn() const { return controlAs<QPushButton>(Control::CalcBtn); }
QPushButton* MainWnd::ClearBtn() const { return controlAs<QPushButton>(Control::ClearBtn); }
Canvas* MainWnd::Canvas1() const { return controlAs<Canvas>(Control::Canvas1); }
Canvas* MainWnd::Canvas2() const { return controlAs<Canvas>(Control::Canvas2); }
Canvas* MainWnd::Canvas3() const { return controlAs<Canvas>(Control::Canvas3); }
QLabel* MainWnd::StaticText1() const { return controlAs<QLabel>(Control::StaticText1); }
QLineEdit* MainWnd::zEdit() const { return controlAs<QLineEdit>(Control::zEdit); }
QLabel* MainWnd::pText() const { return controlAs<QLabel>(Control::pText); }
QLineEdit* MainWnd::pEdit() const { return controlAs<QLineEdit>(Control::pEdit); }
QLabel* MainWnd::TailText() const { return controlAs<QLabel>(Control::TailText); }
QFrame* MainWnd::Separator1() const { return controlAs<QFrame>(Control::Separator1); }
QLabel* MainWnd::Label1() const { return controlAs<QLabel>(Control::Label1); }

void MainWnd::ZBtn_Action() { form_.ZBtn_Action(); }
void MainWnd::TBtn_Action() { form_.TBtn_Action(); }
void MainWnd::FBtn_Action() { form_.FBtn_Action(); }
void MainWnd::XBtn_Action() { form_.XBtn_Action(); }
void MainWnd::CalcBtn_Action() { form_.CalcBtn_Action(); }
void MainWnd::ClearBtn_Action() { form_.ClearBtn_Action(); }

bool MainWnd::Canvas2_MouseDown(int, int) {
  emit informationAsked();
  return false;
}

using calculator::MenuKey;
QMenu* MainWnd::Apple() const { return menuBar_.menu(MenuKey::Apple); }
QAction* MainWnd::FileQuit() const { return menuBar_.action(MenuKey::FileQuit); }
QAction* MainWnd::EditUndo() const { return menuBar_.action(MenuKey::EditUndo); }
QAction* MainWnd::EditCut() const { return menuBar_.action(MenuKey::EditCut); }
QAction* MainWnd::EditCopy() const { return menuBar_.action(MenuKey::EditCopy); }
QAction* MainWnd::EditPaste() const { return menuBar_.action(MenuKey::EditPaste); }
QAction* MainWnd::EditClear() const { return menuBar_.action(MenuKey::EditClear); }
QAction* MainWnd::About() const { return menuBar_.action(MenuKey::About); }
QMenu* MainWnd::UntitledMenu0() const { return menuBar_.menu(MenuKey::UntitledMenu0); }
QAction* MainWnd::UntitledMenu1() const { return menuBar_.action(MenuKey::UntitledMenu1); }
QMenu* MainWnd::UntitledMenu2() const { return menuBar_.menu(MenuKey::UntitledMenu2); }
QMenu* MainWnd::UntitledMenu3() const { return menuBar_.menu(MenuKey::UntitledMenu3); }
QAction* MainWnd::UntitledMenu4() const { return menuBar_.action(MenuKey::UntitledMenu4); }
QAction* MainWnd::UntitledMenu5() const { return menuBar_.action(MenuKey::UntitledMenu5); }
QAction* MainWnd::UntitledMenu6() const { return menuBar_.action(MenuKey::UntitledMenu6); }

void MainWnd::AddMenuHandlers() {
  connect(About(), &QAction::triggered, this, &MainWnd::_About_Action);
  connect(&menuBar_, &Menu::enableMenuItems, this, &MainWnd::Event_EnableMenuItems);
}

// About belongs to this window: its rule is read with the menu bar's view
// of the focused text and this window's own part, whether it is active.
void MainWnd::Event_EnableMenuItems() {
  calculator::MenuConditions now = menuBar_.conditions();
  now.calculatorActive = isActiveWindow();
  About()->setEnabled(calculator::menuEntry(MenuKey::About).enabledIn(now));
}

bool MainWnd::_About_Action() {
  emit aboutAsked();
  return false;
}

void MainWnd::Event_Open() { form_.Event_Open(); }

void MainWnd::Event_Close() { emit closing(); }

void MainWnd::closeEvent(QCloseEvent* event) {
  Event_Close();
  QMainWindow::closeEvent(event);
}

std::optional<Control> MainWnd::fieldOf(const QObject* watched) const {
  for (const ControlLayout& row : calculator::controlLayout()) {
    if (row.isField() && watched == control(row.id)) return row.id;
  }
  return std::nullopt;
}

// Text committed by an input method (a compose sequence, a dead key, an
// IME) is typing: each character goes through the field's filter, and the
// refused ones are taken out of the commit.
void MainWnd::filterCommit(Control field, QInputMethodEvent& event) {
  const QString commit = event.commitString();
  if (commit.isEmpty()) return;
  QString kept;
  for (char32_t character : commit.toUcs4()) {
    const QString text = QString::fromUcs4(&character, 1);
    if (!form_.keyDown(field, text.toStdString())) kept += text;
  }
  if (kept != commit) event.setCommitString(kept, event.replacementStart(), event.replacementLength());
}

// An arrow key in the radio group selects the next button and then, in Qt,
// gives that button the focus, after the selection has put it in the first
// field. The selection's focus is given back once Qt is done. The buttons
// stand in one column, where Qt's Left and Right, which look for a button
// beside, not above or below, miss their neighbours: they move as Up and
// Down.
bool MainWnd::arrowKeyInTestGroup(QObject& radio, QKeyEvent& event) {
  int key = 0;
  switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Left: key = Qt::Key_Up; break;
    case Qt::Key_Down:
    case Qt::Key_Right: key = Qt::Key_Down; break;
    default: return false;
  }
  QKeyEvent vertical(event.type(), key, event.modifiers(), event.text(), event.isAutoRepeat(),
                     static_cast<quint16>(event.count()));
  focusAfterSelection_ = nullptr;
  radio.event(&vertical);
  if (focusAfterSelection_ != nullptr) focusAfterSelection_->setFocus(Qt::OtherFocusReason);
  return true;
}

bool MainWnd::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress && qobject_cast<QRadioButton*>(watched) != nullptr) {
    return arrowKeyInTestGroup(*watched, *static_cast<QKeyEvent*>(event));
  }
  if (type == QEvent::KeyPress || type == QEvent::InputMethod) {
    if (const std::optional<Control> field = fieldOf(watched)) {
      if (type == QEvent::InputMethod) {
        filterCommit(*field, *static_cast<QInputMethodEvent*>(event));
        return false;
      }
      const std::optional<QString> key = filteredKey(*static_cast<QKeyEvent*>(event));
      return key.has_value() && form_.keyDown(*field, key->toStdString());
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Return and Enter press Calculate, by the same route as a click on it.
void MainWnd::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    form_.action(Control::CalcBtn);
    return;
  }
  QMainWindow::keyPressEvent(event);
}
