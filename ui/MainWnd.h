#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <optional>

#include "calculator/CalculatorForm.h"
#include "calculator/Control.h"
#include "ui/QtCalculatorView.h"

class Canvas;
class Menu;
class QAction;
class QFrame;
class QMenu;
class QGroupBox;
class QInputMethodEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The calculator window: 24 controls on a fixed 600 x 400 white content
// area below the program's menu bar. Its behaviour lives in
// calculator::CalculatorForm: key presses and text changes of the fields go
// to the form's handlers of that field, the buttons' actions to its actions.
// What concerns other windows it signals; the application object acts on it.
class MainWnd : public QMainWindow {
  Q_OBJECT

 public:
  // Shows the program's one menu bar, which the application object owns
  // and lends it.
  explicit MainWnd(Menu& menuBar);
  ~MainWnd() override;

  // The one calculator window: the live one, or a new one, not yet shown,
  // with the menu bar.
  static MainWnd& shared(Menu& menuBar);
  static MainWnd* live();

  calculator::TestStatistic btn() const { return form_.btn(); }

  QtCalculatorView& view() { return view_; }
  QWidget* control(calculator::Control control) const;
  // The control as the kind the layout made it; asserts that it is one.
  template <class Widget>
  Widget* controlAs(calculator::Control id) const {
    return ::controlAs<Widget>(controls_, id);
  }

  // Controls, in creation order; calculator/Control.h gives each one's role.
  QGroupBox* dfBox() const;
  QLineEdit* df1Edit() const;
  QLineEdit* df2Edit() const;
  QLabel* df1Text() const;
  QLabel* df2Text() const;
  QLabel* Ntext() const;
  QLabel* Dtext() const;
  QGroupBox* testBox() const;
  QRadioButton* ZBtn() const;
  QRadioButton* TBtn() const;
  QRadioButton* FBtn() const;
  QRadioButton* XBtn() const;
  QPushButton* CalcBtn() const;
  QPushButton* ClearBtn() const;
  Canvas* Canvas1() const;
  Canvas* Canvas2() const;
  Canvas* Canvas3() const;
  QLabel* StaticText1() const;
  QLineEdit* zEdit() const;
  QLabel* pText() const;
  QLineEdit* pEdit() const;
  QLabel* TailText() const;
  QFrame* Separator1() const;
  QLabel* Label1() const;

  // Control event handlers: each runs the form's handler of its name, as
  // the button's own event does through CalculatorForm::action.
  void ZBtn_Action();
  void TBtn_Action();
  void FBtn_Action();
  void XBtn_Action();
  void CalcBtn_Action();
  void ClearBtn_Action();
  // Asks for the Information window; the press is not captured.
  bool Canvas2_MouseDown(int x, int y);

  // Menu entries, by their key in the window's menu bar.
  QMenu* Apple() const;
  QAction* FileQuit() const;
  QAction* EditUndo() const;
  QAction* EditCut() const;
  QAction* EditCopy() const;
  QAction* EditPaste() const;
  QAction* EditClear() const;
  QAction* About() const;
  QMenu* UntitledMenu0() const;
  QAction* UntitledMenu1() const;
  QMenu* UntitledMenu2() const;
  QMenu* UntitledMenu3() const;
  QAction* UntitledMenu4() const;
  QAction* UntitledMenu5() const;
  QAction* UntitledMenu6() const;
  void AddMenuHandlers();

  // Empties the result and the statistic, once, as the window opens.
  void Event_Open();
  // The window closes: the program ends.
  void Event_Close();
  // Enables the entries that belong to this window (About) by their rule.
  void Event_EnableMenuItems();
  // Asks for the About box.
  bool _About_Action();

 signals:
  void aboutAsked();
  void informationAsked();
  void closing();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void attachHandlers();
  // The input field the object is, if it is one.
  std::optional<calculator::Control> fieldOf(const QObject* watched) const;
  void attachSelection(calculator::Control radio);
  void filterCommit(calculator::Control field, QInputMethodEvent& event);
  bool arrowKeyInTestGroup(QObject& radio, QKeyEvent& event);

  Menu& menuBar_;
  Controls controls_{};
  QtCalculatorView view_;
  calculator::CalculatorForm form_;
  QRadioButton* pressedWhileSelected_ = nullptr;
  QPointer<QWidget> focusAfterSelection_;
};
