// Prints where the calculator window's controls lie, as JSON, for the
// end-to-end runs under Wine, where no accessibility bus tells it:
//   {"content": [W, H], "controls": [{"id": "TBtn", "name": "t", "label": false, "rect": [X, Y, W, H]}, ...]}
// A control's name is what an assistive tool reads for it: its accessible
// name, or else its caption; "label" tells a caption from the control it
// names ("p"). Rectangles are in content coordinates.
#include <cstdio>
#include <string>

#include "calculator/ControlFacts.h"
#include "calculator/ControlLayout.h"

int main() {
  std::string json = "{\"content\": [" + std::to_string(calculator::kContentWidth) + ", " +
                     std::to_string(calculator::kContentHeight) + "], \"controls\": [";
  const char* separator = "";
  for (const calculator::ControlLayout& row : calculator::controlLayout()) {
    const calculator::ControlFacts& facts = calculator::factsOf(row.id);
    const std::string name = facts.accessibleName.empty() ? std::string(row.text) : std::string(facts.accessibleName);
    json += separator;
    const bool label = row.kind == calculator::ControlLayout::Kind::Label;
    json += "\n  {\"id\": \"" + std::string(calculator::controlName(facts.id)) + "\", \"name\": \"" + name + "\", \"label\": " +
            (label ? "true" : "false") + ", \"rect\": [" +
            std::to_string(row.rect.left) + ", " + std::to_string(row.rect.top) + ", " +
            std::to_string(row.rect.width) + ", " + std::to_string(row.rect.height) + "]}";
    separator = ",";
  }
  json += "\n]}\n";
  std::fputs(json.c_str(), stdout);
  return 0;
}
