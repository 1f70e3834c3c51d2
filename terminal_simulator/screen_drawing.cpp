// Draws a TerminalScreen onto a real terminal with ANSI escape sequences.
#include "screen_drawing.h"

#include <string>

namespace kestrel {

namespace {

/// The nearest ANSI colour number (0-7) of a table colour.
int ansi_index(Colour c) {
    for (int i = 0; i < 8; ++i)
        if (colour_table[i] == c)
            return i;
    return 7;
}

void append_colours(std::string &out, const Cell &cell) {
    const int fg = ansi_index(cell.text), bg = ansi_index(cell.background);
    out += "\x1b[";
    out += std::to_string(fg == 7 ? 97 : 30 + fg);
    out += ';';
    out += std::to_string(bg == 7 ? 107 : 40 + bg);
    out += 'm';
}

} // namespace

std::string draw_screen(const TerminalScreen &screen, ShownCells &shown) {
    std::string out;
    for (int r = 0; r < TerminalScreen::rows; ++r) {
        bool same = true;
        for (int c = 0; c < TerminalScreen::columns && same; ++c)
            same = screen.cell(r, c) == shown[r][c];
        if (same)
            continue;
        out += "\x1b[" + std::to_string(r + 1) + ";1H";
        const Cell *previous = nullptr;
        for (int c = 0; c < TerminalScreen::columns; ++c) {
            const Cell &cell = screen.cell(r, c);
            if (!previous || previous->text != cell.text ||
                previous->background != cell.background)
                append_colours(out, cell);
            // Bytes outside printable ASCII would be taken as UTF-8 pieces: show them as dots.
            out += cell.ch >= 0x20 && cell.ch < 0x7F ? static_cast<char>(cell.ch) : '.';
            previous = &cell;
            shown[r][c] = cell;
        }
    }
    out += "\x1b[" + std::to_string(screen.row() + 1) + ";" +
           std::to_string(screen.column() + 1) + "H";
    return out;
}

void forget_shown(ShownCells &shown) {
    for (auto &row : shown)
        for (auto &cell : row)
            cell.text = 0xFF000000; // not a colour: COLORREF keeps its top byte 0
}

} // namespace kestrel
