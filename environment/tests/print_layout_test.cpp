// Print pagination and line texts.
#include "print_layout.h"

#include <gtest/gtest.h>

using namespace bittern;

namespace {

QStringList numbered(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) lines << QString("line %1").arg(i);
    return lines;
}

std::vector<int> sizes(const std::vector<QStringList> &pages) {
    std::vector<int> s;
    for (const auto &p : pages) s.push_back(int(p.size()));
    return s;
}

} // namespace

TEST(PrintLayout, SixtyOneLinesAPage) {
    EXPECT_EQ(sizes(paginate(numbered(200))), (std::vector<int>{61, 61, 61, 17}));
    EXPECT_EQ(sizes(paginate(numbered(61))), (std::vector<int>{61}));
    EXPECT_EQ(sizes(paginate(numbered(62))), (std::vector<int>{61, 1}));
    EXPECT_EQ(paginate(numbered(200))[3].front(), "line 184");
    EXPECT_TRUE(paginate({}).empty());
}

TEST(PrintLayout, FormFeedStartsAPage) {
    QStringList lines = numbered(10);
    lines[4] = "\fline 5";
    const auto pages = paginate(lines);
    ASSERT_EQ(sizes(pages), (std::vector<int>{4, 6}));
    EXPECT_EQ(pages[1].front(), "line 5"); // without the form feed
    // A form feed on the first line starts no blank page.
    EXPECT_EQ(sizes(paginate({"\fTITLE", "x"})), (std::vector<int>{2}));
    // Form feed after a full page: one new page, not two.
    QStringList full = numbered(62);
    full[61] = "\flast";
    EXPECT_EQ(sizes(paginate(full)), (std::vector<int>{61, 1}));
}

TEST(PrintLayout, LineText) {
    EXPECT_EQ(printed_line(QString(150, 'x')).size(), 120);
    EXPECT_EQ(printed_line("abc\r\n"), "abc");
    EXPECT_EQ(printed_line("\tLD\tA,B"), "        LD      A,B");
    EXPECT_EQ(printed_line("abcdefghi\tX"), "abcdefghi       X");
    // 120 characters are taken before the tabs are expanded.
    EXPECT_EQ(printed_line(QString(119, 'y') + "\tzz"), QString(119, 'y') + " ");
}
