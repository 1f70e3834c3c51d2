// The marlin command-line tool: output lines, exit status, -o, and bad input.
#include "tool_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using marlin_test::MarlinTool;
using marlin_test::ToolRun;
namespace fs = std::filesystem;

TEST_F(MarlinTool, CleanSourceExitsZeroAndWritesBothFiles) {
    write("ok.asm", "\tLD\tA,1\n\tEND\n");
    ToolRun r = run("ok.asm");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "ok.asm: 0 errors, 0 warnings\n");
    EXPECT_TRUE(fs::exists(work_ / "ok.lst"));
    EXPECT_TRUE(fs::exists(work_ / "ok.hex"));
}

TEST_F(MarlinTool, DiagnosticsNameTheSourceAsGivenWithItsCase) {
    fs::create_directories(work_ / "src");
    fs::create_directories(work_ / "out");
    write("src/Bad.asm", "\tNOP\n1X:\tld\n\tAND\tA,B\n");
    ToolRun r = run("-v -o out src/Bad.asm");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "Assembling src/bad.asm\n"
                        "src/Bad.asm:2: error: Opcode illegal.\n"
                        "src/Bad.asm:2: warning: Label illegal, ignored.\n"
                        "src/Bad.asm:3: warning: Too many operands.\n"
                        "src/Bad.asm: 1 error, 2 warnings\n");
    EXPECT_TRUE(fs::exists(work_ / "out/bad.lst"));
    EXPECT_FALSE(fs::exists(work_ / "out/bad.hex"));
}

TEST_F(MarlinTool, IncludeFileIsAlsoFoundBesideTheMainSource) {
    fs::create_directories(work_ / "src");
    write("src/main.asm", "\tINCL\t'part.inc'\n\tJP\tPART\n\tEND\n");
    write("src/part.inc", "PART:\tNOP\n");
    ToolRun r = run("src/main.asm");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::exists(work_ / "main.hex"));
}

// Each level includes itself three times: 3^14 openings if nothing stopped it. After
// 256 openings in a pass INCL fails as for a missing file, and the assembly ends.
TEST_F(MarlinTool, IncludeFilesThatMultiplyAreCut) {
    write("main.asm", "\tINCL\t'bomb.inc'\n\tEND\n");
    write("bomb.inc", "\tNOP\n\tINCL\t'bomb.inc'\n\tINCL\t'bomb.inc'\n\tINCL\t'bomb.inc'\n");
    ToolRun r = run("main.asm");
    EXPECT_EQ(r.status, 1);
    // 256 files of four lines each; the INCL lines that open none of them fail.
    const std::string summary = "main.asm: 513 errors, 0 warnings\n";
    ASSERT_GE(r.output.size(), summary.size());
    EXPECT_EQ(r.output.substr(r.output.size() - summary.size()), summary);
    std::ifstream listing(work_ / "main.lst");
    int lines = 0;
    for (std::string line; std::getline(listing, line);) ++lines;
    EXPECT_LT(lines, 2000);
}

// M1 calls M2 eight times, M2 calls M3 eight times, and so on to M9: 8^8 expansions
// if nothing stopped them. After 100,000 expansion lines in a pass a call is error 7
// and the expansions end, so the assembly finishes.
TEST_F(MarlinTool, MacrosThatMultiplyAreCut) {
    std::string source;
    for (int level = 9; level >= 1; --level) {
        char line[32];
        std::snprintf(line, sizeof line, "M%d\tMACRO\n", level);
        source += line;
        for (int call = 0; call < (level == 9 ? 0 : 8); ++call) {
            std::snprintf(line, sizeof line, "\tM%d\n", level + 1);
            source += line;
        }
        source += level == 9 ? "\tNOP\n\tENDM\n" : "\tENDM\n";
    }
    write("main.asm", source + "\tMEXP\tOFF\n\tM1\n\tM1\n\tEND\n");
    ToolRun r = run("main.asm");
    EXPECT_EQ(r.status, 1);
    // One error where the bound is met, one for the second M1.
    EXPECT_NE(r.output.find("main.asm: 2 errors, 0 warnings\n"), std::string::npos) << r.output;
}

TEST_F(MarlinTool, FilesThatCannotBeOpenedExitTwo) {
    EXPECT_EQ(run("nothere.asm").status, 2);
    EXPECT_EQ(run("nothere.asm").output, "Cannot open NOTHERE.ASM\n");
    fs::create_directories(work_ / "adir");
    EXPECT_EQ(run("adir").status, 2);
    EXPECT_EQ(run("/dev/zero").output, "Cannot open /DEV/ZERO\n");
    write("x.asm", "\tNOP\n");
    EXPECT_EQ(run("-o missing/dir x.asm").output, "Cannot open X.LST\n");
    if (geteuid() != 0) { // root writes anywhere
        fs::create_directories(work_ / "locked");
        fs::permissions(work_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(run("-o locked x.asm").status, 2);
    }
}

TEST_F(MarlinTool, HelpVersionAndUsage) {
    EXPECT_EQ(run("--help").status, 0);
    EXPECT_NE(run("--version").output.find("Version 2.1"), std::string::npos);
    EXPECT_EQ(run("").status, 2);
}

// Binary junk, NUL bytes, bytes 80 to FF and a line of 10,000 characters are
// assembled into diagnostics, never a crash or a hang.
TEST_F(MarlinTool, BadInputGivesDiagnosticsNotCrashes) {
    std::string junk;
    uint32_t seed = 12345;
    for (int i = 0; i < 200000; ++i) {
        seed = seed * 1103515245u + 12345u;
        junk += char(seed >> 24);
    }
    write("junk.asm", junk);
    ToolRun r = run("junk.asm");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("junk.asm: "), std::string::npos);

    write("nul.asm", std::string("\tLD\tA,1\0garbage\n\tNOP\x80\xff\n", 23) + "\t" +
                         std::string(10000, 'A') + "\n\tEND\n");
    r = run("nul.asm");
    EXPECT_EQ(r.status, 1); // the long line is an illegal opcode
    EXPECT_EQ(r.output, "nul.asm:3: error: Opcode illegal.\nnul.asm: 1 error, 0 warnings\n");
}

} // namespace
