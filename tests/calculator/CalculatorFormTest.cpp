/*
 * Drives a calculator form through an in-memory window and checks what the user would see, hear
 * and be told. Clicks, keystrokes and pastes go in through the window, which is attached to the
 * form; the form answers through a counting wrapper around that same window, so tests read results
 * from the window and call counts from the wrapper. Tables of cases cover calculation, selection
 * and key filtering, while the single tests cover sequences in which one action depends on what
 * the last one left behind. Whole-window snapshots taken around an action show that nothing else
 * changed. After every test built on the fixture, its teardown requires that no view call followed
 * a message within the same action.
 */
#include "calculator/CalculatorForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calculator/CalculatorView.h"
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
  // The three arrays are indexed by a control's numeric value, so they rely on the Control
  // enumerators running from 0 to kControlCount - 1 without gaps.
  std::array<std::string, kControlCount> texts;
  std::array<bool, kControlCount> visible;
  std::array<bool, kControlCount> values;
  std::string announcement;
  std::string resultDescription;
  // Compares every member, so a field added here takes part at once, but snapshot() has to fill
  // it. Focus, messages, beeps and accessible names are not held here; a test that cares about
  // them must check them separately.
  bool operator==(const Snapshot&) const = default;
};

// Passes the form's calls on to the in-memory window, counting those that
// screen readers hear of even when they repeat what the window already
// holds: an announcement (or its withdrawal) and a field's new name.
class CountingView final : public calculator::CalculatorView {
 public:
  // Keeps only a reference and owns nothing, so the window passed in must outlive this object.
  explicit CountingView(MemoryView& view) : view_(view) {}

  // Reads and the calls below that are of no interest to screen readers are forwarded uncounted;
  // only announce() and setAccessibleName() touch a counter.
  std::string text(Control field) const override { return view_.text(field); }
  void setText(Control field, std::string_view text) override { view_.setText(field, text); }
  void setVisible(Control control, bool visible) override { view_.setVisible(control, visible); }
  void setValue(Control radio, bool selected) override { view_.setValue(radio, selected); }
  void setFocus(Control field) override { view_.setFocus(field); }
  void showMessage(std::string_view message) override { view_.showMessage(message); }
  void beep() override { view_.beep(); }
  void announce(std::string_view summary, std::string_view description) override {
    // Counts the call whatever its text, so a withdrawal with empty strings adds one just as a new
    // result does.
    ++announcements;
    view_.announce(summary, description);
  }
  void setAccessibleName(Control field, std::string_view name) override {
    ++renames;
    view_.setAccessibleName(field, name);
  }

  // Both counters only ever grow. A test that wants the effect of one step notes the value before
  // it and compares the difference.
  int announcements = 0;
  int renames = 0;

 private:
  MemoryView& view_;
};

// GoogleTest builds a new fixture for each test and for each row of a table, so window, counters
// and form start fresh every time and no test can lean on another.
class CalculatorFormTest : public testing::Test {
 protected:
  // The body runs after all members are constructed, so the form handed to the window is complete.
  CalculatorFormTest() { view.attach(form); }

  // Every path the test took kept the rule that a message ends the action.
  void TearDown() override { EXPECT_EQ(view.callsAfterMessage(), std::vector<std::string>{}); }

  Snapshot snapshot() const {
    // The two bool arrays hold indeterminate values until the loop has written every index, so the
    // loop must cover the whole control range.
    Snapshot s;
    for (int i = 0; i < kControlCount; ++i) {
      const auto c = static_cast<Control>(i);
      s.texts[i] = view.text(c);
      s.visible[i] = view.visible(c);
      s.values[i] = view.value(c);
    }
    s.announcement = view.announcement();
    s.resultDescription = view.resultDescription();
    return s;
  }

  // Pastes each non-empty input (a paste reaches the field whatever its
  // characters) and presses Calculate.
  void calculate(Control radio, const char* df1, const char* df2, const char* statistic) {
    // The radio button has to come first, because choosing a test empties the input fields and
    // would wipe anything pasted earlier. An empty argument therefore leaves its field empty. Null
    // is not allowed, as each pointer is dereferenced to look for the terminating zero.
    view.click(radio);
    if (*df1) view.paste(Control::df1Edit, df1);
    if (*df2) view.paste(Control::df2Edit, df2);
    if (*statistic) view.paste(Control::zEdit, statistic);
    view.click(Control::CalcBtn);
  }

  // Calling back() on an empty vector is undefined, so having no message yields an empty string,
  // which simply fails to match an expected one.
  std::string lastMessage() const { return view.messages().empty() ? "" : view.messages().back(); }

  // The order of these three members matters. Each is built from the one above it, and destruction
  // runs in reverse, so the form goes first while the wrapper and the window it refers to still
  // exist.
  MemoryView view;
  CountingView counted{view};
  CalculatorForm form{counted};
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
  // With no test chosen, Calculate must stop at that point: one message, before any field is
  // checked.
  view.click(Control::CalcBtn);
  EXPECT_EQ(view.messages(), std::vector<std::string>{std::string(kNoTest)});
  // Calculate asks for the statistic field's focus, but it is hidden.
  EXPECT_EQ(view.focus(), std::nullopt);
}

TEST_F(CalculatorFormTest, EventOpenEmptiesResultAndStatistic) {
  // Gives both fields something to lose, so that finding them empty after Event_Open() means
  // something.
  view.setText(Control::pEdit, ".1234");
  view.setText(Control::zEdit, "1");
  form.Event_Open();
  EXPECT_EQ(view.text(Control::pEdit), "");
  EXPECT_EQ(view.text(Control::zEdit), "");
}

// One press of Calculate. A row sets either message or result; if message is set, result is never
// looked at. Designated initializers must follow the order of declaration, so reordering these
// fields breaks the table.
struct CalculateCase {
  // Becomes the last part of the test's name, so it must be unique in the table and use only
  // letters, digits and underscores.
  const char* name;
  Control radio;
  const char* df1 = "";
  const char* df2 = "";
  // The inputs are text, as the user enters them, because conversion is part of what is tested. A
  // pasted "2.9" degrees of freedom counts as 2, giving .4226 for t = 1, and "0.9" becomes 0 and
  // is out of range. A lone "-" reads as zero: Z then gives .9999, whereas F reports its range,
  // which starts at 1.
  const char* statistic = "";
  std::string_view message = "";  // empty: a result is shown
  // Four decimals without a leading zero. The scale ends at .9999, so a statistic of zero, whose
  // probability is 1, is expected as ".9999" and not "1.0000".
  std::string_view result = "";
};

// Checks run in a fixed order (degrees of freedom, then an empty statistic,
// then its range) and only the first failure is reported.
const CalculateCase kCalculateCases[] = {
    {.name = "Z_empty", .radio = Control::ZBtn, .message = kEnterZ},
    {.name = "Z_lowerBound", .radio = Control::ZBtn, .statistic = "-9", .result = ".0000"},
    {.name = "Z_upperBound", .radio = Control::ZBtn, .statistic = "9", .result = ".0000"},
    {.name = "Z_belowRange", .radio = Control::ZBtn, .statistic = "-9.01", .message = kZRange},
    {.name = "Z_aboveRange", .radio = Control::ZBtn, .statistic = "9.001", .message = kZRange},
    {.name = "Z_loneMinus", .radio = Control::ZBtn, .statistic = "-", .result = ".9999"},
    {.name = "Z_lonePoint", .radio = Control::ZBtn, .statistic = ".", .result = ".9999"},
    {.name = "Z_196", .radio = Control::ZBtn, .statistic = "1.96", .result = ".0500"},
    {.name = "Z_pastedExponent", .radio = Control::ZBtn, .statistic = "1e1", .message = kZRange},
    {.name = "t_allEmpty", .radio = Control::TBtn, .message = kDfRange},
    {.name = "t_dfZero", .radio = Control::TBtn, .df1 = "0", .statistic = "1", .message = kDfRange},
    {.name = "t_dfDoubleZero", .radio = Control::TBtn, .df1 = "00", .statistic = "1", .message = kDfRange},
    {.name = "t_dfPastedFraction", .radio = Control::TBtn, .df1 = "2.9", .statistic = "1", .result = ".4226"},
    {.name = "t_dfPastedBelowOne", .radio = Control::TBtn, .df1 = "0.9", .statistic = "1", .message = kDfRange},
    {.name = "t_dfAboveRange", .radio = Control::TBtn, .df1 = "1e4", .statistic = "1", .message = kDfRange},
    {.name = "t_dfBeyondInt64", .radio = Control::TBtn, .df1 = "1e99", .statistic = "1", .message = kDfRange},
    {.name = "t_emptyValue", .radio = Control::TBtn, .df1 = "1", .message = kEnterT},
    {.name = "t_typical", .radio = Control::TBtn, .df1 = "10", .statistic = "2.228", .result = ".0500"},
    {.name = "t_maxDf", .radio = Control::TBtn, .df1 = "9999", .statistic = "1.96", .result = ".0500"},
    {.name = "t_zero", .radio = Control::TBtn, .df1 = "1", .statistic = "0", .result = ".9999"},
    {.name = "t_upperBound", .radio = Control::TBtn, .df1 = "1", .statistic = "999", .result = ".0006"},
    {.name = "t_negative", .radio = Control::TBtn, .df1 = "1", .statistic = "-1", .message = kTRange},
    {.name = "t_aboveRange", .radio = Control::TBtn, .df1 = "1", .statistic = "999.5", .message = kTRange},
    {.name = "F_allEmpty", .radio = Control::FBtn, .message = kNumeratorRange},
    {.name = "F_denominatorEmpty", .radio = Control::FBtn, .df1 = "5", .message = kDenominatorRange},
    {.name = "F_emptyValue", .radio = Control::FBtn, .df1 = "5", .df2 = "10", .message = kEnterF},
    {.name = "F_belowOne", .radio = Control::FBtn, .df1 = "5", .df2 = "10", .statistic = "0.99", .message = kFRange},
    {.name = "F_zero", .radio = Control::FBtn, .df1 = "5", .df2 = "10", .statistic = "0", .message = kFRange},
    {.name = "F_loneMinus", .radio = Control::FBtn, .df1 = "5", .df2 = "10", .statistic = "-", .message = kFRange},
    {.name = "F_lowerBound", .radio = Control::FBtn, .df1 = "1", .df2 = "1", .statistic = "1", .result = ".5000"},
    {.name = "F_upperBound", .radio = Control::FBtn, .df1 = "1", .df2 = "1", .statistic = "9999", .result = ".0064"},
    {.name = "F_typical", .radio = Control::FBtn, .df1 = "10", .df2 = "10", .statistic = "2.978", .result = ".0500"},
    {.name = "F_aboveRange", .radio = Control::FBtn, .df1 = "10", .df2 = "10", .statistic = "10000",
     .message = kFRange},
    {.name = "Chi_emptyDf", .radio = Control::XBtn, .statistic = "3.841", .message = kDfRange},
    {.name = "Chi_emptyValue", .radio = Control::XBtn, .df1 = "1", .message = kEnterChi},
    {.name = "Chi_zero", .radio = Control::XBtn, .df1 = "1", .statistic = "0", .result = ".9999"},
    {.name = "Chi_negative", .radio = Control::XBtn, .df1 = "1", .statistic = "-1", .message = kChiRange},
    {.name = "Chi_aboveRange", .radio = Control::XBtn, .df1 = "1", .statistic = "10000", .message = kChiRange},
    {.name = "Chi_typical", .radio = Control::XBtn, .df1 = "1", .statistic = "3.841", .result = ".0500"},
    {.name = "Chi_farAboveDf", .radio = Control::XBtn, .df1 = "1", .statistic = "1422", .result = ".0000"},
    {.name = "Chi_zeroWeightAboveDf", .radio = Control::XBtn, .df1 = "1", .statistic = "9999", .result = ".0000"},
    {.name = "Chi_zeroWeightBelowDf", .radio = Control::XBtn, .df1 = "1000", .statistic = "0.5", .result = ".9999"},
};

// A failing row names its inputs and what it expected.
void PrintTo(const CalculateCase& c, std::ostream* os) {
  *os << c.name << ": " << controlName(c.radio) << " df1 \"" << c.df1 << "\" df2 \"" << c.df2 << "\" statistic \""
      << c.statistic << "\", expecting ";
  // Follows the same rule as the test itself: an empty message means that the row expects a
  // result.
  if (c.message.empty()) {
    *os << "\"" << c.result << "\"";
  } else {
    *os << "the message \"" << c.message << "\"";
  }
}

class CalculateTest : public CalculatorFormTest, public testing::WithParamInterface<CalculateCase> {};

// Fills the fields itself instead of using calculate(), because the snapshot has to be taken after
// the inputs are in and before the button is pressed.
TEST_P(CalculateTest, ChecksInOrderThenShowsTheResult) {
  const CalculateCase& c = GetParam();
  view.click(c.radio);
  if (*c.df1) view.paste(Control::df1Edit, c.df1);
  if (*c.df2) view.paste(Control::df2Edit, c.df2);
  if (*c.statistic) view.paste(Control::zEdit, c.statistic);
  const Snapshot before = snapshot();
  // Where df1Edit is on show, this puts the focus on a field other than zEdit, so finding it on
  // zEdit afterwards is the work of Calculate. Snapshot does not record focus, so the comparison
  // below is unaffected.
  view.setFocus(Control::df1Edit);

  view.click(Control::CalcBtn);

  EXPECT_EQ(view.focus(), Control::zEdit);
  if (!c.message.empty()) {
    // Compares the whole list, so a second message would fail too. For example, "t_allEmpty" lacks
    // both degrees of freedom and statistic, yet only the degrees-of-freedom message may appear.
    EXPECT_EQ(view.messages(), std::vector<std::string>{std::string(c.message)});
    EXPECT_EQ(snapshot(), before) << "a failed check must change nothing";
    return;
  }
  // The streamed part is evaluated only when the assertion fails, that is, when there is at least
  // one message, so front() is never called on an empty list.
  EXPECT_TRUE(view.messages().empty()) << view.messages().front();
  EXPECT_EQ(view.text(Control::pEdit), c.result);
  EXPECT_TRUE(view.visible(Control::pEdit));
  EXPECT_TRUE(view.visible(Control::pText));
  // Only Z and t results carry the two-tailed caption; for F and chi-square it has to stay hidden.
  const bool twoTailed = c.radio == Control::ZBtn || c.radio == Control::TBtn;
  EXPECT_EQ(view.visible(Control::TailText), twoTailed);

  // Pressing Calculate again repeats the same result.
  const Snapshot shown = snapshot();
  // The snapshot includes the announcement and its description, so a repeated press must leave
  // those as they were, along with the visible result.
  view.click(Control::CalcBtn);
  EXPECT_EQ(snapshot(), shown);
  EXPECT_TRUE(view.messages().empty());
}

// The row's name ends the test's name, as in
// "Cases/CalculateTest.ChecksInOrderThenShowsTheResult/Z_196", which lets a single row be run with
// a filter.
INSTANTIATE_TEST_SUITE_P(Cases, CalculateTest, testing::ValuesIn(kCalculateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Expected state of the form right after a test is chosen.
struct SelectionCase {
  const char* name;
  Control radio;
  TestStatistic btn;
  // Lists what must be visible among the controls that the test loops over; one from that loop
  // that is absent here must be hidden, so leaving a control out is a claim in itself.
  std::vector<Control> shown;
  // The first field to fill in: zEdit for Z, which has no degrees of freedom, and df1Edit for the
  // others.
  Control focus;
  const char* df1Name = "Degrees of freedom";  // what a screen reader calls df1Edit
};

// No row lists pText, pEdit or TailText, because choosing a test must never leave a result on
// show, whatever was there before.
const SelectionCase kSelections[] = {
    {.name = "Z", .radio = Control::ZBtn, .btn = TestStatistic::Z, .shown = {Control::StaticText1, Control::zEdit},
     .focus = Control::zEdit},
    {.name = "t", .radio = Control::TBtn, .btn = TestStatistic::T,
     .shown = {Control::dfBox, Control::df1Text, Control::df1Edit, Control::StaticText1, Control::zEdit},
     .focus = Control::df1Edit},
    {.name = "F", .radio = Control::FBtn, .btn = TestStatistic::F,
     .shown = {Control::dfBox, Control::Ntext, Control::df1Text, Control::df1Edit, Control::Dtext, Control::df2Text,
               Control::df2Edit, Control::StaticText1, Control::zEdit},
     .focus = Control::df1Edit, .df1Name = "Numerator degrees of freedom"},
    {.name = "ChiSquare", .radio = Control::XBtn, .btn = TestStatistic::ChiSquare,
     .shown = {Control::dfBox, Control::df1Text, Control::df1Edit, Control::StaticText1, Control::zEdit},
     .focus = Control::df1Edit},
};

// Starting states the selection must not depend on.
struct StartingState {
  const char* name;
  // Brings a fresh window into the state by user actions alone, so the form itself has gone
  // through every step that leads there.
  std::function<void(MemoryView&)> reach;
};

// Each state leaves something behind that a selection must undo: a shown result with or without
// the tail caption, filled inputs, the numerator name on df1Edit after F, or text in a hidden
// field after Clear.
const StartingState kStartingStates[] = {
    {"fresh", [](MemoryView&) {}},
    {"ZResultShown",
     [](MemoryView& v) {
       // As in calculate(), the choice has to precede the typing, since it empties the inputs.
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
       // Clear hides df1Edit but, as the test of Clear after a t result shows, does not empty it.
       // The next selection therefore has to remove the "3" itself.
       v.click(Control::XBtn);
       v.type(Control::df1Edit, "3");
       v.click(Control::ClearBtn);
     }},
};

// GoogleTest finds these overloads because they share a namespace with their types. It also uses
// them for the members of a tuple, so a failing combination is printed by its names.
void PrintTo(const StartingState& s, std::ostream* os) { *os << s.name; }
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << "choosing " << c.name; }

// Each parameter pairs one starting state with one selection. Combine() builds the full product,
// so five states and four selections give twenty tests.
class SelectionTest : public CalculatorFormTest,
                      public testing::WithParamInterface<std::tuple<StartingState, SelectionCase>> {};

TEST_P(SelectionTest, ShowsExactlyTheFieldsOfTheTest) {
  const auto& [start, selection] = GetParam();
  start.reach(view);
  view.click(selection.radio);

  EXPECT_EQ(form.btn(), selection.btn);
  EXPECT_EQ(view.focus(), selection.focus);
  // Goes through all controls whose visibility depends on the selection, not just the expected
  // ones, so that a leftover from the starting state is caught as well as a missing field.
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
  // Exactly the chosen radio button may be set; the one used to reach the starting state must have
  // been released.
  for (Control c : {Control::ZBtn, Control::TBtn, Control::FBtn, Control::XBtn}) {
    EXPECT_EQ(view.value(c), c == selection.radio) << controlName(c);
  }
  // Coming from F, the field still bears the numerator's name, so for the other tests this checks
  // that the selection gives the ordinary one back.
  EXPECT_EQ(view.accessibleName(Control::df1Edit), selection.df1Name);
  EXPECT_EQ(view.accessibleName(Control::df2Edit), "Denominator degrees of freedom");
  EXPECT_TRUE(view.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(States, SelectionTest,
                         testing::Combine(testing::ValuesIn(kStartingStates), testing::ValuesIn(kSelections)),
                         [](const auto& info) {
                           // Joins both names, as in "afterClear_then_F". Since each table has
                           // unique names, the combinations are unique too.
                           return std::string(std::get<0>(info.param).name) + "_then_" +
                                  std::get<1>(info.param).name;
                         });

struct KeyCase {
  const char* name;
  Control field;
  // A string and not a single character, because one key can deliver several bytes, as the
  // non-ASCII row does, or none at all.
  const char* key;
  bool accepted;
};

// The degrees-of-freedom fields take digits only; the statistic and result
// fields also "-", "." and "/". Backspace and tab pass everywhere. ","(44),
// "/"(47) and ":"(58) sit at the borders of the two ranges.
const KeyCase kKeyCases[] = {
    {.name = "df1_zero", .field = Control::df1Edit, .key = "0", .accepted = true},
    {.name = "df1_nine", .field = Control::df1Edit, .key = "9", .accepted = true},
    {.name = "df1_slash", .field = Control::df1Edit, .key = "/", .accepted = false},
    {.name = "df1_colon", .field = Control::df1Edit, .key = ":", .accepted = false},
    {.name = "df1_minus", .field = Control::df1Edit, .key = "-", .accepted = false},
    {.name = "df1_point", .field = Control::df1Edit, .key = ".", .accepted = false},
    {.name = "df1_backspace", .field = Control::df1Edit, .key = "\b", .accepted = true},
    {.name = "df1_tab", .field = Control::df1Edit, .key = "\t", .accepted = true},
    {.name = "df1_letter", .field = Control::df1Edit, .key = "a", .accepted = false},
    {.name = "df1_return", .field = Control::df1Edit, .key = "\r", .accepted = false},
    {.name = "df2_zero", .field = Control::df2Edit, .key = "0", .accepted = true},
    {.name = "df2_slash", .field = Control::df2Edit, .key = "/", .accepted = false},
    {.name = "df2_colon", .field = Control::df2Edit, .key = ":", .accepted = false},
    {.name = "df2_comma", .field = Control::df2Edit, .key = ",", .accepted = false},
    {.name = "df2_backspace", .field = Control::df2Edit, .key = "\b", .accepted = true},
    {.name = "df2_tab", .field = Control::df2Edit, .key = "\t", .accepted = true},
    {.name = "z_comma", .field = Control::zEdit, .key = ",", .accepted = false},
    {.name = "z_minus", .field = Control::zEdit, .key = "-", .accepted = true},
    {.name = "z_point", .field = Control::zEdit, .key = ".", .accepted = true},
    {.name = "z_slash", .field = Control::zEdit, .key = "/", .accepted = true},
    {.name = "z_nine", .field = Control::zEdit, .key = "9", .accepted = true},
    {.name = "z_colon", .field = Control::zEdit, .key = ":", .accepted = false},
    {.name = "z_plus", .field = Control::zEdit, .key = "+", .accepted = false},
    {.name = "z_blank", .field = Control::zEdit, .key = " ", .accepted = false},
    {.name = "z_letterE", .field = Control::zEdit, .key = "e", .accepted = false},
    {.name = "z_backspace", .field = Control::zEdit, .key = "\b", .accepted = true},
    {.name = "z_tab", .field = Control::zEdit, .key = "\t", .accepted = true},
    {.name = "z_escape", .field = Control::zEdit, .key = "\x1b", .accepted = false},
    {.name = "z_nonAscii", .field = Control::zEdit, .key = "\xC3\xA9", .accepted = false},
    {.name = "z_empty", .field = Control::zEdit, .key = "", .accepted = false},
    {.name = "p_comma", .field = Control::pEdit, .key = ",", .accepted = false},
    {.name = "p_minus", .field = Control::pEdit, .key = "-", .accepted = true},
    {.name = "p_colon", .field = Control::pEdit, .key = ":", .accepted = false},
    {.name = "p_five", .field = Control::pEdit, .key = "5", .accepted = true},
    {.name = "p_letter", .field = Control::pEdit, .key = "x", .accepted = false},
    {.name = "p_tab", .field = Control::pEdit, .key = "\t", .accepted = true},
};

// The key by its byte codes, as most of them print nothing.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name << ": " << controlName(c.field) << " key {";
  // Stops at the terminating zero, so the empty key prints as "{}". Going through unsigned char
  // keeps bytes above 127 positive: "\xC3\xA9" prints as "{195 169}".
  for (const char* k = c.key; *k != '\0'; ++k) {
    *os << (k == c.key ? "" : " ") << static_cast<int>(static_cast<unsigned char>(*k));
  }
  *os << "}, expecting it " << (c.accepted ? "accepted" : "refused");
}

class KeyFilterTest : public CalculatorFormTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyFilterTest, AcceptsItsTableAndBeepsOnceOtherwise) {
  const KeyCase& c = GetParam();
  // keyDown() returns true when the key was refused, hence the negation.
  EXPECT_EQ(form.keyDown(c.field, c.key), !c.accepted);
  // One beep per refused key, not per byte: the two-byte key beeps once, and so does the empty
  // one.
  EXPECT_EQ(view.beeps(), c.accepted ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyFilterTest, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The keys are chosen to tell the filters apart: "." and "-" are refused by the degrees-of-freedom
// fields but accepted by the other two, so a handler using the wrong filter fails. The two
// refusals make the two beeps.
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
  // Four refused characters in zEdit, including the blank, and two in df1Edit.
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
  // The surplus characters are all ones the filter accepts. The length limit drops them silently,
  // so a beep here would mean that the filter had refused them.
  EXPECT_EQ(view.beeps(), 0);
  // A paste replaces the old text and is cut to the same limit: of nine digits, the first seven
  // remain.
  view.paste(Control::zEdit, "123456789");
  EXPECT_EQ(view.text(Control::zEdit), "1234567");
}

TEST_F(CalculatorFormTest, ResultFieldIsReadOnly) {
  calculate(Control::ZBtn, "", "", "1.96");
  // Both keys pass the filter, so they do not beep, yet neither changes the text or hides the
  // result, as this field is not an input.
  view.type(Control::pEdit, "5\b");
  view.paste(Control::pEdit, "0.1");
  EXPECT_EQ(view.text(Control::pEdit), ".0500");
  EXPECT_TRUE(view.visible(Control::pEdit));
  // The filter still works on the read-only field, so a character outside its table beeps.
  view.type(Control::pEdit, "x");
  EXPECT_EQ(view.beeps(), 1);
}

// Any change of an input withdraws a shown result (the text stays in pEdit
// until the next Calculate overwrites it).
TEST_F(CalculatorFormTest, EditingAnInputHidesTheResult) {
  // Each edit really changes its field and stays within the length limits: "2.978" becomes
  // "2.9787", for instance. An edit that left the text as it was would keep the result.
  const std::vector<std::function<void(MemoryView&)>> edits = {
      [](MemoryView& v) { v.type(Control::zEdit, "7"); },
      [](MemoryView& v) { v.type(Control::zEdit, "\b"); },
      [](MemoryView& v) { v.type(Control::df1Edit, "1"); },
      [](MemoryView& v) { v.type(Control::df2Edit, "\b"); },
      [](MemoryView& v) { v.paste(Control::zEdit, "3"); },
  };
  for (std::size_t i = 0; i < edits.size(); ++i) {
    // Every round needs a result on show again, because the previous edit has hidden it; choosing
    // F anew also discards what that edit left in the fields.
    calculate(Control::FBtn, "10", "10", "2.978");
    // Stops the test if no result appeared, as the checks for hidden fields would then pass
    // without proving anything.
    ASSERT_TRUE(view.visible(Control::pEdit));
    edits[i](view);
    EXPECT_FALSE(view.visible(Control::pEdit)) << "edit " << i;
    EXPECT_FALSE(view.visible(Control::pText)) << "edit " << i;
    EXPECT_FALSE(view.visible(Control::TailText)) << "edit " << i;
    EXPECT_EQ(view.text(Control::pEdit), ".0500") << "edit " << i;
    EXPECT_EQ(view.announcement(), "") << "edit " << i;
  }
}

// Screen readers hear the result as the window shows it, captions and all;
// once it is hidden, by any route, nothing of it is left to be read. The
// withdrawal is told once, as the result goes: later edits, choices and
// Clear tell screen readers nothing more.
TEST_F(CalculatorFormTest, TheResultIsAnnouncedWithItsCaptionsAndWithdrawnWithIt) {
  // The announcement joins the caption "p", the result and, for Z and t, the tail caption; the
  // description holds the tail caption alone and is empty for F and chi-square.
  const struct {
    Control radio;
    const char* df1;
    const char* df2;
    const char* statistic;
    const char* announcement;
    const char* description;
  } results[] = {
      {Control::ZBtn, "", "", "1.96", "p .0500, two-tailed", "two-tailed"},
      {Control::TBtn, "10", "", "2.228", "p .0500, two-tailed", "two-tailed"},
      {Control::FBtn, "10", "10", "2.978", "p .0500", ""},
      {Control::XBtn, "1", "", "1422", "p .0000", ""},
  };
  // The ways for a result to go. Paired with a Z result, "choosing Z" picks the same test again,
  // which must withdraw the result as well.
  const std::vector<std::pair<const char*, std::function<void(MemoryView&)>>> hidings = {
      {"choosing Z", [](MemoryView& v) { v.click(Control::ZBtn); }},
      {"choosing F", [](MemoryView& v) { v.click(Control::FBtn); }},
      {"Clear", [](MemoryView& v) { v.click(Control::ClearBtn); }},
      {"an edit", [](MemoryView& v) { v.type(Control::zEdit, "\b"); }},
  };
  for (const auto& r : results) {
    for (const auto& [hiding, hide] : hidings) {
      calculate(r.radio, r.df1, r.df2, r.statistic);
      EXPECT_EQ(view.announcement(), r.announcement) << controlName(r.radio);
      EXPECT_EQ(view.resultDescription(), r.description) << controlName(r.radio);
      // Taken after the result was announced, so the withdrawal alone must account for the next
      // call. The loops share one fixture, which rules out checking absolute counts.
      const int announced = counted.announcements;
      hide(view);
      EXPECT_EQ(view.announcement(), "") << controlName(r.radio) << ", then " << hiding;
      EXPECT_EQ(view.resultDescription(), "") << controlName(r.radio) << ", then " << hiding;
      EXPECT_EQ(counted.announcements, announced + 1) << controlName(r.radio) << ", then " << hiding;
      // Nothing is left to withdraw from here on, so typing, choosing and clearing must not add a
      // call.
      view.type(Control::zEdit, "5\b");
      view.click(Control::TBtn);
      view.type(Control::df1Edit, "1");
      view.click(Control::ClearBtn);
      EXPECT_EQ(counted.announcements, announced + 1) << controlName(r.radio) << ", then " << hiding << ", then more";
    }
  }
}

TEST_F(CalculatorFormTest, TabAndSameTextChangeNothing) {
  calculate(Control::ZBtn, "", "", "1.96");
  const Snapshot shown = snapshot();
  // Tab passes the filter but adds no text, and the paste repeats what the field already holds. A
  // result is withdrawn by a change of text, not by mere activity in a field.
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
  // The field is hidden by now but still holds the focus, where Calculate had put it.
  EXPECT_EQ(view.focus(), Control::zEdit);

  const Snapshot cleared = snapshot();
  view.click(Control::ClearBtn);
  EXPECT_EQ(snapshot(), cleared) << "Clear twice is Clear once";

  view.click(Control::CalcBtn);
  EXPECT_EQ(lastMessage(), kNoTest);

  // Clear left "10" in the hidden field; it is the next selection that empties it, so old degrees
  // of freedom never reappear.
  view.click(Control::TBtn);
  EXPECT_EQ(view.text(Control::df1Edit), "");
}

// The first field is the numerator's only while F is chosen: Clear gives it
// its own name back, as the next test would. It is renamed only when its
// name changes, as screen readers hear each rename.
TEST_F(CalculatorFormTest, TheFirstFieldIsNamedTheNumeratorsOnlyWhileFIsChosen) {
  // The field starts with its ordinary name, so choosing t needs no rename. F makes the first,
  // choosing F again none, Clear the second, and the second Clear and chi-square none, which ends
  // at two.
  EXPECT_EQ(view.accessibleName(Control::df1Edit), "Degrees of freedom");
  view.click(Control::TBtn);
  EXPECT_EQ(counted.renames, 0);
  view.click(Control::FBtn);
  view.click(Control::FBtn);
  EXPECT_EQ(view.accessibleName(Control::df1Edit), "Numerator degrees of freedom");
  EXPECT_EQ(counted.renames, 1);
  view.click(Control::ClearBtn);
  view.click(Control::ClearBtn);
  view.click(Control::XBtn);
  EXPECT_EQ(view.accessibleName(Control::df1Edit), "Degrees of freedom");
  EXPECT_EQ(counted.renames, 2);
}

TEST_F(CalculatorFormTest, ClearWithNothingSelected) {
  view.click(Control::ClearBtn);
  EXPECT_EQ(form.btn(), TestStatistic::None);
  EXPECT_FALSE(view.visible(Control::zEdit));
  EXPECT_FALSE(view.visible(Control::dfBox));
  EXPECT_TRUE(view.messages().empty());
}

// Clear leaves dfBox as it finds it: Z never showed the box, so it stays hidden, whereas after a t
// result it stays visible.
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

  // Five backspaces remove the five characters of "2.228"; the new value must not be appended to
  // the old one.
  view.type(Control::zEdit, "\b\b\b\b\b");
  view.type(Control::zEdit, "12.706");
  EXPECT_FALSE(view.visible(Control::pEdit));
  // Shortens "10" to "1", the degrees of freedom for which 12.706 gives .0500.
  view.type(Control::df1Edit, "\b");
  view.click(Control::CalcBtn);
  EXPECT_EQ(view.text(Control::pEdit), ".0500");  // 12.706 with 1 df

  view.click(Control::XBtn);
  view.type(Control::df1Edit, "10");
  // Choosing chi-square emptied the statistic, so this press passes the degrees-of-freedom check
  // and stops at the missing value.
  view.click(Control::CalcBtn);
  EXPECT_EQ(lastMessage(), kEnterChi);
  view.type(Control::zEdit, "18.307");
  view.click(Control::CalcBtn);
  EXPECT_EQ(view.text(Control::pEdit), ".0500");
  EXPECT_FALSE(view.visible(Control::TailText));

  view.click(Control::ClearBtn);
  view.click(Control::CalcBtn);
  // The window keeps its messages for the whole session, so this also shows that none of the
  // successful calculations produced one.
  EXPECT_EQ(view.messages(), (std::vector<std::string>{std::string(kEnterChi), std::string(kNoTest)}));
  EXPECT_EQ(view.beeps(), 0);
}

// The in-memory window tells a form that goes on after a message, which on
// the page would act behind the open box, from one that stops.
TEST(MemoryViewTest, RecordsEveryViewCallAfterAMessageInTheSameAction) {
  MemoryView view;
  view.act([&] {
    // Precedes the message and is therefore missing from the expected list. After it, even a mere
    // read such as text() and a second message are recorded.
    view.setFocus(Control::zEdit);
    view.showMessage(kNoTest);
    view.setVisible(Control::pEdit, true);
    view.text(Control::zEdit);
    view.beep();
    view.showMessage(kEnterZ);
  });
  EXPECT_EQ(view.callsAfterMessage(),
            (std::vector<std::string>{"setVisible(pEdit)", "text(zEdit)", "beep", "showMessage"}));
}

TEST(MemoryViewTest, AMessageBindsOnlyTheRestOfItsOwnAction) {
  MemoryView view;
  view.act([&] { view.showMessage(kNoTest); });
  // A new action starts with a clean slate, so its setFocus() is not held against the message of
  // the action before.
  view.act([&] {
    view.setFocus(Control::zEdit);
    view.act([&] { view.showMessage(kEnterZ); });  // a step within the same action
  });
  view.text(Control::zEdit);  // a test looking at the window: nobody's action
  EXPECT_TRUE(view.callsAfterMessage().empty());

  view.act([&] {
    // The message comes from a nested step, but it binds the outer action too: the setText() after
    // that step returns is recorded.
    view.act([&] { view.showMessage(kEnterZ); });
    view.setText(Control::zEdit, "1");
  });
  EXPECT_EQ(view.callsAfterMessage(), std::vector<std::string>{"setText(zEdit)"});
}

// Only push buttons and radio buttons have an Action handler; an Action of
// any other control, as a front end might pass on, changes nothing.
TEST_F(CalculatorFormTest, ActionOfAControlWithoutAHandlerChangesNothing) {
  calculate(Control::XBtn, "1", "", "3.841");
  ASSERT_EQ(view.text(Control::pEdit), ".0500");
  const Snapshot shown = snapshot();
  for (Control other : {Control::Canvas2, Control::zEdit, Control::testBox, Control::pText, Control::Label1}) {
    // Calls the form directly instead of clicking, so the form's own dispatch has to ignore the
    // control.
    form.action(other);
    EXPECT_EQ(snapshot(), shown) << controlName(other);
    // The chosen test is held by the form and is not part of a Snapshot, so it needs its own
    // check.
    EXPECT_EQ(form.btn(), TestStatistic::ChiSquare) << controlName(other);
  }
  EXPECT_TRUE(view.messages().empty());
}

}  // namespace
