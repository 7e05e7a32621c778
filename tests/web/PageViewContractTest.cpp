// The view contract's cases (tests/support/ViewContract.h) on the web page's
// calculator view, as WebAssembly under node: the page's own module code
// (WebBridge.cpp and WebCalculatorView.cpp, linked from the page's module),
// its script (page/bridge.js, view.js, controls.js, text-entry.js) and its
// markup, in the real DOM that view-contract.mjs makes of the site's page.
// That script runs this program; the imports below are its probes of the
// page and its user at it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/Control.h"
#include "tests/support/ViewContract.h"
#include "web/WebCalculatorView.h"

namespace {

#define SUMORA_PAGE_TEST_IMPORT(name) __attribute__((import_module("test_page"), import_name(name)))
extern "C" {
// A fresh page from the markup, its script started, the calculator window up.
SUMORA_PAGE_TEST_IMPORT("reset") void pageReset();
SUMORA_PAGE_TEST_IMPORT("visible") int pageVisible(int control);
SUMORA_PAGE_TEST_IMPORT("value") int pageValue(int radio);
// The control with the focus, or -1.
SUMORA_PAGE_TEST_IMPORT("focus") int pageFocus();
SUMORA_PAGE_TEST_IMPORT("messageCount") int pageMessageCount();
SUMORA_PAGE_TEST_IMPORT("beeps") int pageBeeps();
// Each writes at most `capacity` bytes of its text, UTF-8, and returns the
// text's whole length.
SUMORA_PAGE_TEST_IMPORT("message") int pageMessage(int index, char* buffer, int capacity);
SUMORA_PAGE_TEST_IMPORT("announcement") int pageAnnouncement(char* buffer, int capacity);
SUMORA_PAGE_TEST_IMPORT("resultDescription") int pageResultDescription(char* buffer, int capacity);
SUMORA_PAGE_TEST_IMPORT("accessibleName") int pageAccessibleName(int control, char* buffer, int capacity);
// A user: one key press into the field (a character, or "\b" for
// Backspace), a paste over the field's whole text, a click.
SUMORA_PAGE_TEST_IMPORT("type") void pageType(int field, const char* key, int length);
SUMORA_PAGE_TEST_IMPORT("paste") void pagePaste(int field, const char* text, int length);
SUMORA_PAGE_TEST_IMPORT("click") void pageClick(int control);

// The page module's own export: the calculator window is made.
void sumoraOpen();
}
#undef SUMORA_PAGE_TEST_IMPORT

using calculator::Control;

int code(Control control) { return static_cast<int>(control); }

// A text the page writes by the capacity protocol above.
template <class Write>
std::string pageString(Write write) {
  std::string text(64, '\0');
  const int length = write(text.data(), static_cast<int>(text.size()));
  if (static_cast<std::size_t>(length) > text.size()) {
    text.resize(static_cast<std::size_t>(length));
    write(text.data(), length);
  }
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// The page behind the contract's face. Its view is a WebCalculatorView of
// its own: the page holds every state, and the page module's form, made by
// its open event, uses another over the same page.
class PageWindow {
 public:
  PageWindow() {
    pageReset();
    sumoraOpen();
  }
  calculator::CalculatorView& view() { return view_; }
  bool visible(Control c) const { return pageVisible(code(c)) != 0; }
  bool value(Control radio) const { return pageValue(code(radio)) != 0; }
  std::optional<Control> focus() const {
    const int focused = pageFocus();
    return focused < 0 ? std::nullopt : std::optional(static_cast<Control>(focused));
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (int i = 0; i < pageMessageCount(); ++i) {
      texts.push_back(pageString([i](char* buffer, int capacity) { return pageMessage(i, buffer, capacity); }));
    }
    return texts;
  }
  int beeps() const { return pageBeeps(); }
  std::string announcement() const { return pageString(pageAnnouncement); }
  std::string resultDescription() const { return pageString(pageResultDescription); }
  std::string accessibleName(Control c) const {
    return pageString([c](char* buffer, int capacity) { return pageAccessibleName(code(c), buffer, capacity); });
  }
  void type(Control field, std::string_view keys) {
    for (char key : keys) pageType(code(field), &key, 1);
  }
  void paste(Control field, std::string_view text) {
    pagePaste(code(field), text.data(), static_cast<int>(text.size()));
  }
  void click(Control control) { pageClick(code(control)); }

 private:
  web::WebCalculatorView view_;
};

}  // namespace

namespace view_contract {

INSTANTIATE_TYPED_TEST_SUITE_P(ViewContract, ViewContractTest, PageWindow);

}  // namespace view_contract

// A reactor, as the page's module is: its exports are called while the
// cases run, which a command's exports cannot be (each call would run the
// program's constructors and destructors anew). The script calls this once
// the module is loaded; GoogleTest's flags come as GTEST_ variables.
extern "C" __attribute__((export_name("run_tests"))) int runTests() {
  testing::InitGoogleTest();
  return RUN_ALL_TESTS();
}
