// The command table of the main window: every menu item, key and toolbar button with its
// tooltip and status-bar help text, in one place; menus and toolbar are built from it.
#pragma once

#include <QString>
#include <vector>

namespace bittern {

/// Command ids of the menu "MENU1" and the accelerators "ACCEL1".
enum CommandId {
    IdNew = 10, IdOpen = 11, IdSave = 12, IdSaveAs = 13, IdPrint = 14, IdExit = 15,
    IdRecent1 = 16, IdRecent4 = 19,
    IdUndo = 20, IdCut = 21, IdCopy = 22, IdPaste = 23, IdDelete = 24, IdSelectAll = 25,
    IdFind = 30, IdFindNext = 31, IdReplace = 32, IdGotoLine = 33,
    IdDirectories = 40, IdTabSettings = 41, IdSerialSettings = 42, IdSaveOptions = 43,
    IdCharacterSet = 44, IdHighlighting = 45, IdLineNumbers = 46,
    IdAssemble = 50, IdSimulator = 60, IdTallow = 61, IdExternal = 62,
    IdHelp = 70, IdAbout = 71, IdPrintDefault = 80,
};

/// Where a command's toolbar button takes its image from.
enum class ToolImage { None, New, Open, Save, Print, Undo, Cut, Copy, Paste, Delete, Find,
                       Replace, Assemble, Tallow, Simulator, External };

struct CommandSpec {
    int id;
    const char *menu;    ///< "File", "Edit", ...; nullptr for no menu item
    const char *text;    ///< menu text
    const char *key;     ///< QKeySequence text, or "" for none
    ToolImage image;     ///< toolbar button, or None
    const char *tooltip; ///< "" for none
    const char *help;    ///< status-bar help text, "" for none
    bool checkable = false;
};

/// All commands, in menu order within each menu.
const std::vector<CommandSpec> &command_table();
/// The toolbar from left to right; 0 stands for a gap.
const std::vector<int> &toolbar_layout();
/// The menus from left to right.
const std::vector<const char *> &menu_titles();
/// The help text of a recent-file item (ids 16-19).
inline const char *recent_file_help = "Reopen previously used file";

} // namespace bittern
