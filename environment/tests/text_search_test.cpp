// Find, Replace All and the Goto line number.
#include "text_search.h"

#include <gtest/gtest.h>

using namespace bittern;

// find_forward returns the index of the first match at or after the start, or -1. With default
// options case is ignored, so from 1 it skips "LD" at 0 and finds "ld" at 7. With {true, false}
// "LD" from 1 finds nothing, so the first option makes the search case sensitive. {true, true}
// also requires whole words.
TEST(TextSearch, FindForwardOptions) {
    const QString text = "LD A,B\nld a,b\nLOAD A\nA_B";
    EXPECT_EQ(find_forward(text, u"ld", 0, {}), 0);
    EXPECT_EQ(find_forward(text, u"ld", 1, {}), 7);
    EXPECT_EQ(find_forward(text, u"ld", 1, {true, false}), 7);
    EXPECT_EQ(find_forward(text, u"LD", 1, {true, false}), -1);
    EXPECT_EQ(find_forward(text, u"A", 0, {true, true}), 3);
    // Counting from 0, "LOAD A" begins at 14, so the A standing alone is at 19.
    EXPECT_EQ(find_forward(text, u"A", 4, {true, true}), 19);   // "LOAD" and "A_B" are no whole words
    // An empty pattern, a start at the end of the text and a negative start all return -1 rather
    // than matching.
    EXPECT_EQ(find_forward(text, u"", 0, {}), -1);
    EXPECT_EQ(find_forward(text, u"B", text.size(), {}), -1);
    EXPECT_EQ(find_forward(text, u"x", -1, {}), -1);
}

// Each case runs on its own copy of the text and checks both the edited text and how many
// replacements were reported.
TEST(TextSearch, ReplaceAll) {
    struct Case {
        const char *name;
        QString text, find, replace;
        SearchOptions options;
        QString result;
        int count;
    } cases[] = {
        {"plain", "a b a", "a", "c", {}, "c b c", 2},
        {"replacement contains the searched text: each original once", "ab ab", "ab", "abab", {}, "abab abab", 2},
        {"replacement creates a new match: not searched again", "aa", "a", "aa", {}, "aaaa", 2},
        {"case", "Ab ab AB", "ab", "x", {true, false}, "Ab x AB", 1},
        {"whole word", "HL HLX (HL)", "HL", "DE", {false, true}, "DE HLX (DE)", 2},
        {"to nothing", "a-a-a", "-", "", {}, "aaa", 2},
        {"no match", "abc", "z", "y", {}, "abc", 0},
    };
    for (Case &c : cases) {
        QString text = c.text;
        // replace_all edits the text in place and returns one record per replacement made.
        const auto done = replace_all(text, c.find, c.replace, c.options);
        EXPECT_EQ(text, c.result) << c.name;
        EXPECT_EQ(int(done.size()), c.count) << c.name;
    }
}

TEST(TextSearch, ReplaceAllReportsPositionsInTheChangingText) {
    QString text = "xa xa";
    // In "xa xa" the a's start at 1 and 4. Each one grows the text by 2.
    const auto done = replace_all(text, u"a", u"bbb", {});
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].position, 1);
    EXPECT_EQ(done[1].position, 6); // after the first replacement grew the text by 2
}

// A typed line number counts from 1 and gives an index from 0, valid up to the third argument
// (10). "0" and "" give back the second argument unchanged. Overflowing or non-digit input gives
// nullopt.
TEST(TextSearch, GotoLineIndex) {
    EXPECT_EQ(goto_line_index("1", 5, 10), 0);
    EXPECT_EQ(goto_line_index("10", 5, 10), 9);
    EXPECT_EQ(goto_line_index("11", 5, 10), std::nullopt);
    EXPECT_EQ(goto_line_index("0", 5, 10), 5);
    EXPECT_EQ(goto_line_index("", 5, 10), 5);
    EXPECT_EQ(goto_line_index("99999999999999999999", 0, 10), std::nullopt);
    EXPECT_EQ(goto_line_index("1a", 0, 10), std::nullopt);
}
