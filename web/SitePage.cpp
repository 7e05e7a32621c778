// Writes the web page's HTML or the generated part of its style sheet from
// the same tables as the desktop window: the controls' facts and layout, the
// menu table, the windows' shapes and the program's texts. Run at build time
// (under node), each reading its page file on standard input:
//   site_page html < page/index.html.in > index.html
//   site_page css < page/narrow.css > generated.css
// The build puts the style sheet, after base.css and states.css, into
// index.html.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calculator/Contrast.h"
#include "calculator/ControlFacts.h"
#include "calculator/ControlLayout.h"
#include "calculator/MenuTable.h"
#include "calculator/NarrowLayout.h"
#include "calculator/ProgramTexts.h"
#include "calculator/Version.h"
#include "calculator/WindowShape.h"

namespace {

// The page's own chrome around what the program draws: a menu bar above the
// calculator's content, and a frame round each window.
constexpr int kMenuBarHeight = 24;
constexpr int kFrame = 1;

// Where the viewport is narrower than the framed calculator window, the
// page reflows for a finger instead: nothing a finger taps is smaller than
// 44 CSS pixels square, no field's text is smaller than 16 (smaller makes
// iOS zoom into the field it focuses), and every text is a third larger
// than the desktop's points, but never below 12.
constexpr int kTapTarget = 44;
constexpr int kFieldText = 16;
constexpr int kSmallestText = 12;

using calculator::Control;
using calculator::ControlFacts;
using calculator::ControlLayout;
using calculator::MenuConditions;
using calculator::MenuEntry;
using calculator::NarrowLayout;
using calculator::WindowPart;
using Kind = ControlLayout::Kind;

std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string attribute(std::string_view name, std::string_view value) {
  return " " + std::string(name) + "=\"" + escaped(value) + "\"";
}

std::string picture(std::string_view name, std::string_view alt, std::string_view extra) {
  const std::string file(name);
  return "<img" + attribute("src", file + ".png") + attribute("srcset", file + ".png 1x, " + file + "@2x.png 2x") +
         attribute("alt", alt) + std::string(extra) + ">";
}

// A kind of control as the page's scripts and style select it
// ([data-kind="radio-button"]).
std::string_view kindName(Kind kind) {
  switch (kind) {
    case Kind::GroupBox: return "group-box";
    case Kind::TextField: return "text-field";
    case Kind::ResultField: return "result-field";
    case Kind::Label: return "label";
    case Kind::RadioButton: return "radio-button";
    case Kind::PushButton: return "push-button";
    case Kind::Canvas: return "canvas";
    case Kind::Separator: return "separator";
  }
  return "";
}

// Whether the group box holds radio buttons: it is then one radio group.
bool holdsRadioButtons(Control box) {
  for (const ControlLayout& row : calculator::controlLayout()) {
    if (row.kind == Kind::RadioButton && calculator::factsOf(row.id).inside == box) return true;
  }
  return false;
}

// One control as one element whose id is its name; a group box holds its
// contents.
std::string element(const ControlLayout& row, const ControlFacts& facts, const std::string& contents) {
  // The id is the control's name; data-control its code, by which the
  // module names it; data-kind its kind, by which the scripts find it.
  const std::string id = attribute("id", calculator::controlName(facts.id)) +
                         attribute("data-control", std::to_string(static_cast<int>(facts.id))) +
                         attribute("data-kind", kindName(row.kind));
  const std::string hidden = facts.visibleAtStart ? "" : " hidden";
  const std::string name = facts.accessibleName.empty() ? "" : attribute("aria-label", facts.accessibleName);
  const std::string text = escaped(row.text);
  switch (row.kind) {
    case Kind::GroupBox: {
      // A group of radio buttons is one radio group: one Tab stop, arrow
      // keys within.
      const std::string role = holdsRadioButtons(facts.id) ? " role=\"radiogroup\"" + attribute("aria-label", row.text) : "";
      // A group without a caption is named by a legend that is read, not
      // seen: checkers ask a fieldset for a legend, not just for a name.
      const std::string legend = !row.text.empty() ? "<legend aria-hidden=\"true\">" + text + "</legend>"
                                 : !facts.accessibleName.empty()
                                     ? "<legend class=\"unseen\">" + escaped(facts.accessibleName) + "</legend>"
                                     : "";
      return "<fieldset" + id + role + hidden + ">" + legend + contents + "</fieldset>";
    }
    case Kind::TextField: {
      // A phone shows its digit pad for a field of digits only. An input is a
      // text field unless its type says otherwise.
      return "<input" + id + attribute("maxlength", std::to_string(facts.maxLength)) +
             (facts.digitsOnly ? " inputmode=\"numeric\"" : "") +
             " autocomplete=\"off\" autocapitalize=\"off\" spellcheck=\"false\"" + name + hidden + ">";
    }
    case Kind::ResultField:
      return "<input" + id + " readonly" + attribute("maxlength", std::to_string(facts.maxLength)) +
             name + hidden + ">";
    case Kind::Label:
      return "<span" + id + hidden + ">" + text + "</span>";
    case Kind::RadioButton:
      return "<span" + id + " role=\"radio\" aria-checked=\"false\" tabindex=\"-1\"" + hidden + ">" + text + "</span>";
    case Kind::PushButton:
      return "<button" + id + " type=\"button\"" + hidden + ">" + text + "</button>";
    case Kind::Canvas:
      // The information picture is a button; the others are decoration. A
      // button is named by aria-label: not every checker or screen reader
      // takes a button's name from a picture's alt.
      if (!facts.accessibleName.empty()) {
        return picture(row.picture, facts.accessibleName,
                       id + " role=\"button\"" + name + " tabindex=\"0\" draggable=\"false\"" + hidden);
      }
      return picture(row.picture, "", id + " draggable=\"false\"" + hidden);
    case Kind::Separator:
      return "<hr" + id + hidden + ">";
  }
  return "";
}

std::string controls(std::optional<Control> inside) {
  std::string out;
  for (const ControlLayout& row : calculator::controlLayout()) {
    const ControlFacts& facts = calculator::factsOf(row.id);
    if (facts.inside != inside) continue;
    const std::string contents = row.kind == Kind::GroupBox ? controls(row.id) : "";
    out += "\n      " + element(row, facts, contents);
  }
  return out;
}

// The conditions a rule names, as the page knows them: one word each, all of
// which must hold ("editable selection").
std::string conditionWords(const MenuConditions& when) {
  std::string out;
  for (calculator::MenuCondition condition : calculator::kMenuConditions) {
    if (!when[condition]) continue;
    if (!out.empty()) out += ' ';
    out += calculator::menuConditionName(condition);
  }
  return out;
}

// One shown item of a menu, as ARIA has it. An item the platform keeps
// enabled starts enabled; one the program enables carries its rule, which the
// page checks each time a menu opens.
std::string menuItem(const MenuEntry& entry) {
  if (entry.caption == "-") return "\n          <div" + attribute("id", entry.name) + " role=\"separator\"></div>";
  std::string keys;
  if (!entry.shortcut.empty()) {
    std::string aria(entry.shortcut);
    aria.replace(0, 4, "Control");
    keys = attribute("aria-keyshortcuts", aria);
  }
  const std::string rule = !entry.autoEnable && entry.enabledWhen
                               ? attribute("data-enabled-when", conditionWords(*entry.enabledWhen))
                               : "";
  return "\n          <span" + attribute("id", entry.name) + " role=\"menuitem\" tabindex=\"-1\"" + keys + rule +
         attribute("aria-disabled", entry.autoEnable ? "false" : "true") + ">" + escaped(entry.caption) +
         (entry.shortcut.empty() ? "" : "<kbd aria-hidden=\"true\">" + escaped(entry.shortcut) + "</kbd>") +
         "</span>";
}

// The shown menus and their shown items, in the table's order, as the
// ARIA menu bar's contents.
std::string menus() {
  std::string out;
  for (const MenuEntry& top : calculator::menuTable()) {
    if (top.kind != MenuEntry::Kind::Menu || !top.shown()) continue;
    out += "\n      <div class=\"menu\" role=\"none\">\n        <span" + attribute("id", top.name) +
           " role=\"menuitem\" aria-haspopup=\"menu\" aria-expanded=\"false\" tabindex=\"-1\">" +
           escaped(top.caption) + "</span>\n        <div role=\"menu\"" + attribute("aria-label", top.caption) +
           " hidden>";
    for (const MenuEntry& entry : calculator::menuTable()) {
      if (entry.menu == top.name && entry.shown()) out += menuItem(entry);
    }
    out += "\n        </div>\n      </div>";
  }
  return out;
}

// A slot of the page's template, {{name}}, and the HTML it is filled with.
struct Slot {
  std::string_view name;
  std::string html;
};

// The template with every slot filled. A slot the template names that is not
// given, or one given that the template never names, fails the build: the
// page and its generator are out of step.
std::optional<std::string> filled(std::string_view page, const std::vector<Slot>& slots) {
  std::string out;
  std::vector<bool> used(slots.size(), false);
  for (;;) {
    const std::size_t open = page.find("{{");
    out += page.substr(0, open);
    if (open == std::string_view::npos) break;
    const std::size_t close = page.find("}}", open);
    if (close == std::string_view::npos) {
      std::fputs("site_page: the page's template has a {{ with no }}\n", stderr);
      return std::nullopt;
    }
    const std::string_view name = page.substr(open + 2, close - open - 2);
    const auto slot = std::find_if(slots.begin(), slots.end(), [&](const Slot& s) { return s.name == name; });
    if (slot == slots.end()) {
      std::fprintf(stderr, "site_page: the page's template names {{%.*s}}, which is no slot\n",
                   static_cast<int>(name.size()), name.data());
      return std::nullopt;
    }
    used[static_cast<std::size_t>(slot - slots.begin())] = true;
    out += slot->html;
    page.remove_prefix(close + 2);
  }
  bool complete = true;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (used[i]) continue;
    std::fprintf(stderr, "site_page: the page's template has no slot {{%.*s}}\n",
                 static_cast<int>(slots[i].name.size()), slots[i].name.data());
    complete = false;
  }
  if (!complete) return std::nullopt;
  return out;
}

// The page: its template, web/page/index.html.in, filled from the tables.
std::optional<std::string> html(std::string_view page) {
  return filled(page, {
                          {"version", escaped(SUMORA_VERSION)},
                          {"calculator-title", escaped(calculator::kCalculatorWindow.title)},
                          {"menus", menus()},
                          {"controls", controls(std::nullopt)},
                          {"information-title", escaped(calculator::kInformationWindow.title)},
                          {"information-text", escaped(calculator::informationText())},
                          {"splash-milliseconds", std::to_string(calculator::kSplashMilliseconds)},
                          {"splash-curve", escaped(calculator::kSplashCurve.picture)},
                          {"splash-title", escaped(calculator::kSplashTitle.picture)},
                          {"splash-credit", escaped(calculator::splashCredit())},
                      });
}

std::string px(int value) { return std::to_string(value) + "px"; }

std::string placed(const ControlLayout::Rect& rect) {
  return "left: " + px(rect.left) + "; top: " + px(rect.top) + "; width: " + px(rect.width) + "; height: " +
         px(rect.height) + ";";
}

// A text colour as the layout gives it, made readable on the white content
// (the grey "two-tailed", 4.48:1 as laid out, becomes 118, 118, 118).
std::string rgb(const ControlLayout::Rgb& color) {
  const ControlLayout::Rgb readable = calculator::readableOnWhite(color);
  return "rgb(" + std::to_string(readable.red) + ", " + std::to_string(readable.green) + ", " +
         std::to_string(readable.blue) + ")";
}

// A part of the splash: its place in the window, and a text's size and colour.
std::string part(std::string_view selector, const WindowPart& shape) {
  std::string out = std::string(selector) + " { " + placed(shape.rect);
  if (shape.picture.empty()) out += " font: " + px(shape.points) + " var(--system-face);";
  if (shape.color) out += " color: " + rgb(*shape.color) + ";";
  return out + " }\n";
}

// The windows' sizes and places, from their shapes. The stage is the
// calculator window: its content framed, below the page's menu bar. The
// splash stands centred over that content; the Information window's text
// area fills its width below the page's title bar. The sizes that the
// static style sheets read are custom properties.
std::string windows() {
  using calculator::kCalculatorWindow;
  using calculator::kInformationText;
  using calculator::kInformationWindow;
  using calculator::kSplashWindow;
  const int stageWidth = kCalculatorWindow.width + 2 * kFrame;
  const int stageHeight = kMenuBarHeight + kCalculatorWindow.height + 2 * kFrame;
  std::string out = ":root { --menu-height: " + px(kMenuBarHeight) + "; --frame: " + px(kFrame) +
                    "; --stage-width: " + px(stageWidth) + "; --stage-height: " + px(stageHeight) +
                    "; --information-width: " + px(kInformationWindow.width + 2 * kFrame) +
                    "; --splash-width: " + px(kSplashWindow.width) + "; }\n";
  out += "#SplashWnd { " +
         placed({(kCalculatorWindow.width - kSplashWindow.width) / 2,
                 kMenuBarHeight + (kCalculatorWindow.height - kSplashWindow.height) / 2, kSplashWindow.width,
                 kSplashWindow.height}) +
         " }\n";
  out += part(".splash-curve", calculator::kSplashCurve) + part(".splash-title", calculator::kSplashTitle) +
         part(".splash-credit", calculator::kSplashCredit);
  out += "#Qwindow { width: " + px(kInformationWindow.width + 2 * kFrame) + "; }\n";
  out += "#Qfld { width: " + px(kInformationWindow.width) + "; height: " + px(kInformationText.rect.height) +
         "; font: " + px(kInformationText.points) + " var(--system-face); }\n";
  return out;
}

// The text size of a control in the narrow arrangement.
int narrowText(int points, bool field = false) {
  const int larger = static_cast<int>(std::lround(points * 4.0 / 3.0));
  return std::max(larger, field ? kFieldText : kSmallestText);
}

// What a finger taps: the fields, the radio buttons with their captions,
// the push buttons and the information picture.
bool tapped(const ControlLayout& row, const ControlFacts& facts) {
  switch (row.kind) {
    case Kind::TextField:
    case Kind::ResultField:
    case Kind::RadioButton:
    case Kind::PushButton: return true;
    case Kind::Canvas: return !facts.accessibleName.empty();
    default: return false;
  }
}

std::string alignment(NarrowLayout::Align align) {
  switch (align) {
    case NarrowLayout::Align::Fill: return "stretch";
    case NarrowLayout::Align::Start: return "start";
    case NarrowLayout::Align::Centre: return "center";
    case NarrowLayout::Align::End: return "end";
  }
  return "stretch";
}

// What the narrow arrangement of the windows (web/page/narrow.css) takes
// from the tables beside a finger's sizes: the content area's columns, the
// Information text's height and the splash credit's text size. The text
// area fills as much of the viewport's height as it had on the desktop (dvh:
// the height left beside a phone's keyboard); its sizes are written out, not
// custom properties, so that a browser without dvh drops that declaration
// as it reads it and keeps the vh one.
std::string narrowWindows() {
  std::string out = "#content { grid-template-columns: repeat(" +
                    std::to_string(calculator::narrowColumns(std::nullopt)) + ", minmax(0, 1fr)); }\n";
  const std::string rest =
      " - " + px(kTapTarget + 2 * kFrame) + ", " + px(calculator::kInformationText.rect.height) + ")";
  out += "#Qfld { height: clamp(120px, 100vh" + rest + "; height: clamp(120px, 100dvh" + rest + "; }\n";
  out += ".splash-credit { font-size: " + px(narrowText(calculator::kSplashCredit.points)) + "; }\n";
  return out;
}

// Each control's cell, alignment and text size in the narrow arrangement,
// from the narrow layout table; a finger's target at least 44 pixels
// square, a picture no larger than on the desktop. A cell spans one row and
// one column, and a grid item fills its cell's width, unless the rule says
// otherwise, so neither is written (the page's first visit fetches these
// rules twice).
std::string narrowControls() {
  std::string out;
  for (const ControlLayout& row : calculator::controlLayout()) {
    const ControlFacts& facts = calculator::factsOf(row.id);
    const NarrowLayout& place = calculator::narrowLayoutOf(row.id);
    out += "#" + std::string(calculator::controlName(row.id)) + " { grid-area: " + std::to_string(place.row) + " / " +
           std::to_string(place.column) + (place.columns > 1 ? " / auto / span " + std::to_string(place.columns) : "") +
           ";";
    if (place.align != NarrowLayout::Align::Fill) out += " justify-self: " + alignment(place.align) + ";";
    out += std::string(" width: ") + (row.kind == Kind::Canvas ? "100%" : "auto") + "; height: auto;";
    if (row.kind == Kind::GroupBox) {
      out += " grid-template-columns: repeat(" + std::to_string(calculator::narrowColumns(row.id)) + ", minmax(0, 1fr));";
    }
    if (row.face != ControlLayout::Face::None) out += " font-size: " + px(narrowText(row.points, row.kind == Kind::TextField || row.kind == Kind::ResultField)) + ";";
    if (row.kind == Kind::Canvas) out += " max-width: " + px(row.rect.width) + ";";
    if (tapped(row, facts)) out += " min-width: " + px(kTapTarget) + "; min-height: " + px(kTapTarget) + ";";
    if (row.kind == Kind::Canvas && tapped(row, facts)) out += " object-fit: scale-down;";
    out += " }\n";
  }
  return out;
}

// The narrow arrangement, wherever the viewport is narrower than the framed
// calculator window, and wherever the pointer is a finger however wide the
// screen (a tablet, a phone turned sideways): the desktop's 20-pixel fields
// are too small to tap, and Safari on iOS zooms into a field whose text is
// under 16 pixels as it takes the focus. The query's width is the window's,
// which a media query cannot read from a custom property, so the query is
// written here, round the hand-written narrow style sheet.
std::string narrow(std::string_view sheet) {
  const int stageWidth = calculator::kCalculatorWindow.width + 2 * kFrame;
  return "@media not all and (min-width: " + px(stageWidth) + "), (pointer: coarse) {\n:root { --tap-target: " +
         px(kTapTarget) + "; --field-text: " + px(kFieldText) + "; }\n" + std::string(sheet) + narrowWindows() +
         narrowControls() + "}\n";
}

// The text size that most of the calculator window's controls have.
int commonPoints() {
  std::vector<int> sizes;
  for (const ControlLayout& row : calculator::controlLayout()) {
    if (row.face != ControlLayout::Face::None) sizes.push_back(row.points);
  }
  int common = 0;
  std::ptrdiff_t most = 0;
  for (int size : sizes) {
    const std::ptrdiff_t count = std::count(sizes.begin(), sizes.end(), size);
    if (count > most) {
      common = size;
      most = count;
    }
  }
  return common;
}

// The windows' shapes, then each control's place, size, font and colour,
// from the layout table, then the narrow arrangement round the hand-written
// `narrowSheet`. Places inside a group box are made relative to it, as the
// box positions its contents. What a control inherits is not written again,
// since the page's first visit fetches these rules twice: the "System" face
// and the size most of the window's text has are the content's own (base.css
// has the fields inherit them too), and a weight is written only where it
// differs from its group box's (or the window's, plain).
std::string css(std::string_view narrowSheet) {
  std::string out = "/* Generated from the windows' shapes and the calculator window's layout table. */\n";
  out += windows();
  const int points = commonPoints();
  out += "#content { width: " + px(calculator::kContentWidth) + "; height: " + px(calculator::kContentHeight) +
         "; font-size: " + px(points) + "; }\n";
  for (const ControlLayout& row : calculator::controlLayout()) {
    const ControlFacts& facts = calculator::factsOf(row.id);
    int left = row.rect.left;
    int top = row.rect.top;
    if (facts.inside) {
      left -= calculator::layoutOf(*facts.inside).rect.left;
      top -= calculator::layoutOf(*facts.inside).rect.top;
    }
    out += "#" + std::string(calculator::controlName(facts.id)) + " { " +
           placed({left, top, row.rect.width, row.rect.height});
    if (row.face == ControlLayout::Face::Courier) out += " font-family: var(--fixed-face);";
    if (row.face != ControlLayout::Face::None && row.points != points) out += " font-size: " + px(row.points) + ";";
    const bool groupBold = facts.inside && calculator::layoutOf(*facts.inside).bold;
    if (row.face != ControlLayout::Face::None && row.bold != groupBold) {
      out += row.bold ? " font-weight: bold;" : " font-weight: normal;";
    }
    if (row.italic) out += " font-style: italic;";
    if (row.color) out += " color: " + rgb(*row.color) + ";";
    if (row.alignment == ControlLayout::Alignment::Centre) out += " text-align: center; justify-content: center;";
    out += " }\n";
  }
  return out + narrow(narrowSheet);
}

std::string standardInput() {
  std::string text;
  char buffer[4096];
  std::size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) text.append(buffer, read);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view what = argc > 1 ? argv[1] : "";
  if (what != "html" && what != "css") {
    std::fputs("usage: site_page html < index.html.in | site_page css < narrow.css\n", stderr);
    return 2;
  }
  const std::string input = standardInput();
  if (input.empty()) {
    std::fputs("site_page: nothing on standard input\n", stderr);
    return 2;
  }
  if (what == "css") {
    std::fputs(css(input).c_str(), stdout);
    return 0;
  }
  const std::optional<std::string> page = html(input);
  if (!page) return 1;
  std::fputs(page->c_str(), stdout);
  return 0;
}
