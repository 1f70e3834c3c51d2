// The terminal screen: control codes, wrapping, scrolling, tabs and escape sequences.
#include "screen_drawing.h"
#include "terminal_screen.h"

#include <gtest/gtest.h>

#include <string>

using kestrel::TerminalScreen;

namespace {

// Sends each byte as an unsigned char, so bytes above 127 reach put as 128 to 255 rather than as
// negative values.
void feed(TerminalScreen &s, const std::string &text) {
    for (unsigned char c : text)
        s.put(c);
}

// Copies the row up to its first NUL and trims trailing blanks; on an all-blank row
// find_last_not_of gives npos, npos + 1 wraps to 0, and the result is empty.
std::string row(const TerminalScreen &s, int r) {
    std::string text = s.row_text(r).data();
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

} // namespace

// One key script with the zero-based cursor row and column it must end on.
struct CursorCase {
    const char *name;
    std::string input;
    int row, column;
    std::string row0; // expected text of row 0, trailing blanks removed
};

class ScreenCursor : public testing::TestWithParam<CursorCase> {};

TEST_P(ScreenCursor, EndsWhereExpected) {
    const CursorCase &c = GetParam();
    TerminalScreen s;
    feed(s, c.input);
    EXPECT_EQ(s.row(), c.row) << c.name;
    EXPECT_EQ(s.column(), c.column) << c.name;
    EXPECT_EQ(row(s, 0), c.row0) << c.name;
}

// Rows run 0 to 24 and columns 0 to 79. Parameters are used as zero-based positions, so ESC[1;1H
// lands on row 1 column 1. Tabs go to the next multiple of 8: from 7 to 8, from 8 to 16. A refused
// sequence is dropped and its final letter is printed as text, as in "third parameter refused" and
// "J needs 2".
INSTANTIATE_TEST_SUITE_P(
    TerminalScreenCases, ScreenCursor,
    testing::Values(
        CursorCase{"text", "abc", 0, 3, "abc"},
        CursorCase{"cr", "abc\rX", 0, 1, "Xbc"},
        CursorCase{"lf keeps column", "\x1b[10;5H\n", 11, 5, ""},
        CursorCase{"bs blanks", "abc\b", 0, 2, "ab"},
        CursorCase{"bs at column 0", "\b", 0, 0, ""},
        CursorCase{"tab from 0", "\tx", 0, 9, "        x"},
        CursorCase{"tab at 8 writes eight", "12345678\t", 0, 16, "12345678"},
        CursorCase{"tab at 7 writes one", "1234567\t", 0, 8, "1234567"},
        CursorCase{"home is 0-based", "\x1b[1;1HZ", 1, 2, ""},
        CursorCase{"f like H", "\x1b[0;3fZ", 0, 4, "   Z"},
        CursorCase{"H alone homes", "abc\x1b[H", 0, 0, "abc"},
        CursorCase{"up clamps", "\x1b[5A", 0, 0, ""},
        CursorCase{"down default 1", "\x1b[B", 1, 0, ""},
        CursorCase{"down clamps", "\x1b[99B", 24, 0, ""},
        CursorCase{"right clamps", "\x1b[200C", 0, 79, ""},
        CursorCase{"left", "abcd\x1b[2D", 0, 2, "abcd"},
        CursorCase{"semicolon opens p1", "\x1b[;5H", 5, 0, ""},
        CursorCase{"third parameter refused", "\x1b[1;2;3H", 0, 1, "H"},
        CursorCase{"save and restore", "ab\x1b[sX\x1b[5;5H\x1b[uY", 0, 3, "abY"},
        CursorCase{"not a sequence", "\x1bxy", 0, 2, "xy"},
        CursorCase{"J needs 2", "ab\x1b[3J", 0, 3, "abJ"},
        CursorCase{"J 2 clears and homes", "ab\x1b[2J", 0, 0, ""},
        CursorCase{"K with parameter refused", "\x1b[1K", 0, 1, "K"},
        CursorCase{"K blanks to end", "abcdef\x1b[3D\x1b[K", 0, 3, "abc"},
        CursorCase{"esc restarts", "\x1b[12\x1b[2;3H", 2, 3, ""},
        CursorCase{"control inside sequence", "\x1b[2\rC", 0, 2, ""},
        CursorCase{"ff clears", "abc\x1b[5;5H\f", 0, 0, ""},
        CursorCase{"controls below 32 ignored", "a\x01\x02\x1f" "b", 0, 2, "ab"}),
    [](const testing::TestParamInfo<CursorCase> &info) {
        // Test names may hold only letters, digits and underscores, so "lf keeps column" becomes
        // "lf_keeps_column"; the names must stay unique after this.
        std::string n = info.param.name;
        for (char &c : n)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

// The 80 a's fill columns 0 to 79 without wrapping; only the 81st character moves to row 1. Later
// x fills column 79 of the bottom row, and y wraps, scrolling everything up one row.
TEST(TerminalScreenText, WrapsAfterColumn79AndScrollsAtTheBottom) {
    TerminalScreen s;
    feed(s, std::string(80, 'a') + "b");
    EXPECT_EQ(s.row(), 1);
    EXPECT_EQ(s.column(), 1);
    EXPECT_EQ(row(s, 1), "b");

    feed(s, "\x1b[24;79Hxy");
    EXPECT_EQ(s.row(), 24);
    EXPECT_EQ(s.column(), 1);
    EXPECT_EQ(row(s, 0), "b"); // the row of a's scrolled away
    EXPECT_EQ(row(s, 23), std::string(79, ' ') + "x");
    EXPECT_EQ(row(s, 24), "y");
}

// Unlike a line feed elsewhere, which keeps the column, a line feed on row 24 scrolls and returns
// to column 0; the z written at column 5 moves up to row 23.
TEST(TerminalScreenText, LineFeedOnTheBottomRowScrollsToColumn0) {
    TerminalScreen s;
    feed(s, "top\x1b[24;5Hz\n");
    EXPECT_EQ(s.row(), 24);
    EXPECT_EQ(s.column(), 0);
    EXPECT_EQ(row(s, 23), "     z");
    EXPECT_EQ(row(s, 0), "");
}

// Red is stored as 0x0000FF and blue as 0xFF0000, so red sits in the low byte. ESC[2J keeps the
// current colours, while form feed resets them to white on black.
TEST(TerminalScreenText, ColoursFromTheTable) {
    TerminalScreen s;
    feed(s, "\x1b[31;44mR\x1b[32mG\x1b[1;49mx");
    EXPECT_EQ(s.cell(0, 0).text, 0x0000FFu);
    EXPECT_EQ(s.cell(0, 0).background, 0xFF0000u);
    EXPECT_EQ(s.cell(0, 1).text, 0x00F800u); // green is 00F800
    EXPECT_EQ(s.cell(0, 2).text, 0x00F800u); // 1 and 49 ignored
    feed(s, "\x1b[2J");
    EXPECT_EQ(s.text_colour(), 0x00F800u); // J keeps colours
    feed(s, "\f");
    EXPECT_EQ(s.text_colour(), 0xFFFFFFu);
    EXPECT_EQ(s.background_colour(), 0x000000u);
}

// take_bells returns the count since the last call and clears it. A negative value still stores
// the low byte and advances the cursor.
TEST(TerminalScreenText, BellsAndHighBytes) {
    TerminalScreen s;
    feed(s, "\a\a");
    EXPECT_EQ(s.take_bells(), 2);
    EXPECT_EQ(s.take_bells(), 0);
    s.put(static_cast<long>(static_cast<signed char>('\xE9'))); // sign-extended byte
    EXPECT_EQ(s.cell(0, 0).ch, 0xE9);
    EXPECT_EQ(s.column(), 1);
}

// forget_shown makes the next draw_screen repaint all rows; each call then emits only the rows
// that differ from shown, updates shown, and ends with a one-based cursor move. A on row 2 column
// 3 leaves the cursor at column 4, hence ESC[3;5H.
TEST(ScreenDrawing, RedrawsChangedRowsAndPlacesTheCursorOneBased) {
    TerminalScreen s;
    kestrel::ShownCells shown{};
    kestrel::forget_shown(shown);
    std::string first = kestrel::draw_screen(s, shown);
    EXPECT_NE(first.find("\x1b[25;1H"), std::string::npos); // every row drawn once
    EXPECT_EQ(kestrel::draw_screen(s, shown), "\x1b[1;1H");  // nothing changed

    feed(s, "\x1b[2;3H\x1b[31mA");
    const std::string second = kestrel::draw_screen(s, shown);
    EXPECT_EQ(second.substr(0, 6), "\x1b[3;1H"); // row 2 counted from 0
    EXPECT_NE(second.find("\x1b[31;40mA"), std::string::npos);
    EXPECT_EQ(second.substr(second.size() - 6), "\x1b[3;5H"); // after the A at column 3
    EXPECT_EQ(second.find("\x1b[1;1H"), std::string::npos);    // row 0 untouched
}
