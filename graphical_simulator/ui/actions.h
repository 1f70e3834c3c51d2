// Every command of the main window in one table: id, text, key, tooltip, initial state;
// the menu bar, the toolbar and the accelerators are built from it.
#pragma once

#include <QKeyCombination>
#include <QList>

#include <span>

class QAction;
class QMenuBar;
class QObject;
class QToolBar;
class QWidget;

namespace tallow {

/// Command ids of the main window.
enum Command : int {
    cmd_open = 102, cmd_exit = 105,
    cmd_single_step = 301, cmd_auto_step = 302, cmd_run = 303, cmd_reset = 304,
    cmd_switches = 401, cmd_leds = 402, cmd_slider = 403, cmd_bar = 404, cmd_seg7 = 405,
    cmd_draw_pad = 406, cmd_interrupt_timer = 407, cmd_configure = 408, cmd_custom_device = 409,
    cmd_io_window = 501, cmd_stack = 502, cmd_properties = 504, cmd_list_file = 505,
    cmd_help = 601, cmd_about = 602,
    cmd_interrupt_1 = 701, cmd_interrupt_2 = 702,
    /// First of eight scroll commands (line up, line down, page up, page down, top,
    /// bottom, column left, column right) of the program view, memory and I/O windows.
    cmd_program_scroll = 900, cmd_memory_scroll = 910, cmd_io_scroll = 920,
};

/// One row of the command table.
struct ActionRow {
    int id;
    const char *text;       ///< menu text; empty for commands reached only by key or button
    const char *key_text;   ///< shown right-aligned in the menu
    const char *tooltip;    ///< toolbar tooltip, if the command has a button
    bool initially_enabled;
    bool checkable;
};

/// The commands in menu order.
std::span<const ActionRow> action_table();

/// Menu layout: each menu's title and its ids, 0 standing for a separator.
struct MenuRow {
    const char *title;
    std::span<const int> ids;
};
std::span<const MenuRow> menu_table();

/// Toolbar layout left to right, 0 standing for a separator.
std::span<const int> toolbar_table();

/// One accelerator: the key with its modifiers and the command it gives.
struct Accelerator {
    QKeyCombination key;
    int id;
};
std::span<const Accelerator> accelerator_table();

/// The id an accelerator gives for a key press, or 0.
int command_for_key(QKeyCombination key);

/// Creates a QAction per command (objectName "action_<id>") as children of `owner`.
QList<QAction *> create_actions(QObject *owner);

/// Fills the menu bar and the toolbar from the tables with the given actions.
void build_menus(QMenuBar *menu_bar, const QList<QAction *> &actions);
void build_toolbar(QToolBar *toolbar, const QList<QAction *> &actions);

} // namespace tallow
