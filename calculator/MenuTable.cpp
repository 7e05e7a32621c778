/*
 * Holds the menu bar as one constant table and hands it out in two ways: whole, for walking the
 * bar in order, or one row by key. A row under a top-level menu names its parent by that menu's
 * name string, not by its key or caption, so EditPaste says "UntitledMenu0" and not "Edit";
 * renaming a menu means changing its items too. Rows that leave out enabledWhen get no rule, and
 * are then enabled only if autoEnable is set, as for FileQuit. Two compile-time checks keep row
 * positions and key values equal, which the lookup by key relies on.
 */
#include "calculator/MenuTable.h"

#include <cstddef>
#include <iterator>

#include "calculator/TableOrder.h"

namespace calculator {
namespace {

using K = MenuKey;
using Kind = MenuEntry::Kind;
using Command = MenuEntry::Command;

// Top-level menus carry the builder that makes them, in the order they are
// built; items follow their menu. The edit commands are enabled where they
// can act on the focused text control; About belongs to the calculator
// window and is enabled while that window is active.
constexpr MenuEntry kMenuTable[] = {
    {.key = K::Apple, .name = "Apple", .menu = "", .builder = "Untitled0", .kind = Kind::Menu, .caption = "",
     .shortcut = "", .autoEnable = false, .command = Command::None},

    {.key = K::UntitledMenu2, .name = "UntitledMenu2", .menu = "", .builder = "Untitled1", .kind = Kind::Menu,
     .caption = "File", .shortcut = "", .autoEnable = false, .command = Command::None},
    {.key = K::FileQuit, .name = "FileQuit", .menu = "UntitledMenu2", .builder = "", .kind = Kind::QuitItem,
     .caption = "Quit", .shortcut = "Ctrl+Q", .autoEnable = true, .command = Command::Quit},
    {.key = K::UntitledMenu6, .name = "UntitledMenu6", .menu = "UntitledMenu2", .builder = "", .kind = Kind::Item,
     .caption = "", .shortcut = "", .autoEnable = false, .command = Command::None},

    {.key = K::UntitledMenu0, .name = "UntitledMenu0", .menu = "", .builder = "Untitled2", .kind = Kind::Menu,
     .caption = "Edit", .shortcut = "", .autoEnable = false, .command = Command::None},
    {.key = K::EditUndo, .name = "EditUndo", .menu = "UntitledMenu0", .builder = "", .kind = Kind::Item,
     .caption = "Undo", .shortcut = "Ctrl+Z", .autoEnable = false, .command = Command::Undo,
     .enabledWhen = MenuConditions{.editable = true, .undoAvailable = true}},
    {.key = K::UntitledMenu1, .name = "UntitledMenu1", .menu = "UntitledMenu0", .builder = "", .kind = Kind::Item,
     .caption = "-", .shortcut = "", .autoEnable = false, .command = Command::None},
    {.key = K::EditCut, .name = "EditCut", .menu = "UntitledMenu0", .builder = "", .kind = Kind::Item,
     .caption = "Cut", .shortcut = "Ctrl+X", .autoEnable = false, .command = Command::Cut,
     .enabledWhen = MenuConditions{.editable = true, .selection = true}},
    {.key = K::EditCopy, .name = "EditCopy", .menu = "UntitledMenu0", .builder = "", .kind = Kind::Item,
     .caption = "Copy", .shortcut = "Ctrl+C", .autoEnable = false, .command = Command::Copy,
     .enabledWhen = MenuConditions{.selection = true}},
    {.key = K::EditPaste, .name = "EditPaste", .menu = "UntitledMenu0", .builder = "", .kind = Kind::Item,
     .caption = "Paste", .shortcut = "Ctrl+V", .autoEnable = false, .command = Command::Paste,
     .enabledWhen = MenuConditions{.editable = true, .clipboardText = true}},
    {.key = K::EditClear, .name = "EditClear", .menu = "UntitledMenu0", .builder = "", .kind = Kind::Item,
     .caption = "Clear", .shortcut = "", .autoEnable = false, .command = Command::Clear,
     .enabledWhen = MenuConditions{.editable = true, .selection = true}},
    {.key = K::UntitledMenu5, .name = "UntitledMenu5", .menu = "UntitledMenu0", .builder = "", .kind = Kind::Item,
     .caption = "", .shortcut = "", .autoEnable = false, .command = Command::None},
    {.key = K::About, .name = "About", .menu = "UntitledMenu0", .builder = "", .kind = Kind::ApplicationItem,
     .caption = "About Sumora", .shortcut = "", .autoEnable = false, .command = Command::About,
     .enabledWhen = MenuConditions{.calculatorActive = true}},
    {.key = K::UntitledMenu4, .name = "UntitledMenu4", .menu = "UntitledMenu0", .builder = "",
     .kind = Kind::ApplicationItem, .caption = "", .shortcut = "", .autoEnable = false, .command = Command::None},

    {.key = K::UntitledMenu3, .name = "UntitledMenu3", .menu = "", .builder = "Untitled3", .kind = Kind::Menu,
     .caption = "", .shortcut = "", .autoEnable = false, .command = Command::None},
};

// The count comes from the last enumerator: UntitledMenu3 is 14, so 15 rows are required.
// UntitledMenu3 must therefore stay last in MenuKey. The order check below looks only at rows that
// exist, so without this line a table cut short at its end would still pass.
static_assert(std::size(kMenuTable) == kMenuEntryCount, "one row per entry");

// FileQuit, for instance, has the value 2 and must be the third row. Two swapped rows would
// otherwise compile and make menuEntry return the wrong entry. The check compares keys only, not
// the name or menu strings.
static_assert(inKeyOrder(kMenuTable, &MenuEntry::key), "the rows follow the order of MenuKey");

}  // namespace

// The span refers to the constant array itself, so it stays valid for the whole run and nothing is
// copied.
std::span<const MenuEntry> menuTable() { return kMenuTable; }

// The key's value is used directly as the index, with no search: EditPaste is 9 and gives the
// tenth row. There is no range check, so the key must be one of the named enumerators.
const MenuEntry& menuEntry(MenuKey key) { return kMenuTable[static_cast<std::size_t>(key)]; }

}  // namespace calculator
