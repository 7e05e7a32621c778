#pragma once

#include <string>
#include <string_view>

// The program's fixed texts outside the calculator window, shared by the
// desktop and the web page.
namespace calculator {

// The Information window's text: fourteen lines joined by CR LF, with no
// line break after the last.
std::string informationText();

// The splash window's credit line.
std::string_view splashCredit();

}  // namespace calculator
