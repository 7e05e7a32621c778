// The promises every calculator window keeps to the form, stated once. The
// calculator's tests run against MemoryView; these cases hold MemoryView,
// the Qt window (tests/ui/ViewContractTest.cpp) and the page's view
// (tests/web/PageViewContractTest.cpp) to the same promises, so that what
// those tests prove holds on screen. Each program runs them on its windows:
//
//   using Windows = testing::Types<...>;
//   INSTANTIATE_TYPED_TEST_SUITE_P(ViewContract, ViewContractTest, Windows);
//
// A window type offers one face over its view: view(), the
// CalculatorView the form uses; what the window shows (visible, value,
// focus, messages, beeps, announcement, resultDescription, accessibleName);
// and a user at it (type, paste, click).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calculator/CalculatorView.h"
#include "calculator/Control.h"
#include "tests/support/ExpectedMessages.h"

namespace view_contract {

using calculator::CalculatorView;
using calculator::Control;

template <class Window>
class ViewContractTest : public testing::Test {
 protected:
  Window window;
};

TYPED_TEST_SUITE_P(ViewContractTest);

inline constexpr Control kFields[] = {Control::df1Edit, Control::df2Edit, Control::zEdit, Control::pEdit};
inline constexpr Control kRadios[] = {Control::ZBtn, Control::TBtn, Control::FBtn, Control::XBtn};

TYPED_TEST_P(ViewContractTest, StartsAsTheWindowIsCreated) {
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
TYPED_TEST_P(ViewContractTest, ProgramTextRaisesTextChangeOnlyWhenItChanges) {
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

TYPED_TEST_P(ViewContractTest, TextKeepsItsCharactersUpToTheFieldsLength) {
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
TYPED_TEST_P(ViewContractTest, RadioValuesSetByTheProgramRunNoSelection) {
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

TYPED_TEST_P(ViewContractTest, FocusMovesToTheShownFieldAsked) {
  this->window.click(Control::FBtn);
  for (Control field : {Control::zEdit, Control::df2Edit, Control::df1Edit}) {
    this->window.view().setFocus(field);
    EXPECT_EQ(this->window.focus(), field) << calculator::controlName(field);
  }
}

// Each message is shown, in order, whether the call waits for the box to
// close (the desktop) or returns while it is open (the page).
TYPED_TEST_P(ViewContractTest, MessagesAndBeepsAreCountedOncePerCall) {
  CalculatorView& view = this->window.view();
  view.showMessage(expected::kEnterZ);
  view.showMessage(expected::kZRange);
  EXPECT_EQ(this->window.messages(),
            (std::vector<std::string>{std::string(expected::kEnterZ), std::string(expected::kZRange)}));
  view.beep();
  EXPECT_EQ(this->window.beeps(), 1);
}

// A user at the window: keys go through the filters, within the length.
TYPED_TEST_P(ViewContractTest, TypedKeysGoThroughTheFiltersWithinTheLength) {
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
TYPED_TEST_P(ViewContractTest, PasteSkipsTheFiltersButNotTheLengthOrTheReadOnlyResult) {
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
TYPED_TEST_P(ViewContractTest, AResultIsAnnouncedAndWithdrawnWithIt) {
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
TYPED_TEST_P(ViewContractTest, TheFirstFieldIsNamedForTheChosenTest) {
  EXPECT_EQ(this->window.accessibleName(Control::df1Edit), "Degrees of freedom");
  this->window.click(Control::FBtn);
  EXPECT_EQ(this->window.accessibleName(Control::df1Edit), "Numerator degrees of freedom");
  EXPECT_EQ(this->window.accessibleName(Control::df2Edit), "Denominator degrees of freedom");
  this->window.click(Control::XBtn);
  EXPECT_EQ(this->window.accessibleName(Control::df1Edit), "Degrees of freedom");
}

// Calculate with no test chosen asks for the focus of the hidden statistic
// field, then shows its message.
TYPED_TEST_P(ViewContractTest, CalculateWithoutATestShowsItsMessage) {
  this->window.click(Control::CalcBtn);
  EXPECT_EQ(this->window.messages(), (std::vector<std::string>{std::string(expected::kNoTest)}));
  EXPECT_FALSE(this->window.visible(Control::zEdit));
  EXPECT_NE(this->window.focus(), Control::zEdit);
}

REGISTER_TYPED_TEST_SUITE_P(ViewContractTest, StartsAsTheWindowIsCreated, ProgramTextRaisesTextChangeOnlyWhenItChanges,
                            TextKeepsItsCharactersUpToTheFieldsLength, RadioValuesSetByTheProgramRunNoSelection,
                            FocusMovesToTheShownFieldAsked, MessagesAndBeepsAreCountedOncePerCall,
                            TypedKeysGoThroughTheFiltersWithinTheLength,
                            PasteSkipsTheFiltersButNotTheLengthOrTheReadOnlyResult,
                            AResultIsAnnouncedAndWithdrawnWithIt, TheFirstFieldIsNamedForTheChosenTest,
                            CalculateWithoutATestShowsItsMessage);

}  // namespace view_contract
