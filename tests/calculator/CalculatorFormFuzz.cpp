// libFuzzer target: arbitrary events in arbitrary order on the calculator
// form (clicks, key presses into any field, pastes of any text, the window's
// open event). After every event: every message shown is one of the
// calculator's texts, a visible result reads as a point and four digits, and
// the form called nothing on the view after a message in the same event.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "calculator/CalculatorForm.h"
#include "tests/support/MemoryView.h"
#include "tests/support/ExpectedMessages.h"

namespace {

using calculator::CalculatorForm;
using calculator::Control;
using calculator::MemoryView;

constexpr Control kClickable[] = {Control::ZBtn, Control::TBtn, Control::FBtn,
                                  Control::XBtn, Control::CalcBtn, Control::ClearBtn};
constexpr Control kFields[] = {Control::df1Edit, Control::df2Edit, Control::zEdit, Control::pEdit};

bool isResultText(std::string_view text) {
  return text.size() == 5 && text[0] == '.' &&
         std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void checkInvariants(const MemoryView& view, const CalculatorForm& form) {
  for (const std::string& message : view.messages()) {
    if (std::find(expected::kAllMessages.begin(), expected::kAllMessages.end(), message) ==
        expected::kAllMessages.end()) {
      std::abort();
    }
  }
  if (!view.callsAfterMessage().empty()) std::abort();
  if (view.visible(Control::pEdit) && !isResultText(view.text(Control::pEdit))) std::abort();
  const auto btn = static_cast<std::int64_t>(form.btn());
  if (btn < 0 || btn > 4) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryView view;
  CalculatorForm form(view);
  view.attach(form);

  std::size_t pos = 0;
  while (pos < size) {
    const std::uint8_t op = data[pos++];
    switch (op % 4) {
      case 0:
        view.click(kClickable[(op / 4) % std::size(kClickable)]);
        break;
      case 1:
        if (pos < size) {
          view.pressKey(kFields[(op / 4) % std::size(kFields)], std::string_view(reinterpret_cast<const char*>(data + pos), 1));
          ++pos;
        }
        break;
      case 2: {
        // A paste: the next byte gives the length of the pasted text.
        std::size_t length = 0;
        if (pos < size) {
          const std::size_t wanted = data[pos++] % 16;
          length = std::min(wanted, size - pos);
        }
        view.paste(kFields[(op / 4) % std::size(kFields)], std::string_view(reinterpret_cast<const char*>(data + pos), length));
        pos += length;
        break;
      }
      default:
        view.act([&form] { form.Event_Open(); });
        break;
    }
    checkInvariants(view, form);
  }
  return 0;
}
