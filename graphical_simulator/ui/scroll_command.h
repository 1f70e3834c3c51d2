// The eight scroll commands shared by the program view, memory and I/O windows.
#pragma once

namespace tallow {

/// In the order of the accelerator groups (900..907, 910..917, 920..927).
enum class ScrollCommand { line_up, line_down, page_up, page_down, top, bottom, column_left, column_right };

/// New top row of a view of `rows` visible rows over `count` lines, for a vertical command.
inline int scrolled_top(ScrollCommand c, int top, int rows, int count) {
    int v = top;
    switch (c) {
    case ScrollCommand::line_up: if (top > 0) v = top - 1; break;
    case ScrollCommand::line_down: if (top + rows <= count) v = top + 1; break;
    case ScrollCommand::page_up: v = top - rows; break;
    case ScrollCommand::page_down: v = top + 2 * rows < count ? top + rows : count - rows + 1; break;
    case ScrollCommand::top: v = 0; break;
    case ScrollCommand::bottom: v = count - rows + 1; break;
    default: break;
    }
    return v < 0 ? 0 : v;
}

/// New left column over a horizontal range, for a horizontal command.
inline int scrolled_left(ScrollCommand c, int left, int columns, int range) {
    int v = left;
    switch (c) {
    case ScrollCommand::column_left: if (left > 0) v = left - 1; break;
    case ScrollCommand::column_right: if (left + columns <= range) v = left + 1; break;
    default: break;
    }
    return v < 0 ? 0 : v;
}

} // namespace tallow
