// The I/O screen's control characters, wrapping and scrolling, and the keyboard buffer.
#include "io_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tallow::IoScreen;

// When the row is all blanks, find_last_not_of returns npos and npos + 1 wraps to 0, so the whole
// row is erased and the result is the empty string; rows are compared with their trailing blanks
// removed.
std::string trimmed(std::string_view row) {
    std::string s(row);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Each character goes through put one at a time. The cast makes a char above 0x7F arrive as
// 128..255 rather than a negative value.
void write(IoScreen &screen, const std::string &bytes) {
    for (char c : bytes) screen.put(static_cast<uint8_t>(c));
}

// One row of the table: the name becomes the test's suffix, row0 and row1 are the first two rows
// after trimming, and row and column are where the cursor must end up.
struct ScreenCase {
    const char *name;
    std::string input;
    std::string row0, row1;
    int row, column;
};

class IoScreenCases : public testing::TestWithParam<ScreenCase> {};

TEST_P(IoScreenCases, LeavesTextAndCursor) {
    const ScreenCase &c = GetParam();
    IoScreen screen;
    write(screen, c.input);
    EXPECT_EQ(trimmed(screen.row(0)), c.row0);
    EXPECT_EQ(trimmed(screen.row(1)), c.row1);
    EXPECT_EQ(screen.cursor_row(), c.row);
    EXPECT_EQ(screen.cursor_column(), c.column);
}

// A few cases need tracing. In lf_keeps_column, the line feed moves down without returning to
// column 0, so "cd" starts at column 2. In tab_at_8_writes_eight, a tab at column 8 writes eight
// blanks and x lands at 16. In wrap_after_80, the 81st character starts row 1.
INSTANTIATE_TEST_SUITE_P(
    ControlCharacters, IoScreenCases,
    testing::Values(
        ScreenCase{"plain", "Hi", "Hi", "", 0, 2},
        ScreenCase{"crlf", "ab\r\ncd", "ab", "cd", 1, 2},
        ScreenCase{"lf_keeps_column", "ab\ncd", "ab", "  cd", 1, 4},
        ScreenCase{"cr_overwrites", "abc\rX", "Xbc", "", 0, 1},
        ScreenCase{"backspace_erases", "abc\b", "ab", "", 0, 2},
        ScreenCase{"backspace_at_column_0", "\b\bx", "x", "", 0, 1},
        ScreenCase{"tab_from_0", "\tx", "        x", "", 0, 9},
        ScreenCase{"tab_at_8_writes_eight", "12345678\tx", "12345678        x", "", 0, 17},
        ScreenCase{"tab_mid", "abc\tx", "abc     x", "", 0, 9},
        ScreenCase{"bell_stores_nothing", "a\ab", "ab", "", 0, 2},
        ScreenCase{"form_feed_clears", "abc\r\nde\fZ", "Z", "", 0, 1},
        ScreenCase{"wrap_after_80", std::string(80, 'x') + "y", std::string(80, 'x'), "y", 1, 1}),
    [](const testing::TestParamInfo<ScreenCase> &info) { return std::string(info.param.name); });

// Each "X\n\r" ends with the cursor one row lower at column 0, so 24 of them reach row 24, the
// 25th and last row.
TEST(IoScreen, TwentyFifthLineFeedScrollsOneRow) {
    IoScreen screen;
    for (int i = 0; i < 24; ++i) write(screen, std::string(1, char('A' + i)) + "\n\r");
    // 24 line feeds: the cursor is on the last row and nothing has moved yet.
    EXPECT_EQ(screen.cursor_row(), 24);
    EXPECT_EQ(trimmed(screen.row(0)), "A");
    // On row 24, "Y" is written and then the line feed scrolls. A drops off, B becomes row 0, Y
    // rises to row 23, and row 24 is left blank.
    write(screen, "Y\n");
    EXPECT_EQ(screen.cursor_row(), 24);
    EXPECT_EQ(trimmed(screen.row(0)), "B");
    EXPECT_EQ(trimmed(screen.row(23)), "Y");
    EXPECT_EQ(trimmed(screen.row(24)), "");
}

// "abcdef" touches columns 0 to 5, and the shorter "xy" does not lower the maximum. A form feed
// resets it to 0 and homes the cursor.
TEST(IoScreen, HighestColumnGrowsAndFormFeedResetsIt) {
    IoScreen screen;
    write(screen, "abcdef\r\nxy");
    EXPECT_EQ(screen.highest_column(), 5);
    write(screen, "\f");
    EXPECT_EQ(screen.highest_column(), 0);
    EXPECT_EQ(screen.cursor_row(), 0);
}

TEST(IoScreen, BellIsReported) {
    IoScreen screen;
    // put reports true only for byte 7.
    EXPECT_TRUE(screen.put(7));
    EXPECT_FALSE(screen.put('a'));
}

// The buffer holds at most 80 entries, and pop gives 0xFF when it is empty.
TEST(KeyboardBuffer, FifoOfEightyWithSevenBitsAndFFWhenEmpty) {
    tallow::KeyboardBuffer keys;
    EXPECT_EQ(keys.pop(), 0xFF);
    EXPECT_TRUE(keys.push('A'));
    EXPECT_TRUE(keys.push(0xC1));
    EXPECT_EQ(keys.pop(), 0x41);
    EXPECT_EQ(keys.pop(), 0x41);  // bit 7 cleared
    EXPECT_EQ(keys.pop(), 0xFF);
    for (int i = 0; i < 80; ++i) EXPECT_TRUE(keys.push(uint8_t('0' + i % 10)));
    EXPECT_FALSE(keys.push('x'));  // the 81st is dropped
    EXPECT_EQ(keys.size(), 80);
    for (int i = 0; i < 80; ++i) EXPECT_EQ(keys.pop(), '0' + i % 10);
    EXPECT_EQ(keys.pop(), 0xFF);
}

// show_console calls the listener only while the console is not visible. take_bells returns the
// bells counted since the last call and resets the count to zero.
TEST(IoConsole, ShowRequestedOnlyWhileHiddenAndBellsCounted) {
    struct Listener : tallow::IoConsole::Listener {
        int shows = 0;
        void console_show_requested() override { ++shows; }
    } listener;
    tallow::IoConsole console;
    console.set_listener(&listener);
    console.show_console();
    EXPECT_EQ(listener.shows, 1);
    console.set_visible(true);
    console.show_console();
    EXPECT_EQ(listener.shows, 1);
    console.console_out(7);
    console.console_out(7);
    EXPECT_EQ(console.take_bells(), 2);
    EXPECT_EQ(console.take_bells(), 0);
}

} // namespace
