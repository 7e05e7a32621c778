// The calculator's behaviour is tested against MemoryView, an in-memory
// window. These typed tests hold MemoryView and the real window (MainWnd
// through QtCalculatorView) to the same contract, so that what those tests
// prove holds on screen too.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "calculator/CalculatorForm.h"
#include "tests/support/ExpectedMessages.h"
#include "tests/support/MemoryView.h"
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

namespace {

template <class Window>
class ViewContractTest : public testing::Test {
 protected:
  Window window;
};

// The test names carry the window's type: StartsAsTheWindowIsCreated<RealWindow>.
using Windows = testing::Types<MemoryWindow, RealWindow>;
TYPED_TEST_SUITE(ViewContractTest, Windows);

const Control kFields[] = {Control::df1Edit, Control::df2Edit, Control::zEdit, Control::pEdit};
const Control kRadios[] = {Control::ZBtn, Control::TBtn, Control::FBtn, Control::XBtn};

TYPED_TEST(ViewContractTest, StartsAsTheWindowIsCreated) {
  const std::vector<Control> shown = {Control::testBox, Control::ZBtn,    Control::TBtn,       Control::FBtn,
                                      Control::XBtn,    Control::CalcBtn, Control::ClearBtn,   Control::Canvas1,
                                      Control::Canvas2, Control::Canvas3, Control::Separator1, Control::Label1};
  for (int i = 0; i < calculator::kControlCount; ++i) {
    const auto c = static_cast<Control>(i);
    const bool expected = std::find(shown.begin(), shown.end(), c) != shown.end();
    EXPECT_EQ(this->window.visible(c), expected) << calculator::controlName(c);
  }
  for (Control field : kFields) EXPECT_EQ(this->window.view().text(field), "") << calculator::controlName(field);
  for (Control radio : kRadios) EXPECT_FALSE(this->window.value(radio)) << calculator::controlName(radio);
}

// A text set by the program raises the input field's TextChange handler
// (which hides the result) exactly when the text changes; the result field
// has no such handler.
TYPED_TEST(ViewContractTest, ProgramTextRaisesTextChangeOnlyWhenItChanges) {
  CalculatorView& view = this->window.view();
  for (Control field : {Control::df1Edit, Control::df2Edit, Control::zEdit}) {
    view.setVisible(Control::pEdit, true);
    view.setText(field, "12");
    EXPECT_FALSE(this->window.visible(Control::pEdit)) << calculator::controlName(field);
    view.setVisible(Control::pEdit, true);
    view.setText(field, "12");
    EXPECT_TRUE(this->window.visible(Control::pEdit)) << calculator::controlName(field) << ": same text";
  }
  view.setText(Control::pEdit, ".0500");
  EXPECT_TRUE(this->window.visible(Control::pEdit));
  EXPECT_EQ(view.text(Control::pEdit), ".0500");
}

TYPED_TEST(ViewContractTest, TextKeepsItsCharactersUpToTheFieldsLength) {
  CalculatorView& view = this->window.view();
  const struct {
    Control field;
    const char* set;
    const char* kept;
  } cases[] = {
      {Control::zEdit, "\xC3\xA9" "1", "\xC3\xA9" "1"},  // é counts as one character
      {Control::zEdit, "123456789", "1234567"},
      {Control::df1Edit, "12345", "1234"},
      {Control::df2Edit, "\xE2\x82\xAC" "2345", "\xE2\x82\xAC" "234"},
      {Control::pEdit, ".0500000001", ".05000000"},
  };
  for (const auto& c : cases) {
    view.setText(c.field, c.set);
    EXPECT_EQ(view.text(c.field), c.kept) << calculator::controlName(c.field) << " set to " << c.set;
  }
}

// Radio values set by the program are plain flags: one does not clear
// another and no selection runs (its field would be emptied).
TYPED_TEST(ViewContractTest, RadioValuesSetByTheProgramRunNoSelection) {
  CalculatorView& view = this->window.view();
  this->window.click(Control::TBtn);
  this->window.type(Control::df1Edit, "5");
  view.setValue(Control::XBtn, true);
  EXPECT_TRUE(this->window.value(Control::XBtn));
  EXPECT_TRUE(this->window.value(Control::TBtn));
  view.setValue(Control::TBtn, false);
  EXPECT_FALSE(this->window.value(Control::TBtn));
  EXPECT_EQ(view.text(Control::df1Edit), "5");
  EXPECT_EQ(this->window.focus(), Control::df1Edit);
}

TYPED_TEST(ViewContractTest, FocusMovesToTheShownFieldAsked) {
  this->window.click(Control::FBtn);
  for (Control field : {Control::zEdit, Control::df2Edit, Control::df1Edit}) {
    this->window.view().setFocus(field);
    EXPECT_EQ(this->window.focus(), field) << calculator::controlName(field);
  }
}

TYPED_TEST(ViewContractTest, MessagesAndBeepsAreCountedOncePerCall) {
  CalculatorView& view = this->window.view();
  view.showMessage(expected::kEnterZ);
  view.showMessage(expected::kZRange);
  EXPECT_EQ(this->window.messages(),
            (std::vector<std::string>{std::string(expected::kEnterZ), std::string(expected::kZRange)}));
  view.beep();
  EXPECT_EQ(this->window.beeps(), 1);
}

// A user at the window: keys go through the filters, within the length.
TYPED_TEST(ViewContractTest, TypedKeysGoThroughTheFiltersWithinTheLength) {
  this->window.click(Control::FBtn);
  this->window.type(Control::df1Edit, "12a345");
  EXPECT_EQ(this->window.view().text(Control::df1Edit), "1234");
  EXPECT_EQ(this->window.beeps(), 1);
  this->window.type(Control::zEdit, "1.5/-x");
  EXPECT_EQ(this->window.view().text(Control::zEdit), "1.5/-");
  EXPECT_EQ(this->window.beeps(), 2);
  this->window.type(Control::zEdit, "\b\b9999");
  EXPECT_EQ(this->window.view().text(Control::zEdit), "1.59999");
  EXPECT_EQ(this->window.beeps(), 2);
}

// A paste skips the key filters but keeps the length and the read-only
// result.
TYPED_TEST(ViewContractTest, PasteSkipsTheFiltersButNotTheLengthOrTheReadOnlyResult) {
  this->window.click(Control::ZBtn);
  this->window.paste(Control::zEdit, "abc123456");
  EXPECT_EQ(this->window.view().text(Control::zEdit), "abc1234");
  this->window.paste(Control::zEdit, "1.96");
  this->window.click(Control::CalcBtn);
  EXPECT_EQ(this->window.view().text(Control::pEdit), ".0500");
  this->window.paste(Control::pEdit, "7");
  EXPECT_EQ(this->window.view().text(Control::pEdit), ".0500");
  EXPECT_TRUE(this->window.visible(Control::pEdit));
  EXPECT_EQ(this->window.beeps(), 0);
}

// A result is announced with its captions, and withdrawn once hidden, so
// that nothing stale is left to be read.
TYPED_TEST(ViewContractTest, AResultIsAnnouncedAndWithdrawnWithIt) {
  this->window.click(Control::ZBtn);
  this->window.type(Control::zEdit, "1.96");
  this->window.click(Control::CalcBtn);
  EXPECT_EQ(this->window.announcement(), "p .0500, two-tailed");
  EXPECT_EQ(this->window.resultDescription(), "two-tailed");
  this->window.type(Control::zEdit, "\b");
  EXPECT_EQ(this->window.announcement(), "");
  EXPECT_EQ(this->window.resultDescription(), "");

  this->window.click(Control::XBtn);
  this->window.type(Control::df1Edit, "1");
  this->window.type(Control::zEdit, "3.841");
  this->window.click(Control::CalcBtn);
  EXPECT_EQ(this->window.announcement(), "p .0500");
  EXPECT_EQ(this->window.resultDescription(), "");
  this->window.click(Control::TBtn);
  EXPECT_EQ(this->window.announcement(), "");
}

// While F is chosen the first field holds the numerator's degrees of
// freedom and is named so; any other test gives it its own name back.
TYPED_TEST(ViewContractTest, TheFirstFieldIsNamedForTheChosenTest) {
  EXPECT_EQ(this->window.accessibleName(Control::df1Edit), "Degrees of freedom");
  this->window.click(Control::FBtn);
  EXPECT_EQ(this->window.accessibleName(Control::df1Edit), "Numerator degrees of freedom");
  EXPECT_EQ(this->window.accessibleName(Control::df2Edit), "Denominator degrees of freedom");
  this->window.click(Control::XBtn);
  EXPECT_EQ(this->window.accessibleName(Control::df1Edit), "Degrees of freedom");
}

// Calculate with no test chosen asks for the focus of the hidden statistic
// field, then shows its message.
TYPED_TEST(ViewContractTest, CalculateWithoutATestShowsItsMessage) {
  this->window.click(Control::CalcBtn);
  EXPECT_EQ(this->window.messages(),
            (std::vector<std::string>{std::string(expected::kNoTest)}));
  EXPECT_FALSE(this->window.visible(Control::zEdit));
  EXPECT_NE(this->window.focus(), Control::zEdit);
}

}  // namespace

int main(int argc, char** argv) {
  // Headless and without the accessibility bridge unless told otherwise, as
  // the other window tests run; the test list is read this way too.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_ACCESSIBILITY")) qputenv("QT_ACCESSIBILITY", "0");
  const std::unique_ptr<Sumora> app = Sumora::start(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
