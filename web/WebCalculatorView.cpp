#include "web/WebCalculatorView.h"

#include <cstddef>

#include "calculator/ControlFacts.h"
#include "calculator/Utf8.h"

namespace {

// The page's side, in page/view.js. Texts cross as UTF-8: a pointer into the
// module's memory and a length in bytes.
#define SUMORA_IMPORT(name) __attribute__((import_module("sumora"), import_name(name)))
extern "C" {
// Writes at most `capacity` bytes of the field's text to `buffer`; returns
// the text's whole length, so that a longer text can be asked for again.
SUMORA_IMPORT("text") int pageText(int field, char* buffer, int capacity);
SUMORA_IMPORT("setText") void pageSetText(int field, const char* text, int length);
SUMORA_IMPORT("setVisible") void pageSetVisible(int control, int visible);
SUMORA_IMPORT("setValue") void pageSetValue(int radio, int selected);
SUMORA_IMPORT("setFocus") void pageSetFocus(int field);
SUMORA_IMPORT("showMessage") void pageShowMessage(const char* text, int length);
SUMORA_IMPORT("beep") void pageBeep();
SUMORA_IMPORT("announce")
void pageAnnounce(const char* summary, int summaryLength, const char* description, int descriptionLength);
SUMORA_IMPORT("setAccessibleName") void pageSetAccessibleName(int field, const char* name, int length);
}
#undef SUMORA_IMPORT

int code(calculator::Control control) { return static_cast<int>(control); }

// The first `limit` characters of UTF-8 text; no limit when it is 0.
std::string_view kept(std::string_view text, int limit) {
  return limit <= 0 ? text : calculator::firstCharacters(text, static_cast<std::size_t>(limit));
}

}  // namespace

namespace web {

std::string WebCalculatorView::text(calculator::Control field) const {
  std::string text(16, '\0');
  const int length = pageText(code(field), text.data(), static_cast<int>(text.size()));
  if (static_cast<std::size_t>(length) > text.size()) {
    text.resize(static_cast<std::size_t>(length));
    pageText(code(field), text.data(), length);
  }
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void WebCalculatorView::setText(calculator::Control field, std::string_view text) {
  const std::string_view shown = kept(text, calculator::factsOf(field).maxLength);
  pageSetText(code(field), shown.data(), static_cast<int>(shown.size()));
}

void WebCalculatorView::setVisible(calculator::Control control, bool visible) {
  pageSetVisible(code(control), visible ? 1 : 0);
}

void WebCalculatorView::setValue(calculator::Control radio, bool selected) { pageSetValue(code(radio), selected ? 1 : 0); }

void WebCalculatorView::setFocus(calculator::Control field) { pageSetFocus(code(field)); }

void WebCalculatorView::showMessage(std::string_view message) {
  pageShowMessage(message.data(), static_cast<int>(message.size()));
}

void WebCalculatorView::beep() { pageBeep(); }

void WebCalculatorView::announce(std::string_view summary, std::string_view description) {
  pageAnnounce(summary.data(), static_cast<int>(summary.size()), description.data(),
               static_cast<int>(description.size()));
}

void WebCalculatorView::setAccessibleName(calculator::Control field, std::string_view name) {
  pageSetAccessibleName(code(field), name.data(), static_cast<int>(name.size()));
}

}  // namespace web
