#pragma once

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

  bool shown() const { return !caption.empty(); }
};

std::span<const MenuEntry> menuTable();
const MenuEntry& menuEntry(MenuKey key);

}  // namespace calculator
