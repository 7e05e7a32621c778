#include "calculator/MenuTable.h"

namespace calculator {
namespace {

using Kind = MenuEntry::Kind;
using Command = MenuEntry::Command;

constexpr MenuEntry kMenuTable[] = {
    {.name = "Apple", .kind = Kind::Menu, .caption = "", .shortcut = "", .autoEnable = false,
     .command = Command::None},

    {.name = "UntitledMenu2", .kind = Kind::Menu, .caption = "File", .shortcut = "", .autoEnable = false,
     .command = Command::None},
    {.name = "FileQuit", .kind = Kind::QuitItem, .caption = "Quit", .shortcut = "Ctrl+Q", .autoEnable = true,
     .command = Command::Quit},
    {.name = "UntitledMenu6", .kind = Kind::Item, .caption = "", .shortcut = "", .autoEnable = false,
     .command = Command::None},

    {.name = "UntitledMenu0", .kind = Kind::Menu, .caption = "Edit", .shortcut = "", .autoEnable = false,
     .command = Command::None},
    {.name = "EditUndo", .kind = Kind::Item, .caption = "Undo", .shortcut = "Ctrl+Z", .autoEnable = false,
     .command = Command::Undo},
    {.name = "UntitledMenu1", .kind = Kind::Item, .caption = "-", .shortcut = "", .autoEnable = false,
     .command = Command::None},
    {.name = "EditCut", .kind = Kind::Item, .caption = "Cut", .shortcut = "Ctrl+X", .autoEnable = false,
     .command = Command::Cut},
    {.name = "EditCopy", .kind = Kind::Item, .caption = "Copy", .shortcut = "Ctrl+C", .autoEnable = false,
     .command = Command::Copy},
    {.name = "EditPaste", .kind = Kind::Item, .caption = "Paste", .shortcut = "Ctrl+V", .autoEnable = false,
     .command = Command::Paste},
    {.name = "EditClear", .kind = Kind::Item, .caption = "Clear", .shortcut = "", .autoEnable = false,
     .command = Command::Clear},
    {.name = "UntitledMenu5", .kind = Kind::Item, .caption = "", .shortcut = "", .autoEnable = false,
     .command = Command::None},
    {.name = "About", .kind = Kind::ApplicationItem, .caption = "About Sumora", .shortcut = "",
     .autoEnable = false, .command = Command::About},
    {.name = "UntitledMenu4", .kind = Kind::ApplicationItem, .caption = "", .shortcut = "", .autoEnable = false,
     .command = Command::None},

    {.name = "UntitledMenu3", .kind = Kind::Menu, .caption = "", .shortcut = "", .autoEnable = false,
     .command = Command::None},
};

}  // namespace

std::span<const MenuEntry> menuTable() { return kMenuTable; }

}  // namespace calculator
