// Draws a TerminalScreen onto a real terminal with ANSI escape sequences.
#pragma once

#include "terminal_screen.h"

#include <string>

namespace kestrel {

/// What the real terminal shows, cell by cell.
using ShownCells = Cell[TerminalScreen::rows][TerminalScreen::columns];

/// The ANSI text that brings a terminal showing `shown` to `screen`: changed rows are
/// redrawn whole (positions 1-based, colours as SGR codes), then the cursor is placed.
/// `shown` is updated to match.
std::string draw_screen(const TerminalScreen &screen, ShownCells &shown);

/// Marks every cell as unknown, so that the next draw_screen redraws every row.
void forget_shown(ShownCells &shown);

} // namespace kestrel
