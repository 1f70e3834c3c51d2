// Tab stops, Shift+Tab, the "TabSet" value and the auto-indent prefix.
#include "tab_stops.h"

#include <gtest/gtest.h>

using namespace bittern;

namespace {

// A fixed-width setting has an empty list and the third field true. list() keeps width 8 but sets
// that field false, so the width is ignored: the "empty list" case stays at column 4.
TabSettings fixed(int w) { return TabSettings{w, {}, true, false}; }
TabSettings list(std::vector<int> stops) { return TabSettings{8, std::move(stops), false, false}; }

// One row: the start column, then the expected column after Tab and after Shift+Tab. Columns count
// from 1.
struct TabCase {
    const char *name;
    TabSettings tabs;
    int column;
    int forward;
    int back;
};

} // namespace

// Fixed-width stops fall at 1, 9, 17, and so on: from 12, Tab gives 17 and Shift+Tab gives 9. From
// a stop (9), Tab moves to the next one, 17. With a list, Tab stays put when no stop is further
// right, and Shift+Tab goes to column 1 before the first stop.
TEST(TabStops, ForwardAndBack) {
    const TabCase cases[] = {
        {"width 8 from column 1 goes 8 on", fixed(8), 1, 9, 1},
        {"width 8 from column 5", fixed(8), 5, 9, 1},
        {"width 8 back from 17", fixed(8), 17, 25, 9},
        {"width 8 back from 12", fixed(8), 12, 17, 9},
        {"width 8 on a stop goes to the next", fixed(8), 9, 17, 1},
        {"width 8 just before a stop goes to it", fixed(8), 8, 9, 1},
        {"width 8 back from just past a stop", fixed(8), 10, 17, 9},
        {"width 1", fixed(1), 3, 4, 2},
        {"list from 3", list({5, 12}), 3, 5, 1},
        {"list from 6", list({5, 12}), 6, 12, 5},
        {"list at 12: nothing further", list({5, 12}), 12, 12, 5},
        {"list beyond the last", list({5, 12}), 20, 20, 12},
        {"empty list", list({}), 4, 4, 1},
    };
    for (const TabCase &c : cases) {
        EXPECT_EQ(next_tab_column(c.tabs, c.column), c.forward) << c.name;
        EXPECT_EQ(previous_tab_column(c.tabs, c.column), c.back) << c.name;
    }
}

TEST(TabStops, TabSetTextRoundTrip) {
    const TabSettings tabs{4, {5, 12}, false, true};
    // The layout is the width, then the list, then the mode letters, as in "4,5,12,VA". The
    // defaults give "8,F".
    EXPECT_EQ(format_tabset(tabs), "4,5,12,VA");
    EXPECT_EQ(parse_tabset(u"4,5,12,VA"), tabs);
    EXPECT_EQ(format_tabset(TabSettings{}), "8,F");
    EXPECT_EQ(parse_tabset(u"8,F"), TabSettings{});
    EXPECT_EQ(parse_tabset(u"3,F"), fixed(3));
}

TEST(TabStops, GarbageTabSetGivesUsableValues) {
    // Each of these must leave a width the Tab key can divide by and an ascending list.
    const char16_t *garbage[] = {u"", u"x", u",", u"0,F", u"-3,F", u"99999999999,F", u"8",
                                 u"8,12,5,5,V", u"8,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,V",
                                 u"8,,,,V", u"\u00ff\u0000,"};
    for (const char16_t *text : garbage) {
        const TabSettings t = parse_tabset(text);
        EXPECT_GE(t.width, 1) << QString::fromUtf16(text).toStdString();
        EXPECT_LE(t.width, max_tab_width);
        EXPECT_LE(int(t.stops.size()), max_tab_stops);
        for (size_t i = 1; i < t.stops.size(); ++i) EXPECT_LT(t.stops[i - 1], t.stops[i]);
    }
    // Stops that do not rise past the one before are dropped, so 12, 5, 5 keeps only 12.
    EXPECT_EQ(parse_tabset(u"8,12,5,5,V").stops, (std::vector<int>{12}));
}

TEST(TabStops, VisualColumnCountsTabCharacters) {
    EXPECT_EQ(visual_column(u"abc", 0), 1);
    EXPECT_EQ(visual_column(u"abc", 3), 4);
    // A tab advances to the next multiple-of-8 stop: from column 1 or column 3 it lands on 9, and
    // two tabs reach 17.
    EXPECT_EQ(visual_column(u"\tx", 1), 9);
    EXPECT_EQ(visual_column(u"ab\tx", 3), 9);
    EXPECT_EQ(visual_column(u"\t\t", 2), 17);
}

TEST(TabStops, AutoIndentPrefix) {
    // The prefix is the leading blanks and tabs copied exactly, mixed as they are. It is empty
    // when nothing follows them.
    EXPECT_EQ(auto_indent_prefix(u"\t\tLD A,B"), "\t\t");
    EXPECT_EQ(auto_indent_prefix(u"  \tX"), "  \t");
    EXPECT_EQ(auto_indent_prefix(u"LABEL: NOP"), "");
    EXPECT_EQ(auto_indent_prefix(u"    "), "");  // blanks only: nothing
    EXPECT_EQ(auto_indent_prefix(u""), "");
    // Only the first 255 characters are read: a line of 300 blanks and text repeats none.
    EXPECT_EQ(auto_indent_prefix(QString(300, ' ') + "X"), "");
}
