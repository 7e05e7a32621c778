/*
 * Supplies the program's fixed texts, with version, holder and year drawn in from macros at
 * compile time. Those macros have to expand to string literals, because they are joined to their
 * neighbours by literal concatenation. The Information text is assembled into a new string on each
 * call, while the splash credit is a view of a single literal.
 */
#include "calculator/ProgramTexts.h"

#include <cstddef>
#include <iterator>

#include "calculator/Version.h"

namespace calculator {
namespace {

constexpr std::string_view kSeparator =
    "------------------------------------------------------------------------------";
// Guards the rule's length against a slip that is hard to spot by eye.
static_assert(kSeparator.size() == 78);

}  // namespace

std::string informationText() {
  // Commas alone separate the lines; the indented literals continue the one above. A dropped comma
  // would silently merge two lines.
  const std::string_view lines[] = {
      "Sumora",
      "",
      "This program calculates the probability of Z, t, F, and Chi-square statistics.",
      "",
      "Z probability is based on the ZKERCOOK routine from: Brophy, A. L., & Wood, D. L. (1989). "
          "Algorithms for fast and precise computation of the normal integral. Behavior Research "
          "Methods, Instruments, & Computers, 21, 447-454.",
      "",
      "t probability is based on Algorithm 8.7, F probability on Algorithm 8.11, and Chi-square "
          "probability on Algorithm 8.9 from: Cooke, D., Craven, A. H., & Clarke, G. M. (1990). Basic "
          "statistical computing (2nd ed.). Edward Arnold.",
      "",
      kSeparator,
      SUMORA_COPYRIGHT ". Sumora is free software under the MIT License: "
          "anyone may use, copy, modify and distribute it, with or without charge, provided this "
          "copyright notice and the permission notice are kept with every copy.",
      "",
      "To cite this program: Sumora (Version " SUMORA_VERSION ") [Computer software]. "
          "(" SUMORA_RELEASE_YEAR "). " SUMORA_VENDOR ".",
      "",
      "Sumora is provided \"as is\", without warranty of any kind, express or implied, including "
          "the warranties of merchantability, fitness for a particular purpose and accuracy of its "
          "results; in no event shall its authors be liable for any claim or damage arising from its "
          "use. The program is to be used with professional care and judgement, and the user bears "
          "sole responsibility for every decision based on its results.",
  };
  std::string text(lines[0]);
  // Starts at 1 because the first line is already in text; fourteen lines thus get thirteen
  // breaks.
  for (std::size_t i = 1; i < std::size(lines); ++i) {
    text += "\r\n";
    text += lines[i];
  }
  return text;
}

// The view stays valid after the call, since a literal lives for the whole run.
std::string_view splashCredit() { return "Sumora " SUMORA_VERSION " \u00b7 by " SUMORA_HOLDER; }

}  // namespace calculator
