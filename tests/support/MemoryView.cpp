/*
 * Keeps the state of the calculator's controls in arrays indexed by control, so a CalculatorForm
 * can run without a screen. User actions (pressKey, type, paste, click) run inside act and reach
 * the attached form through keyDown, textChange and action; the form's calls back into the view
 * change the same arrays. Text edits from either side meet in replaceText, which tells the form of
 * a change. While a step runs, the view also lists the calls made after a message was shown in
 * that step.
 */
#include "tests/support/MemoryView.h"

#include <algorithm>
#include <iterator>

#include "calculator/CalculatorForm.h"
#include "calculator/ControlFacts.h"
#include "calculator/Utf8.h"

namespace calculator {
namespace {

constexpr Control kRadios[] = {Control::ZBtn, Control::TBtn, Control::FBtn, Control::XBtn};

bool isRadio(Control control) { return std::find(std::begin(kRadios), std::end(kRadios), control) != std::end(kRadios); }

bool isInputField(Control field) {
  return field == Control::df1Edit || field == Control::df2Edit || field == Control::zEdit;
}

// Backspace removes the last character, continuation bytes included.
void eraseLastCharacter(std::string& text) {
  // The byte is tested before it is popped, so the loop ends with the lead byte gone: "1\xC3\xA9"
  // loses A9, then C3, and leaves "1".
  while (!text.empty()) {
    const bool lead = isLeadByte(text.back());
    text.pop_back();
    if (lead) break;
  }
}

}  // namespace

MemoryView::MemoryView() {
  for (const ControlFacts& control : controlTable()) {
    visible_[index(control.id)] = control.visibleAtStart;
    accessibleNames_[index(control.id)] = control.accessibleName;
  }
}

void MemoryView::attach(CalculatorForm& form) { form_ = &form; }

std::string MemoryView::text(Control field) const {
  called("text", field);
  return texts_[index(field)];
}

void MemoryView::setText(Control field, std::string_view text) {
  called("setText", field);
  replaceText(field, std::string(firstCharacters(text, maxLength(field))));
}

// Equal text returns early and raises no textChange. The new text is stored before the form is
// told, so a handler that writes the same text back ends there instead of recursing.
void MemoryView::replaceText(Control field, std::string text) {
  std::string& current = texts_[index(field)];
  if (current == text) return;
  current = std::move(text);
  if (form_ != nullptr && isInputField(field)) form_->textChange(field);
}

void MemoryView::setVisible(Control control, bool visible) {
  called("setVisible", control);
  visible_[index(control)] = visible;
}

void MemoryView::setValue(Control radio, bool selected) {
  called("setValue", radio);
  values_[index(radio)] = selected;
}

void MemoryView::setFocus(Control field) {
  called("setFocus", field);
  // As on screen, a hidden field (or one in a hidden group box) takes no focus.
  const bool inDfBox = field == Control::df1Edit || field == Control::df2Edit;
  if (!visible(field) || (inDfBox && !visible(Control::dfBox))) return;
  focus_ = field;
}

void MemoryView::showMessage(std::string_view message) {
  called("showMessage");
  messages_.emplace_back(message);
  // Set after called has run, so the first message of a step is not listed itself, but a second
  // one is. Outside a step it stays false.
  messageShown_ = acting_;
}

void MemoryView::beep() {
  called("beep");
  ++beeps_;
}

void MemoryView::announce(std::string_view summary, std::string_view description) {
  called("announce");
  announcement_ = summary;
  resultDescription_ = description;
}

void MemoryView::setAccessibleName(Control field, std::string_view name) {
  called("setAccessibleName", field);
  accessibleNames_[index(field)] = name;
}

// The list is not cleared here or in act, so it grows over successive steps.
void MemoryView::called(std::string_view operation, std::optional<Control> control) const {
  if (!acting_ || !messageShown_) return;
  std::string call(operation);
  if (control) call += "(" + std::string(controlName(*control)) + ")";
  callsAfterMessage_.push_back(std::move(call));
}

void MemoryView::act(const std::function<void()>& step) {
  // A nested step joins the outer one and leaves its flags alone, so a message shown earlier still
  // counts.
  if (acting_) return step();
  acting_ = true;
  messageShown_ = false;
  step();
  acting_ = false;
  messageShown_ = false;
}

bool MemoryView::visible(Control control) const { return visible_[index(control)]; }

bool MemoryView::value(Control radio) const { return values_[index(radio)]; }

std::size_t MemoryView::maxLength(Control field) {
  const int limit = factsOf(field).maxLength;
  // A limit of zero or less means unlimited: npos exceeds any character count.
  return limit > 0 ? static_cast<std::size_t>(limit) : std::string::npos;
}

bool MemoryView::pressKey(Control field, std::string_view key) {
  bool taken = false;
  act([&] { taken = typeKey(field, key); });
  return taken;
}

// Returns false only when the form takes the key for itself. A key typed into a full field is
// dropped, yet still returns true.
bool MemoryView::typeKey(Control field, std::string_view key) {
  if (form_ != nullptr && form_->keyDown(field, key)) return false;
  if (key == "\t" || field == Control::pEdit) return true;  // tab moves on; pEdit is read-only
  std::string edited = texts_[index(field)];
  if (key == "\b") {
    eraseLastCharacter(edited);
  } else if (characterCount(edited) < maxLength(field)) {
    edited += key;
  }
  replaceText(field, std::move(edited));
  return true;
}

void MemoryView::type(Control field, std::string_view keys) {
  // Each byte is a separate key press, so a multi-byte character has to go to pressKey whole.
  for (std::size_t i = 0; i < keys.size(); ++i) pressKey(field, keys.substr(i, 1));
}

void MemoryView::paste(Control field, std::string_view text) {
  if (field == Control::pEdit) return;
  // Replaces the whole text, cut to the field's limit, without asking keyDown.
  act([&] { replaceText(field, std::string(firstCharacters(text, maxLength(field)))); });
}

void MemoryView::click(Control control) {
  if (form_ == nullptr) return;
  act([&] {
    // One radio group: selecting one deselects the others.
    if (isRadio(control)) {
      // The selection is updated before action runs, so the form finds the new radio already
      // chosen.
      for (Control radio : kRadios) values_[index(radio)] = radio == control;
    }
    form_->action(control);
  });
}

}  // namespace calculator
