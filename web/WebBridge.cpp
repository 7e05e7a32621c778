// What the web page calls in the module: the calculator form's events, by
// control code (the order of calculator::Control), as the desktop window
// delivers them. The page's page/bridge.js calls sumora_open once, then the
// rest as events happen.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "calculator/CalculatorForm.h"
#include "web/WebCalculatorView.h"

namespace {

#define SUMORA_EXPORT(name) extern "C" __attribute__((export_name(name)))

web::WebCalculatorView view;
std::optional<calculator::CalculatorForm> form;
std::string keyText;  // where the page writes a key's text before sumora_key_down

calculator::Control control(int code) { return static_cast<calculator::Control>(code); }

bool isControl(int code) { return code >= 0 && code < calculator::kControlCount; }

}  // namespace

// The calculator window is made: its open event.
SUMORA_EXPORT("sumora_open") void sumoraOpen() {
  form.emplace(view);
  form->Event_Open();
}

// A push button or radio button was used (its Action event).
SUMORA_EXPORT("sumora_action") void sumoraAction(int code) {
  if (form && isControl(code)) form->action(control(code));
}

// Room for a key's text of `length` bytes, UTF-8.
SUMORA_EXPORT("sumora_key_buffer") char* sumoraKeyBuffer(int length) {
  keyText.assign(static_cast<std::size_t>(length < 0 ? 0 : length), '\0');
  return keyText.data();
}

// A key with the text in the key buffer, before the field sees it: 1 when
// the field's filter refuses it (it has beeped), 0 when the field takes it.
SUMORA_EXPORT("sumora_key_down") int sumoraKeyDown(int code) {
  if (!form || !isControl(code)) return 0;
  return form->keyDown(control(code), keyText) ? 1 : 0;
}

// The field's text changed, by the user or the program.
SUMORA_EXPORT("sumora_text_change") void sumoraTextChange(int code) {
  if (form && isControl(code)) form->textChange(control(code));
}
