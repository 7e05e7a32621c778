#pragma once

#include <span>
#include <string_view>

// The menu bar, entry by entry, in order: each top-level menu followed by
// its items. The desktop's menu bar and the web page's are built from it.
namespace calculator {

struct MenuEntry {
  enum class Kind { Menu, Item, QuitItem, ApplicationItem };
  // What choosing it does: the application quits, a standard edit command
  // acts on the focused text control, or the splash window shows again.
  enum class Command { None, Quit, Undo, Cut, Copy, Paste, Clear, About };

  std::string_view name;      // the key it is found by ("EditPaste")
  Kind kind;
  std::string_view caption;   // empty: not shown; "-": a separator
  std::string_view shortcut;  // "Ctrl+" and a letter, or empty
  bool autoEnable;            // kept enabled by the platform; otherwise enabled by the program
  Command command;
};

std::span<const MenuEntry> menuTable();

}  // namespace calculator
