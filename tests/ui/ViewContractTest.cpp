// The calculator's behaviour is tested against MemoryView, an in-memory
// window. The view contract's cases (tests/support/ViewContract.h) hold
// MemoryView and the real window (MainWnd through QtCalculatorView) to the
// same promises, so that what those tests prove holds on screen too.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "calculator/CalculatorForm.h"
#include "tests/support/MemoryView.h"
#include "tests/support/ViewContract.h"
#include "tests/ui/ModalWatchdog.h"
#include "tests/ui/ShownCalculator.h"
#include "tests/ui/UserSteps.h"
#include "ui/Announcement.h"
#include "ui/MainWnd.h"
#include "ui/Sumora.h"

using calculator::CalculatorForm;
using calculator::CalculatorView;
using calculator::Control;
using calculator::MemoryView;

// Each window behind one face: the view the form uses, what the window
// shows, and a user at it.
class MemoryWindow {
 public:
  MemoryWindow() {
    view_.attach(form_);
    form_.Event_Open();
  }
  // The form's user actions in the case kept its rule: nothing after a message.
  ~MemoryWindow() { EXPECT_EQ(view_.callsAfterMessage(), std::vector<std::string>{}); }
  MemoryWindow(const MemoryWindow&) = delete;
  MemoryWindow& operator=(const MemoryWindow&) = delete;
  CalculatorView& view() { return view_; }
  bool visible(Control c) const { return view_.visible(c); }
  bool value(Control radio) const { return view_.value(radio); }
  std::optional<Control> focus() const { return view_.focus(); }
  std::vector<std::string> messages() const { return view_.messages(); }
  int beeps() const { return view_.beeps(); }
  std::string announcement() const { return view_.announcement(); }
  std::string resultDescription() const { return view_.resultDescription(); }
  std::string accessibleName(Control c) const { return view_.accessibleName(c); }
  void type(Control field, const std::string& keys) { view_.type(field, keys); }
  void paste(Control field, const std::string& text) { view_.paste(field, text); }
  void click(Control control) { view_.click(control); }

 private:
  MemoryView view_;
  CalculatorForm form_{view_};
};

class RealWindow {
 public:
  RealWindow() : wnd_(shown_.window()) {}
  CalculatorView& view() { return wnd_.view(); }
  bool visible(Control c) const { return !wnd_.control(c)->isHidden(); }
  bool value(Control radio) const { return wnd_.controlAs<QRadioButton>(radio)->isChecked(); }
  std::optional<Control> focus() const {
    for (int i = 0; i < calculator::kControlCount; ++i) {
      const auto c = static_cast<Control>(i);
      if (QApplication::focusWidget() == wnd_.control(c)) return c;
    }
    return std::nullopt;
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const QString& text : boxes_.texts()) texts.push_back(text.toStdString());
    return texts;
  }
  int beeps() const { return shown_.beeps(); }
  // What a screen reader can read: the shown notification's name, and the
  // result field's description.
  std::string announcement() const {
    const auto* notice = wnd_.findChild<Announcement*>();
    return notice->isHidden() ? std::string() : notice->accessibleName().toStdString();
  }
  std::string resultDescription() const { return wnd_.pEdit()->accessibleDescription().toStdString(); }
  // The name the accessibility interface gives a screen reader.
  std::string accessibleName(Control c) const {
    return QAccessible::queryAccessibleInterface(wnd_.control(c))->text(QAccessible::Name).toStdString();
  }
  void type(Control field, const std::string& keys) {
    QWidget* widget = wnd_.control(field);
    for (char key : keys) {
      if (key == '\b') {
        QTest::keyClick(widget, Qt::Key_Backspace);
      } else {
        QTest::keyClicks(widget, QString(QLatin1Char(key)));
      }
    }
  }
  void paste(Control field, const std::string& text) {
    QApplication::clipboard()->setText(QString::fromStdString(text));
    auto* edit = wnd_.controlAs<QLineEdit>(field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  }
  void click(Control control) {
    if (auto* radio = qobject_cast<QRadioButton*>(wnd_.control(control))) {
      choose(radio);
    } else {
      QTest::mouseClick(wnd_.control(control), Qt::LeftButton);
    }
  }

 private:
  ShownCalculator shown_;
  MainWnd& wnd_;
  ModalWatchdog boxes_;
};

namespace view_contract {

using Windows = testing::Types<MemoryWindow, RealWindow>;
INSTANTIATE_TYPED_TEST_SUITE_P(ViewContract, ViewContractTest, Windows);

}  // namespace view_contract

int main(int argc, char** argv) {
  // Headless and without the accessibility bridge unless told otherwise, as
  // the other window tests run; the test list is read this way too.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_ACCESSIBILITY")) qputenv("QT_ACCESSIBILITY", "0");
  const std::unique_ptr<Sumora> app = Sumora::start(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
