// Writes the web page's HTML or the generated part of its style sheet from
// the same tables as the desktop window: the controls' facts and layout, the
// menu table, the windows' shapes and the program's texts. It writes data
// only, the tables' values into the slots of the page's files; their looks
// are the page's own. Run at build time (under node), each reading its page
// file on standard input:
//   site_page html < page/index.html.in > index.html
//   site_page css < page/narrow.css > generated.css
// The build puts the style sheet, after base.css and states.css, into
// index.html.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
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

// A slot of a template, {{name}}, and the HTML it is filled with.
struct Slot {
  std::string_view name;
  std::string html;
};

std::optional<std::string> filled(std::string_view page, const std::vector<Slot>& slots);

// The markup of each kind of control, as the page's template gives it in its
// <template data-markup="..."> elements, which the page itself does not keep.
struct Markup {
  std::string_view name;
  std::string_view html;
};

// Takes the markup elements out of `page`.
std::vector<Markup> takeMarkup(std::string_view page, std::string& rest) {
  constexpr std::string_view kOpen = "<template data-markup=\"";
  constexpr std::string_view kClose = "</template>";
  std::vector<Markup> markup;
  for (;;) {
    const std::size_t open = page.find(kOpen);
    const std::size_t nameEnd = open == std::string_view::npos ? open : page.find("\">", open + kOpen.size());
    const std::size_t close = nameEnd == std::string_view::npos ? nameEnd : page.find(kClose, nameEnd);
    if (close == std::string_view::npos) break;
    markup.push_back({page.substr(open + kOpen.size(), nameEnd - open - kOpen.size()),
                      page.substr(nameEnd + 2, close - nameEnd - 2)});
    // The line the element stands on goes with it.
    const std::size_t lineStart = page.rfind('\n', open);
    rest += page.substr(0, lineStart == std::string_view::npos ? open : lineStart);
    page.remove_prefix(close + kClose.size());
  }
  rest += page;
  return markup;
}

// One piece of markup, its slots filled; none if the page's template has no
// such piece or its slots differ from those given.
std::optional<std::string> instance(const std::vector<Markup>& markup, std::string_view name,
                                    const std::vector<Slot>& slots) {
  const auto piece = std::find_if(markup.begin(), markup.end(), [&](const Markup& m) { return m.name == name; });
  if (piece == markup.end()) {
    std::fprintf(stderr, "site_page: the page's template has no <template data-markup=\"%.*s\">\n",
                 static_cast<int>(name.size()), name.data());
    return std::nullopt;
  }
  return filled(piece->html, slots);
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

// What the layout table says of a control's text beyond its size and
// colour, as the attributes by which base.css sets its face, weight, style
// and alignment. What a control inherits is not written again: the "System"
// face is the content's own, and a weight is written only where it differs
// from its group box's (or the window's, plain).
std::string typography(const ControlLayout& row, const ControlFacts& facts) {
  std::string out;
  if (row.face == ControlLayout::Face::Courier) out += attribute("data-face", "fixed");
  const bool groupBold = facts.inside && calculator::layoutOf(*facts.inside).bold;
  if (row.face != ControlLayout::Face::None && row.bold != groupBold) {
    out += attribute("data-weight", row.bold ? "bold" : "normal");
  }
  if (row.italic) out += attribute("data-style", "italic");
  if (row.alignment == ControlLayout::Alignment::Centre) out += attribute("data-align", "centre");
  return out;
}

// Whether the group box holds radio buttons: it is then one radio group.
bool holdsRadioButtons(Control box) {
  for (const ControlLayout& row : calculator::controlLayout()) {
    if (row.kind == Kind::RadioButton && calculator::factsOf(row.id).inside == box) return true;
  }
  return false;
}

// One control as one element whose id is its name, in its kind's markup;
// a group box holds its contents. The attributes are what the tables say of
// it; what every control of a kind carries is in its markup.
std::optional<std::string> element(const std::vector<Markup>& markup, const ControlLayout& row,
                                   const ControlFacts& facts, const std::string& contents) {
  // The id is the control's name; data-control its code, by which the
  // module names it; data-kind its kind, by which the scripts find it.
  std::string attributes = attribute("id", calculator::controlName(facts.id)) +
                           attribute("data-control", std::to_string(static_cast<int>(facts.id))) +
                           attribute("data-kind", kindName(row.kind));
  attributes += typography(row, facts);
  if (facts.maxLength > 0) attributes += attribute("maxlength", std::to_string(facts.maxLength));
  // A phone shows its digit pad for a field of digits only.
  if (facts.digitsOnly) attributes += attribute("inputmode", "numeric");
  // A group of radio buttons is one radio group: one Tab stop, arrow keys
  // within.
  if (row.kind == Kind::GroupBox && holdsRadioButtons(facts.id)) {
    attributes += attribute("role", "radiogroup") + attribute("aria-label", row.text);
  }
  // A group box is named by its legend.
  if (row.kind != Kind::GroupBox && !facts.accessibleName.empty()) {
    attributes += attribute("aria-label", facts.accessibleName);
  }
  if (!facts.visibleAtStart) attributes += " hidden";
  const std::string text = escaped(row.text);
  switch (row.kind) {
    case Kind::GroupBox: {
      // A group without a caption is named by a legend that is read, not
      // seen: checkers ask a fieldset for a legend, not just for a name.
      std::optional<std::string> legend = std::string();
      if (!row.text.empty()) legend = instance(markup, "caption", {{"text", text}});
      else if (!facts.accessibleName.empty()) legend = instance(markup, "unseen-caption", {{"text", escaped(facts.accessibleName)}});
      if (!legend) return std::nullopt;
      return instance(markup, "group-box", {{"attributes", attributes}, {"legend", *legend}, {"contents", contents}});
    }
    case Kind::Canvas: {
      // The information picture is a button; the others are decoration.
      const bool button = !facts.accessibleName.empty();
      const std::optional<std::string> picture = instance(markup, "picture", {{"name", escaped(row.picture)}});
      if (!picture) return std::nullopt;
      std::vector<Slot> slots = {{"attributes", attributes}, {"picture", *picture}};
      if (button) slots.push_back({"name", escaped(facts.accessibleName)});
      return instance(markup, button ? "canvas-button" : "canvas", slots);
    }
    case Kind::TextField:
    case Kind::ResultField:
    case Kind::Separator:
      return instance(markup, kindName(row.kind), {{"attributes", attributes}});
    case Kind::Label:
    case Kind::RadioButton:
    case Kind::PushButton:
      return instance(markup, kindName(row.kind), {{"attributes", attributes}, {"text", text}});
  }
  return std::nullopt;
}

std::optional<std::string> controls(const std::vector<Markup>& markup, std::optional<Control> inside) {
  std::string out;
  for (const ControlLayout& row : calculator::controlLayout()) {
    const ControlFacts& facts = calculator::factsOf(row.id);
    if (facts.inside != inside) continue;
    std::optional<std::string> contents = std::string();
    if (row.kind == Kind::GroupBox) contents = controls(markup, row.id);
    if (!contents) return std::nullopt;
    const std::optional<std::string> html = element(markup, row, facts, *contents);
    if (!html) return std::nullopt;
    out += "\n" + *html;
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

// One shown item of a menu, in the page's markup for it. An item the
// platform keeps enabled starts enabled; one the program enables carries its
// rule, which the page checks each time a menu opens.
std::optional<std::string> menuItem(const std::vector<Markup>& markup, const MenuEntry& entry) {
  if (entry.caption == "-") return instance(markup, "menu-separator", {{"name", escaped(entry.name)}});
  std::string attributes;
  std::optional<std::string> shortcut = std::string();
  if (!entry.shortcut.empty()) {
    std::string aria(entry.shortcut);
    aria.replace(0, 4, "Control");
    attributes += attribute("aria-keyshortcuts", aria);
    shortcut = instance(markup, "shortcut", {{"keys", escaped(entry.shortcut)}});
    if (!shortcut) return std::nullopt;
  }
  if (!entry.autoEnable && entry.enabledWhen) {
    attributes += attribute("data-enabled-when", conditionWords(*entry.enabledWhen));
  }
  attributes += attribute("aria-disabled", entry.autoEnable ? "false" : "true");
  return instance(markup, "menu-item", {{"name", escaped(entry.name)}, {"attributes", attributes},
                                        {"caption", escaped(entry.caption)}, {"shortcut", *shortcut}});
}

// The shown menus and their shown items, in the table's order, as the menu
// bar's contents.
std::optional<std::string> menus(const std::vector<Markup>& markup) {
  std::string out;
  for (const MenuEntry& top : calculator::menuTable()) {
    if (top.kind != MenuEntry::Kind::Menu || !top.shown()) continue;
    std::string items;
    for (const MenuEntry& entry : calculator::menuTable()) {
      if (entry.menu != top.name || !entry.shown()) continue;
      const std::optional<std::string> item = menuItem(markup, entry);
      if (!item) return std::nullopt;
      items += "\n" + *item;
    }
    const std::optional<std::string> menu = instance(
        markup, "menu", {{"name", escaped(top.name)}, {"caption", escaped(top.caption)}, {"items", items}});
    if (!menu) return std::nullopt;
    out += "\n" + *menu;
  }
  return out;
}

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
  std::string rest;
  const std::vector<Markup> markup = takeMarkup(page, rest);
  const std::optional<std::string> controlsHtml = controls(markup, std::nullopt);
  const std::optional<std::string> menusHtml = menus(markup);
  // The splash's pictures, in the same markup as the window's.
  const std::optional<std::string> splashCurve =
      instance(markup, "picture", {{"name", escaped(calculator::kSplashCurve.picture)}});
  const std::optional<std::string> splashTitle =
      instance(markup, "picture", {{"name", escaped(calculator::kSplashTitle.picture)}});
  if (!controlsHtml || !menusHtml || !splashCurve || !splashTitle) return std::nullopt;
  return filled(rest, {
                          {"version", escaped(SUMORA_VERSION)},
                          {"calculator-title", escaped(calculator::kCalculatorWindow.title)},
                          {"menus", *menusHtml},
                          {"controls", *controlsHtml},
                          {"information-title", escaped(calculator::kInformationWindow.title)},
                          {"information-text", escaped(calculator::informationText())},
                          {"splash-milliseconds", std::to_string(calculator::kSplashMilliseconds)},
                          {"splash-curve", *splashCurve},
                          {"splash-title", *splashTitle},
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
std::string colour(const ControlLayout::Rgb& color) {
  const ControlLayout::Rgb readable = calculator::readableOnWhite(color);
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", readable.red, readable.green, readable.blue);
  return hex;
}

// A part of the splash: its place in the window, and a text's size and colour.
std::string part(std::string_view selector, const WindowPart& shape) {
  std::string out = std::string(selector) + " { " + placed(shape.rect);
  if (shape.picture.empty()) out += " --points: " + px(shape.points) + ";";
  if (shape.color) out += " color: " + colour(*shape.color) + ";";
  return out + " }\n";
}

// The windows' sizes, from their shapes, as the custom properties by which
// base.css places them round the page's own menu bar and frames; the
// splash's parts, and the Information text's size.
std::string windows() {
  using calculator::kCalculatorWindow;
  using calculator::kInformationText;
  using calculator::kInformationWindow;
  using calculator::kSplashWindow;
  std::string out = ":root { --calculator-width: " + px(kCalculatorWindow.width) +
                    "; --calculator-height: " + px(kCalculatorWindow.height) +
                    "; --information-width: " + px(kInformationWindow.width) +
                    "; --information-text-height: " + px(kInformationText.rect.height) +
                    "; --splash-width: " + px(kSplashWindow.width) + "; --splash-height: " +
                    px(kSplashWindow.height) + "; }\n";
  out += part(".splash-curve", calculator::kSplashCurve) + part(".splash-title", calculator::kSplashTitle) +
         part(".splash-credit", calculator::kSplashCredit);
  out += "#Qfld { --points: " + px(kInformationText.points) + "; }\n";
  return out;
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

// Each control's cell and alignment in the narrow arrangement, from the
// narrow layout table, a group box's columns and a picture's width on the
// desktop, above which it never grows. A cell spans one row and one column,
// and a grid item fills its cell's width, unless the rule says otherwise,
// so neither is written (the page's first visit fetches these rules twice).
std::string narrowControls() {
  std::string out;
  for (const ControlLayout& row : calculator::controlLayout()) {
    const NarrowLayout& place = calculator::narrowLayoutOf(row.id);
    out += "#" + std::string(calculator::controlName(row.id)) + " { grid-area: " + std::to_string(place.row) + " / " +
           std::to_string(place.column) + (place.columns > 1 ? " / auto / span " + std::to_string(place.columns) : "") +
           ";";
    if (place.align != NarrowLayout::Align::Fill) out += " justify-self: " + alignment(place.align) + ";";
    if (row.kind == Kind::GroupBox) out += " --columns: " + std::to_string(calculator::narrowColumns(row.id)) + ";";
    if (row.kind == Kind::Canvas) out += " max-width: " + px(row.rect.width) + ";";
    out += " }\n";
  }
  return out;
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

// The windows' shapes, then each control's place, text size (--points, which
// base.css and narrow.css size its text by) and colour, from the layout
// table, then the narrow style sheet's template filled with the calculator
// window's width (for its media query) and each control's cell. Places
// inside a group box are made relative to it, as the box positions its
// contents. The size most of the window's text has is the content's own and
// is not written again for each control, since the page's first visit
// fetches these rules twice.
std::optional<std::string> css(std::string_view narrowSheet) {
  std::string out = "/* Generated from the windows' shapes and the calculator window's layout table. */\n";
  out += windows();
  const int points = commonPoints();
  out += "#content { width: " + px(calculator::kContentWidth) + "; height: " + px(calculator::kContentHeight) +
         "; --points: " + px(points) + "; --columns: " + std::to_string(calculator::narrowColumns(std::nullopt)) +
         "; }\n";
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
    if (row.face != ControlLayout::Face::None && row.points != points) out += " --points: " + px(row.points) + ";";
    if (row.color) out += " color: " + colour(*row.color) + ";";
    out += " }\n";
  }
  const std::optional<std::string> narrow =
      filled(narrowSheet, {{"calculator-width", px(calculator::kCalculatorWindow.width)}, {"cells", narrowControls()}});
  if (!narrow) return std::nullopt;
  return out + *narrow;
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
  const std::optional<std::string> page = what == "css" ? css(input) : html(input);
  if (!page) return 1;
  std::fputs(page->c_str(), stdout);
  return 0;
}
