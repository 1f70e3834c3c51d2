// The marlin tool prints each diagnostic at the file and line where it arose, not at the
// listing's line number, which also counts include and expansion lines.
#include "tool_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using marlin_test::MarlinTool;
using marlin_test::ToolRun;
namespace fs = std::filesystem;

struct PlaceCase {
    const char *name;
    std::vector<std::pair<std::string, std::string>> files; // the first one is assembled
    std::string output;
};

// Every source here would put at least one diagnostic at a wrong line if the listing's
// line number were printed.
const std::vector<PlaceCase> place_cases = {
    {"after macro calls, and in an include file",
     {{"m.asm", "M\tMACRO\n\tNOP\n\tNOP\n\tENDM\n\tM\n\tM\n\tNOP\n\tJP\t%\n\tINCL\t'inc.asm'\n"
                "\tEND\n"},
      {"inc.asm", "\tNOP\n\tJP\t%\n"}},
     "m.asm:8: error: Operand 1 illegal.\n"
     "inc.asm:2: error: Operand 1 illegal.\n"
     "m.asm: 2 errors, 0 warnings\n"},
    {"inside an expansion: the call, then the definition",
     {{"m.asm", "; loads a byte\nPUT\tMACRO\tV\n\tNOP\n\tDEFB\tV\n\tENDM\n\tPUT\t1\n\tPUT\t300\n"}},
     "m.asm:7: error: Operand 1 illegal.\n"
     "m.asm:4: note: in expansion of macro 'PUT'\n"
     "m.asm: 1 error, 0 warnings\n"},
    {"nested expansions: one note per level, outermost first",
     {{"m.asm", "INNER\tMACRO\tV\n\tDEFB\tV\n\tENDM\nOUTER\tMACRO\tV\n\tNOP\n\tINNER\tV\n"
                "\tENDM\n\tOUTER\t1\n\tOUTER\t300\n\tJP\t%\n"}},
     "m.asm:9: error: Operand 1 illegal.\n"
     "m.asm:6: note: in expansion of macro 'OUTER'\n"
     "m.asm:2: note: in expansion of macro 'INNER'\n"
     "m.asm:10: error: Operand 1 illegal.\n"
     "m.asm: 2 errors, 0 warnings\n"},
    {"on the call line itself, also after the call has begun its expansion",
     {{"m.asm", "M\tMACRO\n\tNOP\n\tENDM\n\tNOP\n1X:\tM\t1,2,3,4,5,6,7,8,9,10,11\n"}},
     "m.asm:5: warning: Label illegal, ignored.\n"
     "m.asm:5: warning: Too many operands.\n"
     "m.asm: 0 errors, 2 warnings\n"},
    {"a macro defined in an include file",
     {{"m.asm", "\tINCL\t'defs.inc'\n\tPUT\t999\n"},
      {"defs.inc", "; definitions\nPUT\tMACRO\tV\n\tDEFB\tV\n\tENDM\n"}},
     "m.asm:2: error: Operand 1 illegal.\n"
     "defs.inc:3: note: in expansion of macro 'PUT'\n"
     "m.asm: 1 error, 0 warnings\n"},
    {"a macro defined by an expansion keeps the place of its body line",
     {{"m.asm", "MAKE\tMACRO\nINNER\tMACRO\tV\n\tDEFB\tV\n\tENDM\n\tMAKE\n\tENDM\n\tINNER\t300\n"}},
     "m.asm:7: error: Operand 1 illegal.\n"
     "m.asm:3: note: in expansion of macro 'INNER'\n"
     "m.asm: 1 error, 0 warnings\n"},
    {"nested include files, and the lines after each returns",
     {{"m.asm", "\tINCL\t'a.inc'\n\tJP\t%\n"},
      {"a.inc", "\tNOP\n\tINCL\t'b.inc'\n\tJP\t%\n"},
      {"b.inc", "; b\n\tNOP\n\tJP\t%\n"}},
     "b.inc:3: error: Operand 1 illegal.\n"
     "a.inc:3: error: Operand 1 illegal.\n"
     "m.asm:2: error: Operand 1 illegal.\n"
     "m.asm: 3 errors, 0 warnings\n"},
    {"an include file found beside the main source is named by that path",
     {{"src/m.asm", "\tINCL\t'part.inc'\n\tJP\t%\n"}, {"src/part.inc", "\tNOP\n\tJP\t%\n"}},
     "src/part.inc:2: error: Operand 1 illegal.\n"
     "src/m.asm:2: error: Operand 1 illegal.\n"
     "src/m.asm: 2 errors, 0 warnings\n"},
    {"after a dropped COND block",
     {{"m.asm", "\tCOND\t0\n\tJP\t%\n\tNOP\n\tENDC\n\tNOP\n\tJP\t%\n"}},
     "m.asm:6: error: Operand 1 illegal.\n"
     "m.asm: 1 error, 0 warnings\n"},
    {"a dropped COND line's own warning, reported with the next listed line",
     {{"m.asm", "\tNOP\n\tCOND\t0,1\n\tJP\t%\n\tENDC\n\tNOP\n"}},
     "m.asm:2: warning: Too many operands.\n"
     "m.asm: 0 errors, 1 warning\n"},
    {"after a PAGE line",
     {{"m.asm", "\tNOP\n\tPAGE\n\tNOP\n\tJP\t%\n"}},
     "m.asm:4: error: Operand 1 illegal.\n"
     "m.asm: 1 error, 0 warnings\n"},
    {"held back by LIST OFF, reported later at the place where it arose",
     {{"m.asm", "\tLIST\tOFF\n\tJP\t%\n\tNOP\n\tLIST\tON\n\tNOP\n"}},
     "m.asm:2: error: Operand 1 illegal.\n"
     "m.asm: 1 error, 0 warnings\n"},
    {"an expansion line held back by LIST OFF keeps its call and note",
     {{"m.asm", "PUT\tMACRO\tV\n\tDEFB\tV\n\tENDM\n\tLIST\tOFF\n\tPUT\t300\n\tLIST\tON\n\tNOP\n"}},
     "m.asm:5: error: Operand 1 illegal.\n"
     "m.asm:2: note: in expansion of macro 'PUT'\n"
     "m.asm: 1 error, 0 warnings\n"},
};

TEST_F(MarlinTool, DiagnosticsAtTheirTruePlace) {
    for (size_t i = 0; i < place_cases.size(); ++i) {
        const PlaceCase &c = place_cases[i];
        SCOPED_TRACE(c.name);
        const std::string dir = "case" + std::to_string(i) + "/";
        for (const auto &[name, text] : c.files) write(dir + name, text);
        ToolRun r = run_in(dir, c.files.front().first);
        EXPECT_EQ(r.output, c.output);
    }
}

// Names of 255 characters: a main source in a directory of that name, an include file
// found beside it (a path of 263 characters), and an INCL operand of 255 characters, which
// the 64-character operand field cuts before its closing quote.
TEST_F(MarlinTool, NamesOf255CharactersKeepTheirPlaces) {
    const std::string dir(255, 'd');
    const std::string name = std::string(251, 'n') + ".asm";
    const std::string main = dir + "/" + name;
    write(main, "\tINCL\t'" + std::string(255, 'i') + "'\n\tINCL\t'inc.asm'\n\tJP\t%\n");
    write(dir + "/inc.asm", "\tNOP\n\tJP\t%\n");
    ToolRun r = run(main);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, main + ":1: error: Operand 1 illegal.\n" + dir +
                            "/inc.asm:2: error: Operand 1 illegal.\n" + main +
                            ":3: error: Operand 1 illegal.\n" + main + ": 3 errors, 0 warnings\n");
    EXPECT_TRUE(fs::exists(work_ / (std::string(251, 'n') + ".lst")));
}

// Fourteen include files, each including the next: every level's own line count must
// survive the levels below it. The fifteenth level is refused as not found.
TEST_F(MarlinTool, FourteenNestedIncludeFilesKeepTheirLineNumbers) {
    write("m.asm", "\tINCL\t'l1.inc'\n\tJP\t%\n");
    std::string expected;
    auto file = [](int level) { return std::string("l").append(std::to_string(level)) + ".inc"; };
    for (int level = 1; level <= 15; ++level) {
        write(file(level), "; level\n\tINCL\t'" + file(level + 1) + "'\n\tJP\t%\n");
        if (level <= 14) expected.insert(0, file(level) + ":3: error: Operand 1 illegal.\n");
    }
    expected.insert(0, "l14.inc:2: error: Include file not found.\n");
    expected += "m.asm:2: error: Operand 1 illegal.\nm.asm: 16 errors, 0 warnings\n";
    EXPECT_EQ(run("m.asm").output, expected);
}

// 100,000 expansions are the most a pass allows: the last one still reports its call and
// its definition; the next call is error 7 at its own line, with no expansion to note.
TEST_F(MarlinTool, AMacroExpanded100000Times) {
    std::string source = "M\tMACRO\tX\n\tDEFB\tX\n\tENDM\n";
    for (int i = 0; i < 99999; ++i) source += "\tM\t1\n";
    source += "\tM\t300\n\tM\t1\n\tJP\t%\n"; // lines 100003 to 100005
    write("m.asm", source);
    ToolRun r = run("m.asm");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "m.asm:100003: error: Operand 1 illegal.\n"
                        "m.asm:2: note: in expansion of macro 'M'\n"
                        "m.asm:100004: error: Macro definition error.\n"
                        "m.asm:100005: error: Operand 1 illegal.\n"
                        "m.asm: 3 errors, 0 warnings\n");
}

} // namespace
