#pragma once

#include <optional>
#include <span>
#include <string_view>

// The menu bar, entry by entry, in order: each top-level menu followed by
// its items. The desktop's menu bar and the web page's are built from it.
namespace calculator {

// Every entry, by name, in the table's order.
enum class MenuKey {
  Apple,
  UntitledMenu2,  // File
  FileQuit,
  UntitledMenu6,
  UntitledMenu0,  // Edit
  EditUndo,
  UntitledMenu1,
  EditCut,
  EditCopy,
  EditPaste,
  EditClear,
  UntitledMenu5,
  About,
  UntitledMenu4,
  UntitledMenu3,
};

inline constexpr int kMenuEntryCount = static_cast<int>(MenuKey::UntitledMenu3) + 1;

// What decides whether an entry the program enables is enabled. A rule names
// the conditions that must all hold; each front end says which hold now.
enum class MenuCondition { Editable, Selection, UndoAvailable, ClipboardText, CalculatorActive };

inline constexpr MenuCondition kMenuConditions[] = {MenuCondition::Editable, MenuCondition::Selection,
                                                    MenuCondition::UndoAvailable, MenuCondition::ClipboardText,
                                                    MenuCondition::CalculatorActive};

// The condition's name on the page ("undo-available"), by which the page's
// menu bar knows it.
constexpr std::string_view menuConditionName(MenuCondition condition) {
  switch (condition) {
    case MenuCondition::Editable: return "editable";
    case MenuCondition::Selection: return "selection";
    case MenuCondition::UndoAvailable: return "undo-available";
    case MenuCondition::ClipboardText: return "clipboard-text";
    case MenuCondition::CalculatorActive: return "calculator-active";
  }
  return "";
}

struct MenuConditions {
  bool editable = false;          // the focused text control takes edits
  bool selection = false;         // it has selected text
  bool undoAvailable = false;     // it has an edit to undo
  bool clipboardText = false;     // the clipboard holds text
  bool calculatorActive = false;  // the calculator window is the active window

  constexpr bool operator[](MenuCondition condition) const {
    switch (condition) {
      case MenuCondition::Editable: return editable;
      case MenuCondition::Selection: return selection;
      case MenuCondition::UndoAvailable: return undoAvailable;
      case MenuCondition::ClipboardText: return clipboardText;
      case MenuCondition::CalculatorActive: return calculatorActive;
    }
    return false;
  }

  constexpr bool heldBy(const MenuConditions& now) const {
    for (MenuCondition condition : kMenuConditions) {
      if ((*this)[condition] && !now[condition]) return false;
    }
    return true;
  }
};

struct MenuEntry {
  enum class Kind { Menu, Item, QuitItem, ApplicationItem };
  // What choosing it does: the application quits, a standard edit command
  // acts on the focused text control, or the splash window shows again.
  enum class Command { None, Quit, Undo, Cut, Copy, Paste, Clear, About };

  MenuKey key;
  std::string_view name;      // as the window finds it ("EditPaste")
  std::string_view menu;      // the top-level menu it is in; empty for a top-level menu
  std::string_view builder;   // the menu bar's builder of a top-level menu ("Untitled1")
  Kind kind;
  std::string_view caption;   // empty: kept but not shown; "-": a separator
  std::string_view shortcut;  // "Ctrl+" and a letter, or empty
  bool autoEnable;            // kept enabled by the platform; otherwise enabled by the program
  Command command;
  // When the program enables it; none: never (or, with autoEnable, always).
  std::optional<MenuConditions> enabledWhen = std::nullopt;

  bool shown() const { return !caption.empty(); }
  constexpr bool enabledIn(const MenuConditions& now) const {
    return autoEnable || (enabledWhen.has_value() && enabledWhen->heldBy(now));
  }
};

std::span<const MenuEntry> menuTable();
const MenuEntry& menuEntry(MenuKey key);

}  // namespace calculator
