// The 80 x 25 character screen of a terminal window, with its escape sequences; no window code.
#include "terminal_screen.h"

#include <algorithm>

namespace kestrel {

namespace {
constexpr int BEL = 7, BS = 8, TAB = 9, LF = 10, FF = 12, CR = 13, ESC = 27;
} // namespace

// Blanks every cell to a default Cell and homes the cursor; colours, escape state, the saved
// cursor and the bell count are left as they are.
void TerminalScreen::clear() {
    for (auto &line : cells_)
        for (auto &c : line)
            blank(c);
    row_ = column_ = 0;
}

// The array is value-initialized, so text[columns] stays 0 and the result is a terminated string
// of the stored bytes.
std::array<char, TerminalScreen::columns + 1> TerminalScreen::row_text(int r) const {
    std::array<char, columns + 1> text{};
    for (int c = 0; c < columns; ++c)
        text[c] = static_cast<char>(cells_[r][c].ch);
    return text;
}

void TerminalScreen::put(long wparam) {
    // A byte from 80h may come sign-extended: wparam -63 gives code FFC1h, which matches no case
    // and is not below 32, while byte is C1h and is printed.
    const unsigned code = static_cast<unsigned>(wparam) & 0xFFFF;
    const uint8_t byte = static_cast<uint8_t>(wparam & 0xFF);
    // Control codes act whether or not a sequence is being collected.
    switch (code) {
    case BEL: ++bells_; return;
    case BS:
        if (column_ > 0) {
            --column_;
            // The erased cell takes the current colours, not the defaults that blank would give.
            cells_[row_][column_] = Cell{' ', text_, background_};
        }
        return;
    case TAB:
        // At least one space is written: from column 8 this runs to 16, from column 7 to 8; a wrap
        // at column 80 lands on 0 and ends the loop.
        do
            printable(' ');
        while (column_ % 8 != 0);
        return;
    case LF: line_feed(); return;
    // Unlike ESC[2J, a form feed also restores the default colours and abandons any sequence.
    case FF:
        clear();
        text_ = default_text;
        background_ = default_background;
        escape_ = Escape::inactive;
        return;
    case CR: column_ = 0; return;
    case ESC:
        // Also inside a sequence: start a new one, parameters discarded.
        escape_ = Escape::bracket_expected;
        param_count_ = 0;
        params_[0] = params_[1] = 0;
        return;
    default:
        // Other control codes are dropped without ending a sequence being collected.
        if (code < 32)
            return;
    }

    switch (escape_) {
    case Escape::inactive: printable(byte); return;
    case Escape::bracket_expected:
        if (byte == '[') {
            escape_ = Escape::collecting;
        } else {
            // An ESC not followed by '[' is dropped and the byte after it is shown as text.
            escape_ = Escape::inactive;
            printable(byte);
        }
        return;
    case Escape::collecting:
        if (byte >= '0' && byte <= '9') {
            if (param_count_ == 0)
                param_count_ = 1;
            // Digits of a third parameter are ignored; a param_count_ of 3 only makes
            // finish_escape reject the sequence.
            if (param_count_ <= 2) {
                int &p = params_[param_count_ - 1];
                // The 9999 cap keeps p * 10 from overflowing on a long run of digits.
                p = std::min(p * 10 + (byte - '0'), 9999);
            }
        } else if (byte == ';') {
            // The first ";" opens p1 rather than skipping it.
            param_count_ = param_count_ == 0 ? 1 : std::min(param_count_ + 1, 3);
        } else {
            escape_ = Escape::inactive;
            finish_escape(byte);
        }
        return;
    }
}

void TerminalScreen::finish_escape(uint8_t final_char) {
    const int n = param_count_;
    const int p1 = params_[0], p2 = params_[1];
    // With no parameter the move is one step; ESC[0A (n 1, p1 0) moves by zero.
    const int by = n == 0 ? 1 : p1;
    switch (final_char) {
    case 'A': if (n <= 1) { row_ -= by; clamp_cursor(); return; } break;
    case 'B': if (n <= 1) { row_ += by; clamp_cursor(); return; } break;
    case 'C': if (n <= 1) { column_ += by; clamp_cursor(); return; } break;
    case 'D': if (n <= 1) { column_ -= by; clamp_cursor(); return; } break;
    case 'H':
    case 'f':
        if (n <= 2) {
            // The parameters are used as zero-based row and column before clamping: ESC[H goes to
            // 0,0 and ESC[5;10H to row 5, column 10.
            row_ = p1;
            column_ = p2;
            clamp_cursor();
            return;
        }
        break;
    case 'J':
        // Only ESC[2J clears; the cursor goes home and the current colours are kept.
        if (n == 1 && p1 == 2) {
            const Colour t = text_, b = background_;
            clear();
            text_ = t;
            background_ = b;
            return;
        }
        break;
    case 'K':
        // Only the form without parameters erases, from the cursor to the end of the line, using
        // default colours.
        if (n == 0) {
            for (int c = column_; c < columns; ++c)
                blank(cells_[row_][c]);
            return;
        }
        break;
    case 'm':
        if (n <= 2) {
            // Each parameter is applied in turn and those outside both ranges are skipped:
            // ESC[31;44m takes colour_table[1] for text and colour_table[4] for background, while
            // ESC[m changes nothing.
            for (int i = 0; i < n; ++i) {
                const int p = params_[i];
                if (p >= 30 && p <= 37)
                    text_ = colour_table[p - 30];
                else if (p >= 40 && p <= 47)
                    background_ = colour_table[p - 40];
            }
            return;
        }
        break;
    case 's':
        if (n == 0) {
            saved_row_ = row_;
            saved_column_ = column_;
            return;
        }
        break;
    case 'u':
        if (n == 0) {
            row_ = saved_row_;
            column_ = saved_column_;
            clamp_cursor();
            return;
        }
        break;
    default: break;
    }
    // Not a sequence after all: the character is shown.
    printable(final_char);
}

void TerminalScreen::clamp_cursor() {
    row_ = std::clamp(row_, 0, rows - 1);
    column_ = std::clamp(column_, 0, columns - 1);
}

void TerminalScreen::printable(uint8_t ch) {
    // The cell takes the current colours; reaching column 80 wraps to column 0 of the next row,
    // and on the last row the screen scrolls instead.
    cells_[row_][column_] = Cell{ch, text_, background_};
    if (++column_ == columns) {
        column_ = 0;
        if (row_ == rows - 1)
            scroll_up();
        else
            ++row_;
    }
}

void TerminalScreen::line_feed() {
    // A line feed returns to column 0 only on the last row; elsewhere the column is kept, so an LF
    // at row 3, column 12 goes to row 4, column 12.
    if (row_ == rows - 1) {
        scroll_up();
        column_ = 0;
    } else {
        ++row_;
    }
}

void TerminalScreen::scroll_up() {
    // Rows 1-24 move to rows 0-23 and the freed last row is blanked; the cursor does not move.
    std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
    for (auto &c : cells_[rows - 1])
        blank(c);
}

} // namespace kestrel
