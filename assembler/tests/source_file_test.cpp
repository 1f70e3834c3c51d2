// Line reading: CR LF and LF ends, the 128-character cut, NUL bytes, the last line.
#include "source_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> read_all(const std::string &content) {
    fs::path path = fs::temp_directory_path() / ("marlin_source_" + std::to_string(getpid()));
    std::ofstream(path, std::ios::binary) << content;
    marlin::SourceFile file;
    EXPECT_TRUE(file.open(path.string()));
    std::vector<std::string> lines;
    char text[marlin::max_line_length + 1];
    for (int n; (n = file.read_line(text)) >= 0;) lines.emplace_back(text, size_t(n));
    file.rewind(); // pass 2 reads the same lines again
    int again = 0;
    while (file.read_line(text) >= 0) ++again;
    EXPECT_EQ(again, int(lines.size()));
    fs::remove(path);
    return lines;
}

using Lines = std::vector<std::string>;

TEST(SourceFile, LineEnds) {
    EXPECT_EQ(read_all("A\r\nB\nC"), (Lines{"A", "B", "C"}));
    EXPECT_EQ(read_all("A\rB\n\n"), (Lines{"A\rB", ""}));
    EXPECT_EQ(read_all(""), Lines{});
}

TEST(SourceFile, LongLinesKeep128Characters) {
    std::string longer(10000, 'x');
    longer[127] = 'E';
    Lines lines = read_all(longer + "\r\nnext\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(127, 'x') + "E");
    EXPECT_EQ(lines[1], "next");
}

TEST(SourceFile, NulEndsTheLineText) {
    EXPECT_EQ(read_all(std::string("AB\0CD\nE\n", 8)), (Lines{"AB", "E"}));
}

TEST(SourceFile, CrLfSplitAcrossReads) {
    // The read buffer holds 64 KiB: put the CR last in it and the LF first in the next.
    std::string content(65535 - 3, ';');
    content += "\nAB\r\nCD\n";
    Lines lines = read_all(content);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "AB");
    EXPECT_EQ(lines[2], "CD");
}

TEST(SourceFile, RefusesWhatIsNoRegularFile) {
    marlin::SourceFile file;
    EXPECT_FALSE(file.open(fs::temp_directory_path().string()));
    EXPECT_FALSE(file.open("/dev/null"));
    EXPECT_FALSE(file.open("/no/such/file"));
}

} // namespace
