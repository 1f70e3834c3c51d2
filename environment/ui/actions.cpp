// The command table.
#include "actions.h"

namespace bittern {

// The table is built once on the first call and then returned by reference. Entries whose menu is
// nullptr (Print, Help) get no menu item but still have a key or a toolbar button. The Edit
// entries put the shortcut after a tab in the menu text and leave the key empty, so the menu shows
// the shortcut without this table binding one. Only Syntax highlighting and Line numbers set
// checkable. Tallow has a button image but an empty tooltip and help text.
const std::vector<CommandSpec> &command_table() {
    using T = ToolImage;
    static const std::vector<CommandSpec> table = {
        {IdNew, "File", "&New", "Ctrl+N", T::New, "New file", "Clear the edit window and start new file"},
        {IdOpen, "File", "&Open ...", "Ctrl+O", T::Open, "Open file", "Open an existing file in the edit window"},
        {IdSave, "File", "&Save", "Ctrl+S", T::Save, "Save file", "Save the contents of the edit window to a file"},
        {IdSaveAs, "File", "Save &As ...", "", T::None, "", "Save the contents of the edit window to a file under a new name"},
        {IdPrint, "File", "&Print ...", "Ctrl+P", T::None, "", "Print the contents of the edit window"},
        {IdExit, "File", "E&xit", "Alt+F4", T::None, "", "Quit Bittern, asking to save a changed file"},
        {IdPrintDefault, nullptr, "Print", "", T::Print, "Print", "Print the contents of the edit window on the default printer"},
        {IdUndo, "Edit", "&Undo\tCtrl + Z", "", T::Undo, "Undo", "Undo the previous editing operation"},
        {IdCut, "Edit", "Cu&t\tCtrl + X", "", T::Cut, "Cut", "Remove the selected text and copy to Clipboard"},
        {IdCopy, "Edit", "&Copy\tCtrl + C", "", T::Copy, "Copy", "Copy the selected text to the Clipboard"},
        {IdPaste, "Edit", "&Paste\tCtrl + V", "", T::Paste, "Paste", "Insert text from the Clipboard at the cursor position"},
        {IdDelete, "Edit", "&Delete", "Ctrl+Del", T::Delete, "Delete", "Delete the selected text"},
        {IdSelectAll, "Edit", "Select &all\tCtrl + A", "", T::None, "", "Select all text in the edit window"},
        {IdFind, "Search", "&Find ...", "Ctrl+F", T::Find, "Find", "Search for specified text"},
        {IdReplace, "Search", "&Replace ...", "Ctrl+R", T::Replace, "Replace", "Search for text and replace with new text"},
        {IdFindNext, "Search", "Find &next", "F3", T::None, "", "Repeat the last Find or Replace operation"},
        {IdGotoLine, "Search", "&Goto line ...", "Ctrl+J", T::None, "", "Place cursor at the begin of the specified line"},
        {IdDirectories, "Options", "&Directories ...", "", T::None, "", "Enter default, library (Assembler) and include (C compiler) directories"},
        {IdTabSettings, "Options", "&Tab settings ...", "", T::None, "", "Set properties of Tab key"},
        {IdSerialSettings, "Options", "Serial &port settings ...", "", T::None, "", "Set serial port and parameters for Terminal emulation"},
        {IdCharacterSet, "Options", "&Characterset ...", "", T::None, "", ""},
        {IdHighlighting, "Options", "Syntax &highlighting", "", T::None, "", "Colour mnemonics, directives, registers, numbers, strings, comments and labels", true},
        {IdLineNumbers, "Options", "&Line numbers", "", T::None, "", "Show line numbers beside the text", true},
        {IdSaveOptions, "Options", "&Save", "", T::None, "", "Save options"},
        {IdAssemble, "Run", "&Assemble", "F7", T::Assemble, "Assemble", "Rebuild all files for the current project"},
        {IdSimulator, "Run", "&Simulator", "F9", T::Simulator, "Run simulator", "Run the program in the command-line simulator"},
        {IdTallow, "Run", "&Tallow simulator", "Ctrl+F9", T::Tallow, "", ""},
        {IdExternal, "Run", "&External computer", "Alt+F9", T::External, "Run external", "Send the program to the external Z80 computer and talk to it through the serial port"},
        {IdHelp, nullptr, "Help", "F1", T::None, "Help", "Open the help contents"},
        {IdAbout, "Help", "&About", "", T::None, "", "Display version and copyright information"},
    };
    return table;
}

// Each id here has a non-None image in the command table, and each command with an image appears
// here exactly once. The leading 0 puts a gap before New. Tallow comes before Simulator here,
// although the table lists them the other way round.
const std::vector<int> &toolbar_layout() {
    static const std::vector<int> layout = {0,       IdNew,  IdOpen,      IdSave,   IdPrintDefault, 0,
                                            IdUndo,  IdCut,  IdCopy,      IdPaste,  IdDelete,       0,
                                            IdFind,  IdReplace, 0,        IdAssemble, IdTallow,
                                            IdSimulator, IdExternal};
    return layout;
}

// Each non-null menu name in the command table is one of these six strings.
const std::vector<const char *> &menu_titles() {
    static const std::vector<const char *> titles = {"File", "Edit", "Search", "Options", "Run", "Help"};
    return titles;
}

} // namespace bittern
