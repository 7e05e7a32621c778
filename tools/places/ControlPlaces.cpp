// Prints, as JSON, the program's windows and where the calculator window's
// controls lie, for the end-to-end driver:
//   {"windows": [{"name": "MainWnd", "title": "Sumora", "size": [W, H], "belowMenuBar": true}, ...],
//    "controls": [{"id": "TBtn", "name": "t", "label": false, "rect": [X, Y, W, H]}, ...]}
// A window's size is that of the area the program draws (below the menu bar
// where it has one). A control's name is what an assistive tool reads for it:
// its accessible name, or else its caption; "label" tells a caption from the
// control it names ("p"); "nameWithF" is its name while F is chosen, where
// that is another ("Numerator degrees of freedom"). Rectangles are in the
// calculator's content coordinates. Under Wine, where no accessibility bus
// reaches the program, this is how the driver finds a control at all.
#include <cstdio>
#include <initializer_list>
#include <string>

#include "calculator/ControlFacts.h"
#include "calculator/ControlLayout.h"
#include "calculator/WindowShape.h"

namespace {

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string numbers(std::initializer_list<int> values) {
  std::string out = "[";
  for (const int value : values) out += (out.size() > 1 ? ", " : "") + std::to_string(value);
  return out + "]";
}

}  // namespace

int main() {
  std::string json = "{\"windows\": [";
  const char* separator = "";
  for (const calculator::WindowShape& shape :
       {calculator::kCalculatorWindow, calculator::kSplashWindow, calculator::kInformationWindow}) {
    json += separator;
    json += "\n  {\"name\": " + quoted(shape.name) + ", \"title\": " + quoted(shape.title) +
            ", \"size\": " + numbers({shape.width, shape.height}) +
            ", \"belowMenuBar\": " + (shape.belowMenuBar ? "true" : "false") + "}";
    separator = ",";
  }
  json += "\n], \"controls\": [";
  separator = "";
  for (const calculator::ControlLayout& row : calculator::controlLayout()) {
    const calculator::ControlFacts& facts = calculator::factsOf(row.id);
    const std::string_view name = facts.accessibleName.empty() ? row.text : facts.accessibleName;
    const bool label = row.kind == calculator::ControlLayout::Kind::Label;
    json += separator;
    // The name it takes while F is chosen, where that is another.
    const std::string_view nameWithF =
        facts.accessibleName.empty() ? name : facts.accessibleNameWhile(calculator::TestStatistic::F);
    json += "\n  {\"id\": " + quoted(calculator::controlName(facts.id)) + ", \"name\": " + quoted(name) +
            (nameWithF == name ? "" : ", \"nameWithF\": " + quoted(nameWithF)) +
            ", \"label\": " + (label ? "true" : "false") +
            ", \"rect\": " + numbers({row.rect.left, row.rect.top, row.rect.width, row.rect.height}) + "}";
    separator = ",";
  }
  json += "\n]}\n";
  std::fputs(json.c_str(), stdout);
  return 0;
}
