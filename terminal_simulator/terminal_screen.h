// The 80 x 25 character screen of a terminal window, with its escape sequences; no window code.
#pragma once

#include <array>
#include <cstdint>

namespace kestrel {

/// A colour as 0x00BBGGRR.
using Colour = uint32_t;

/// The colours of escape codes 30-37 and 40-47, in code order.
inline constexpr std::array<Colour, 8> colour_table = {
    0x000000, // black
    0x0000FF, // red
    0x00F800, // green: 00F800, not 00FF00
    0x00FFFF, // yellow
    0xFF0000, // blue
    0xFF00FF, // magenta
    0xFFFF00, // cyan
    0xFFFFFF, // white
};
inline constexpr Colour default_text = 0xFFFFFF;
inline constexpr Colour default_background = 0x000000;

/// One character position of the screen.
struct Cell {
    uint8_t ch = ' ';
    Colour text = default_text;
    Colour background = default_background;
    bool operator==(const Cell &) const = default;
};

/// Interprets TM_PUTCHAR characters the way the terminal window shows them.
class TerminalScreen {
public:
    static constexpr int rows = 25;
    static constexpr int columns = 80;

    TerminalScreen() { clear(); }

    /// Interprets one TM_PUTCHAR parameter: control codes on its low 16 bits,
    /// text on its low byte (bytes from 80h may arrive sign-extended).
    void put(long wparam);

    const Cell &cell(int row, int column) const { return cells_[row][column]; }
    int row() const { return row_; }
    int column() const { return column_; }
    Colour text_colour() const { return text_; }
    Colour background_colour() const { return background_; }
    bool collecting_escape() const { return escape_ != Escape::inactive; }
    /// How many BEL characters came since the last call; the window beeps for them.
    int take_bells() {
        int n = bells_;
        bells_ = 0;
        return n;
    }
    /// Row `r` as text, trailing blanks kept.
    std::array<char, columns + 1> row_text(int r) const;

private:
    enum class Escape { inactive, bracket_expected, collecting };

    void clear();
    void printable(uint8_t ch);
    void line_feed();
    void scroll_up();
    void finish_escape(uint8_t final_char);
    void clamp_cursor();
    void blank(Cell &cell) const { cell = Cell{}; }

    std::array<std::array<Cell, columns>, rows> cells_{};
    int row_ = 0, column_ = 0;
    Colour text_ = default_text, background_ = default_background;
    Escape escape_ = Escape::inactive;
    int param_count_ = 0;
    int params_[2] = {0, 0};
    int saved_row_ = 0, saved_column_ = 0;
    int bells_ = 0;
};

} // namespace kestrel
