#include "calculator/CalculatorForm.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "calculator/Control.h"
#include "tests/support/MemoryView.h"
#include "tests/support/ExpectedMessages.h"

namespace {

using calculator::CalculatorForm;
using calculator::Control;
using calculator::controlName;
using calculator::kControlCount;
using calculator::MemoryView;
using calculator::TestStatistic;

using namespace expected;

// Everything the user can see of the window.
struct Snapshot {
  std::array<std::string, kControlCount> texts;
  std::array<bool, kControlCount> visible;
  std::array<bool, kControlCount> values;
  bool operator==(const Snapshot&) const = default;
};

class CalculatorFormTest : public testing::Test {
 protected:
  CalculatorFormTest() { view.attach(form); }

  Snapshot snapshot() const {
    Snapshot s;
    for (int i = 0; i < kControlCount; ++i) {
      const auto c = static_cast<Control>(i);
      s.texts[i] = view.text(c);
      s.visible[i] = view.visible(c);
      s.values[i] = view.value(c);
    }
    return s;
  }

  // Pastes each non-empty input (a paste reaches the field whatever its
  // characters) and presses Calculate.
  void calculate(Control radio, const char* df1, const char* df2, const char* statistic) {
    view.click(radio);
    if (*df1) view.paste(Control::df1Edit, df1);
    if (*df2) view.paste(Control::df2Edit, df2);
    if (*statistic) view.paste(Control::zEdit, statistic);
    view.click(Control::CalcBtn);
  }

  std::string lastMessage() const { return view.messages().empty() ? "" : view.messages().back(); }

  MemoryView view;
  CalculatorForm form{view};
};

TEST_F(CalculatorFormTest, StartsWithNoTestSelected) {
  EXPECT_EQ(form.btn(), TestStatistic::None);
  for (Control c : {Control::dfBox, Control::df1Edit, Control::df2Edit, Control::df1Text, Control::df2Text,
                    Control::Ntext, Control::Dtext, Control::StaticText1, Control::zEdit, Control::pText,
                    Control::pEdit, Control::TailText}) {
    EXPECT_FALSE(view.visible(c)) << controlName(c);
  }
  for (Control c : {Control::testBox, Control::ZBtn, Control::CalcBtn, Control::ClearBtn, Control::Canvas2}) {
    EXPECT_TRUE(view.visible(c)) << controlName(c);
  }
  view.click(Control::CalcBtn);
  EXPECT_EQ(view.messages(), std::vector<std::string>{std::string(kNoTest)});
  // Calculate asks for the statistic field's focus, but it is hidden.
  EXPECT_EQ(view.focus(), std::nullopt);
}

TEST_F(CalculatorFormTest, EventOpenEmptiesResultAndStatistic) {
  view.setText(Control::pEdit, ".1234");
  view.setText(Control::zEdit, "1");
  form.Event_Open();
  EXPECT_EQ(view.text(Control::pEdit), "");
  EXPECT_EQ(view.text(Control::zEdit), "");
}

struct CalculateCase {
  const char* name;
  Control radio;
  const char* df1;
  const char* df2;
  const char* statistic;
  std::string_view message;  // empty: a result is shown
  std::string_view result;
};

// Checks run in a fixed order (degrees of freedom, then an empty statistic,
// then its range) and only the first failure is reported.
const CalculateCase kCalculateCases[] = {
    {"Z_empty", Control::ZBtn, "", "", "", kEnterZ, ""},
    {"Z_lowerBound", Control::ZBtn, "", "", "-9", "", ".0000"},
    {"Z_upperBound", Control::ZBtn, "", "", "9", "", ".0000"},
    {"Z_belowRange", Control::ZBtn, "", "", "-9.01", kZRange, ""},
    {"Z_aboveRange", Control::ZBtn, "", "", "9.001", kZRange, ""},
    {"Z_loneMinus", Control::ZBtn, "", "", "-", "", ".9999"},
    {"Z_lonePoint", Control::ZBtn, "", "", ".", "", ".9999"},
    {"Z_196", Control::ZBtn, "", "", "1.96", "", ".0500"},
    {"Z_pastedExponent", Control::ZBtn, "", "", "1e1", kZRange, ""},
    {"t_allEmpty", Control::TBtn, "", "", "", kDfRange, ""},
    {"t_dfZero", Control::TBtn, "0", "", "1", kDfRange, ""},
    {"t_dfDoubleZero", Control::TBtn, "00", "", "1", kDfRange, ""},
    {"t_dfPastedFraction", Control::TBtn, "2.9", "", "1", "", ".4226"},
    {"t_dfPastedBelowOne", Control::TBtn, "0.9", "", "1", kDfRange, ""},
    {"t_dfAboveRange", Control::TBtn, "1e4", "", "1", kDfRange, ""},
    {"t_dfBeyondInt64", Control::TBtn, "1e99", "", "1", kDfRange, ""},
    {"t_emptyValue", Control::TBtn, "1", "", "", kEnterT, ""},
    {"t_typical", Control::TBtn, "10", "", "2.228", "", ".0500"},
    {"t_maxDf", Control::TBtn, "9999", "", "1.96", "", ".0500"},
    {"t_zero", Control::TBtn, "1", "", "0", "", ".9999"},
    {"t_upperBound", Control::TBtn, "1", "", "999", "", ".0006"},
    {"t_negative", Control::TBtn, "1", "", "-1", kTRange, ""},
    {"t_aboveRange", Control::TBtn, "1", "", "999.5", kTRange, ""},
    {"F_allEmpty", Control::FBtn, "", "", "", kNumeratorRange, ""},
    {"F_denominatorEmpty", Control::FBtn, "5", "", "", kDenominatorRange, ""},
    {"F_emptyValue", Control::FBtn, "5", "10", "", kEnterF, ""},
    {"F_belowOne", Control::FBtn, "5", "10", "0.99", kFRange, ""},
    {"F_zero", Control::FBtn, "5", "10", "0", kFRange, ""},
    {"F_loneMinus", Control::FBtn, "5", "10", "-", kFRange, ""},
    {"F_lowerBound", Control::FBtn, "1", "1", "1", "", ".5000"},
    {"F_upperBound", Control::FBtn, "1", "1", "9999", "", ".0064"},
    {"F_typical", Control::FBtn, "10", "10", "2.978", "", ".0500"},
    {"F_aboveRange", Control::FBtn, "10", "10", "10000", kFRange, ""},
    {"Chi_emptyDf", Control::XBtn, "", "", "3.841", kDfRange, ""},
    {"Chi_emptyValue", Control::XBtn, "1", "", "", kEnterChi, ""},
    {"Chi_zero", Control::XBtn, "1", "", "0", "", ".9999"},
    {"Chi_negative", Control::XBtn, "1", "", "-1", kChiRange, ""},
    {"Chi_aboveRange", Control::XBtn, "1", "", "10000", kChiRange, ""},
    {"Chi_typical", Control::XBtn, "1", "", "3.841", "", ".0500"},
    {"Chi_farAboveDf", Control::XBtn, "1", "", "1422", "", ".0000"},
    {"Chi_zeroWeightAboveDf", Control::XBtn, "1", "", "9999", "", ".0000"},
    {"Chi_zeroWeightBelowDf", Control::XBtn, "1000", "", "0.5", "", ".9999"},
};

class CalculateTest : public CalculatorFormTest, public testing::WithParamInterface<CalculateCase> {};

TEST_P(CalculateTest, ChecksInOrderThenShowsTheResult) {
  const CalculateCase& c = GetParam();
  view.click(c.radio);
  if (*c.df1) view.paste(Control::df1Edit, c.df1);
  if (*c.df2) view.paste(Control::df2Edit, c.df2);
  if (*c.statistic) view.paste(Control::zEdit, c.statistic);
  const Snapshot before = snapshot();
  view.setFocus(Control::df1Edit);

  view.click(Control::CalcBtn);

  EXPECT_EQ(view.focus(), Control::zEdit);
  if (!c.message.empty()) {
    EXPECT_EQ(view.messages(), std::vector<std::string>{std::string(c.message)});
    EXPECT_EQ(snapshot(), before) << "a failed check must change nothing";
    return;
  }
  EXPECT_TRUE(view.messages().empty()) << view.messages().front();
  EXPECT_EQ(view.text(Control::pEdit), c.result);
  EXPECT_TRUE(view.visible(Control::pEdit));
  EXPECT_TRUE(view.visible(Control::pText));
  const bool twoTailed = c.radio == Control::ZBtn || c.radio == Control::TBtn;
  EXPECT_EQ(view.visible(Control::TailText), twoTailed);

  // Pressing Calculate again repeats the same result.
  const Snapshot shown = snapshot();
  view.click(Control::CalcBtn);
  EXPECT_EQ(snapshot(), shown);
  EXPECT_TRUE(view.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, CalculateTest, testing::ValuesIn(kCalculateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Expected state of the form right after a test is chosen.
struct SelectionCase {
  const char* name;
  Control radio;
  TestStatistic btn;
  std::vector<Control> shown;
  Control focus;
};

const SelectionCase kSelections[] = {
    {"Z", Control::ZBtn, TestStatistic::Z, {Control::StaticText1, Control::zEdit}, Control::zEdit},
    {"t", Control::TBtn, TestStatistic::T, {Control::dfBox, Control::df1Text, Control::df1Edit, Control::StaticText1, Control::zEdit},
     Control::df1Edit},
    {"F", Control::FBtn, TestStatistic::F,
     {Control::dfBox, Control::Ntext, Control::df1Text, Control::df1Edit, Control::Dtext, Control::df2Text,
      Control::df2Edit, Control::StaticText1, Control::zEdit},
     Control::df1Edit},
    {"ChiSquare", Control::XBtn, TestStatistic::ChiSquare,
     {Control::dfBox, Control::df1Text, Control::df1Edit, Control::StaticText1, Control::zEdit}, Control::df1Edit},
};

// Starting states the selection must not depend on.
struct StartingState {
  const char* name;
  std::function<void(MemoryView&)> reach;
};

const StartingState kStartingStates[] = {
    {"fresh", [](MemoryView&) {}},
    {"ZResultShown",
     [](MemoryView& v) {
       v.click(Control::ZBtn);
       v.type(Control::zEdit, "1.96");
       v.click(Control::CalcBtn);
     }},
    {"tResultShown",
     [](MemoryView& v) {
       v.click(Control::TBtn);
       v.type(Control::df1Edit, "12");
       v.type(Control::zEdit, "2.5");
       v.click(Control::CalcBtn);
     }},
    {"FResultShown",
     [](MemoryView& v) {
       v.click(Control::FBtn);
       v.type(Control::df1Edit, "10");
       v.type(Control::df2Edit, "10");
       v.type(Control::zEdit, "2.978");
       v.click(Control::CalcBtn);
     }},
    {"afterClear",
     [](MemoryView& v) {
       v.click(Control::XBtn);
       v.type(Control::df1Edit, "3");
       v.click(Control::ClearBtn);
     }},
};

class SelectionTest : public CalculatorFormTest,
                      public testing::WithParamInterface<std::tuple<StartingState, SelectionCase>> {};

TEST_P(SelectionTest, ShowsExactlyTheFieldsOfTheTest) {
  const auto& [start, selection] = GetParam();
  start.reach(view);
  view.click(selection.radio);

  EXPECT_EQ(form.btn(), selection.btn);
  EXPECT_EQ(view.focus(), selection.focus);
  for (Control c : {Control::dfBox, Control::Ntext, Control::df1Text, Control::df1Edit, Control::Dtext,
                    Control::df2Text, Control::df2Edit, Control::StaticText1, Control::zEdit, Control::pText,
                    Control::pEdit, Control::TailText}) {
    const bool expected = std::find(selection.shown.begin(), selection.shown.end(), c) != selection.shown.end();
    EXPECT_EQ(view.visible(c), expected) << controlName(c);
  }
  for (Control c : {Control::df1Edit, Control::df2Edit, Control::zEdit}) {
    EXPECT_EQ(view.text(c), "") << controlName(c);
  }
  // F empties the result field; the others only hide it.
  if (selection.radio == Control::FBtn) {
    EXPECT_EQ(view.text(Control::pEdit), "");
  }
  for (Control c : {Control::ZBtn, Control::TBtn, Control::FBtn, Control::XBtn}) {
    EXPECT_EQ(view.value(c), c == selection.radio) << controlName(c);
  }
  EXPECT_TRUE(view.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(States, SelectionTest,
                         testing::Combine(testing::ValuesIn(kStartingStates), testing::ValuesIn(kSelections)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_then_" +
                                  std::get<1>(info.param).name;
                         });

struct KeyCase {
  const char* name;
  Control field;
  const char* key;
  bool accepted;
};

// The degrees-of-freedom fields take digits only; the statistic and result
// fields also "-", "." and "/". Backspace and tab pass everywhere. ","(44),
// "/"(47) and ":"(58) sit at the borders of the two ranges.
const KeyCase kKeyCases[] = {
    {"df1_zero", Control::df1Edit, "0", true},      {"df1_nine", Control::df1Edit, "9", true},
    {"df1_slash", Control::df1Edit, "/", false},    {"df1_colon", Control::df1Edit, ":", false},
    {"df1_minus", Control::df1Edit, "-", false},    {"df1_point", Control::df1Edit, ".", false},
    {"df1_backspace", Control::df1Edit, "\b", true}, {"df1_tab", Control::df1Edit, "\t", true},
    {"df1_letter", Control::df1Edit, "a", false},   {"df1_return", Control::df1Edit, "\r", false},
    {"df2_zero", Control::df2Edit, "0", true},      {"df2_slash", Control::df2Edit, "/", false},
    {"df2_colon", Control::df2Edit, ":", false},    {"df2_comma", Control::df2Edit, ",", false},
    {"df2_backspace", Control::df2Edit, "\b", true}, {"df2_tab", Control::df2Edit, "\t", true},
    {"z_comma", Control::zEdit, ",", false},        {"z_minus", Control::zEdit, "-", true},
    {"z_point", Control::zEdit, ".", true},         {"z_slash", Control::zEdit, "/", true},
    {"z_nine", Control::zEdit, "9", true},          {"z_colon", Control::zEdit, ":", false},
    {"z_plus", Control::zEdit, "+", false},         {"z_blank", Control::zEdit, " ", false},
    {"z_letterE", Control::zEdit, "e", false},      {"z_backspace", Control::zEdit, "\b", true},
    {"z_tab", Control::zEdit, "\t", true},          {"z_escape", Control::zEdit, "\x1b", false},
    {"z_nonAscii", Control::zEdit, "\xC3\xA9", false}, {"z_empty", Control::zEdit, "", false},
    {"p_comma", Control::pEdit, ",", false},        {"p_minus", Control::pEdit, "-", true},
    {"p_colon", Control::pEdit, ":", false},        {"p_five", Control::pEdit, "5", true},
    {"p_letter", Control::pEdit, "x", false},       {"p_tab", Control::pEdit, "\t", true},
};

class KeyFilterTest : public CalculatorFormTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyFilterTest, AcceptsItsTableAndBeepsOnceOtherwise) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(form.keyDown(c.field, c.key), !c.accepted);
  EXPECT_EQ(view.beeps(), c.accepted ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyFilterTest, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalculatorFormTest, EachFieldHasItsOwnNamedFilter) {
  EXPECT_TRUE(form.df1Edit_KeyDown("."));
  EXPECT_TRUE(form.df2Edit_KeyDown("-"));
  EXPECT_FALSE(form.zEdit_KeyDown("/"));
  EXPECT_FALSE(form.pEdit_KeyDown("."));
  EXPECT_EQ(view.beeps(), 2);
}

TEST_F(CalculatorFormTest, RefusedKeyLeavesTextAndResult) {
  calculate(Control::TBtn, "10", "", "2.228");
  const Snapshot shown = snapshot();
  view.type(Control::zEdit, "a+, ");
  view.type(Control::df1Edit, ".-");
  EXPECT_EQ(view.beeps(), 6);
  EXPECT_EQ(snapshot(), shown);
}

TEST_F(CalculatorFormTest, LengthLimitsStopFurtherCharacters) {
  view.click(Control::FBtn);
  view.type(Control::df1Edit, "12345");
  view.type(Control::df2Edit, "99999");
  view.type(Control::zEdit, "1.2.3-/9");
  EXPECT_EQ(view.text(Control::df1Edit), "1234");
  EXPECT_EQ(view.text(Control::df2Edit), "9999");
  EXPECT_EQ(view.text(Control::zEdit), "1.2.3-/");
  EXPECT_EQ(view.beeps(), 0);
  view.paste(Control::zEdit, "123456789");
  EXPECT_EQ(view.text(Control::zEdit), "1234567");
}

TEST_F(CalculatorFormTest, ResultFieldIsReadOnly) {
  calculate(Control::ZBtn, "", "", "1.96");
  view.type(Control::pEdit, "5\b");
  view.paste(Control::pEdit, "0.1");
  EXPECT_EQ(view.text(Control::pEdit), ".0500");
  EXPECT_TRUE(view.visible(Control::pEdit));
  view.type(Control::pEdit, "x");
  EXPECT_EQ(view.beeps(), 1);
}

// Any change of an input withdraws a shown result (the text stays in pEdit
// until the next Calculate overwrites it).
TEST_F(CalculatorFormTest, EditingAnInputHidesTheResult) {
  const std::vector<std::function<void(MemoryView&)>> edits = {
      [](MemoryView& v) { v.type(Control::zEdit, "7"); },
      [](MemoryView& v) { v.type(Control::zEdit, "\b"); },
      [](MemoryView& v) { v.type(Control::df1Edit, "1"); },
      [](MemoryView& v) { v.type(Control::df2Edit, "\b"); },
      [](MemoryView& v) { v.paste(Control::zEdit, "3"); },
  };
  for (std::size_t i = 0; i < edits.size(); ++i) {
    calculate(Control::FBtn, "10", "10", "2.978");
    ASSERT_TRUE(view.visible(Control::pEdit));
    edits[i](view);
    EXPECT_FALSE(view.visible(Control::pEdit)) << "edit " << i;
    EXPECT_FALSE(view.visible(Control::pText)) << "edit " << i;
    EXPECT_FALSE(view.visible(Control::TailText)) << "edit " << i;
    EXPECT_EQ(view.text(Control::pEdit), ".0500") << "edit " << i;
  }
}

TEST_F(CalculatorFormTest, TabAndSameTextChangeNothing) {
  calculate(Control::ZBtn, "", "", "1.96");
  const Snapshot shown = snapshot();
  view.type(Control::zEdit, "\t");
  view.paste(Control::zEdit, "1.96");
  EXPECT_EQ(snapshot(), shown);
}

TEST_F(CalculatorFormTest, ChoosingFAfterAZResultWithdrawsIt) {
  calculate(Control::ZBtn, "", "", "1.96");
  ASSERT_TRUE(view.visible(Control::TailText));
  view.click(Control::FBtn);
  EXPECT_FALSE(view.visible(Control::TailText));
  EXPECT_FALSE(view.visible(Control::pText));
  EXPECT_FALSE(view.visible(Control::pEdit));
  EXPECT_EQ(view.text(Control::pEdit), "");
}

TEST_F(CalculatorFormTest, ClearAfterATResult) {
  calculate(Control::TBtn, "10", "", "2.228");
  view.click(Control::ClearBtn);

  EXPECT_EQ(form.btn(), TestStatistic::None);
  EXPECT_EQ(view.text(Control::zEdit), "");
  EXPECT_EQ(view.text(Control::pEdit), "");
  EXPECT_EQ(view.text(Control::df1Edit), "10") << "hidden, but keeps its text";
  for (Control c : {Control::Ntext, Control::Dtext, Control::df1Text, Control::df2Text, Control::df1Edit,
                    Control::df2Edit, Control::TailText, Control::pText, Control::pEdit, Control::zEdit,
                    Control::StaticText1}) {
    EXPECT_FALSE(view.visible(c)) << controlName(c);
  }
  EXPECT_TRUE(view.visible(Control::dfBox)) << "keeps its visibility until the next selection";
  for (Control c : {Control::ZBtn, Control::TBtn, Control::FBtn, Control::XBtn}) EXPECT_FALSE(view.value(c));
  EXPECT_EQ(view.focus(), Control::zEdit);

  const Snapshot cleared = snapshot();
  view.click(Control::ClearBtn);
  EXPECT_EQ(snapshot(), cleared) << "Clear twice is Clear once";

  view.click(Control::CalcBtn);
  EXPECT_EQ(lastMessage(), kNoTest);

  view.click(Control::TBtn);
  EXPECT_EQ(view.text(Control::df1Edit), "");
}

TEST_F(CalculatorFormTest, ClearWithNothingSelected) {
  view.click(Control::ClearBtn);
  EXPECT_EQ(form.btn(), TestStatistic::None);
  EXPECT_FALSE(view.visible(Control::zEdit));
  EXPECT_FALSE(view.visible(Control::dfBox));
  EXPECT_TRUE(view.messages().empty());
}

TEST_F(CalculatorFormTest, ClearAfterAZResultKeepsDfBoxHidden) {
  calculate(Control::ZBtn, "", "", "2.576");
  view.click(Control::ClearBtn);
  EXPECT_FALSE(view.visible(Control::dfBox));
}

// A person's whole session: choose, type, calculate, correct, clear.
TEST_F(CalculatorFormTest, SelectTypeCalculateClear) {
  view.click(Control::TBtn);
  view.type(Control::df1Edit, "10");
  view.type(Control::zEdit, "2.228");
  view.click(Control::CalcBtn);
  EXPECT_EQ(view.text(Control::pEdit), ".0500");
  EXPECT_TRUE(view.visible(Control::TailText));

  view.type(Control::zEdit, "\b\b\b\b\b");
  view.type(Control::zEdit, "12.706");
  EXPECT_FALSE(view.visible(Control::pEdit));
  view.type(Control::df1Edit, "\b");
  view.click(Control::CalcBtn);
  EXPECT_EQ(view.text(Control::pEdit), ".0500");  // 12.706 with 1 df

  view.click(Control::XBtn);
  view.type(Control::df1Edit, "10");
  view.click(Control::CalcBtn);
  EXPECT_EQ(lastMessage(), kEnterChi);
  view.type(Control::zEdit, "18.307");
  view.click(Control::CalcBtn);
  EXPECT_EQ(view.text(Control::pEdit), ".0500");
  EXPECT_FALSE(view.visible(Control::TailText));

  view.click(Control::ClearBtn);
  view.click(Control::CalcBtn);
  EXPECT_EQ(view.messages(), (std::vector<std::string>{std::string(kEnterChi), std::string(kNoTest)}));
  EXPECT_EQ(view.beeps(), 0);
}

}  // namespace
