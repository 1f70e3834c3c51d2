// libmarlin.so loaded with dlopen and driven through a test dialog structure.
#include "marlin_api.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Holds what the module hands to the host callbacks: list strings by list number, message-box
// texts and report lines.
struct TestDialog {
    std::map<int, std::vector<std::string>> lists;
    std::vector<std::string> boxes;
    std::vector<std::string> reports; // one line per report callback, see describe()
};

// "error 1 'Operand 1 illegal.' at inc.asm:2, entry 0 under 15", then one
// " in M at m.asm:3" per expansion level.
std::string describe(const MarlinDiagnostic &d) {
    // A kind that is neither error nor warning is written as "?", so an unexpected kind fails the
    // string comparison.
    std::string s = d.kind == MARLIN_ERROR ? "error " : d.kind == MARLIN_WARNING ? "warning " : "? ";
    s += std::to_string(d.code) + " '" + d.text + "' at " + d.file + ":" + std::to_string(d.line) +
         ", entry " + std::to_string(d.entry_index) + " under " + std::to_string(d.listing_line);
    // Index 0 is written first; the last entry is the level compared with the separate innermost
    // fields below.
    for (int i = 0; i < d.expansion_count; ++i)
        s += std::string(" in ") + d.expansions[i].macro + " at " + d.expansions[i].file + ":" +
             std::to_string(d.expansions[i].line);
    // The innermost level is also given on its own.
    const bool innermost_matches =
        d.expansion_count == 0
            ? d.macro == nullptr && d.definition_file == nullptr && d.definition_line == 0
            : std::string(d.macro) == d.expansions[d.expansion_count - 1].macro &&
                  std::string(d.definition_file) == d.expansions[d.expansion_count - 1].file &&
                  d.definition_line == d.expansions[d.expansion_count - 1].line;
    // The marker goes into the compared string, so any mismatch between the innermost fields and
    // the last expansion fails the test.
    if (!innermost_matches) s += " (innermost differs)";
    return s;
}

void report(void *context, const MarlinDiagnostic *d) {
    auto *dialog = static_cast<TestDialog *>(context);
    // The callback follows its list entries.
    const int list = d->kind == MARLIN_ERROR ? MARLIN_LIST_ERRORS : MARLIN_LIST_WARNINGS;
    // entry_index is the zero-based place of the diagnostic's line in its list. The callback must
    // come right after add_string for that entry, so the list then holds entry_index + 1 lines.
    // For example, the second error (index 1) needs two lines in the errors list. Otherwise "out
    // of step" is recorded and the expected report vector no longer matches.
    if (int(dialog->lists[list].size()) != d->entry_index + 1) dialog->reports.push_back("out of step");
    dialog->reports.push_back(describe(*d));
}

void add_string(void *context, int list, const char *text) {
    // The text is copied into a std::string, so the test keeps it after the callback returns.
    static_cast<TestDialog *>(context)->lists[list].push_back(text);
}
void message_box(void *context, const char *text) {
    static_cast<TestDialog *>(context)->boxes.push_back(text);
}

class MarlinModule : public testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW resolves every symbol at load, so a missing one fails here, not at the first
        // call.
        handle_ = dlopen(MARLIN_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        marlin_ = reinterpret_cast<MarlinFunction>(dlsym(handle_, "Marlin"));
        ASSERT_NE(marlin_, nullptr);
        // The pid in the name keeps concurrent test processes apart. remove_all clears whatever an
        // earlier run left behind.
        work_ = fs::temp_directory_path() / ("marlin_module_" + std::to_string(getpid()));
        fs::remove_all(work_);
        fs::create_directories(work_);
        old_ = fs::current_path();
        // The module writes its listing and HEX files into the current directory, so each test
        // runs inside the scratch directory.
        fs::current_path(work_);
        // A host of the first form: only the three original members are set.
        dialog_.context = &state_;
        dialog_.add_string = add_string;
        dialog_.message_box = message_box;
    }
    void TearDown() override {
        // The old directory is restored before the scratch directory is removed, so the process is
        // not left in a deleted directory.
        fs::current_path(old_);
        fs::remove_all(work_);
        if (handle_) dlclose(handle_);
    }
    int run(std::string path) {
        // The entry point gets a writable, NUL-terminated copy, so nothing it does to the text can
        // touch path.
        std::vector<char> buffer(path.begin(), path.end());
        buffer.push_back('\0');
        return marlin_(&dialog_, buffer.data());
    }

    void *handle_ = nullptr;
    MarlinFunction marlin_ = nullptr;
    fs::path work_, old_;
    TestDialog state_;
    MarlinDialog dialog_{};
};

TEST_F(MarlinModule, FillsTheListsAndWritesFilesInTheCurrentDirectory) {
    fs::create_directories("src");
    std::ofstream("src/PROG.ASM") << "1L:\tnop\n\tNOP\n\tEND\n";
    EXPECT_EQ(run("src/PROG.ASM"), 0);
    EXPECT_EQ(state_.lists[107], std::vector<std::string>{"Assembling src/prog.asm"});
    // File names are padded to 20 characters, then come a tab, the line number, a tab and the
    // message.
    EXPECT_EQ(state_.lists[108],
              std::vector<std::string>{"prog.asm            \t1\tOpcode illegal."});
    EXPECT_EQ(state_.lists[109],
              std::vector<std::string>{"prog.asm            \t1\tLabel illegal, ignored."});
    // Lists 110 and 111 get one file name per error and per warning respectively, as the next test
    // shows with three errors and one warning.
    EXPECT_EQ(state_.lists[110], std::vector<std::string>{"prog.asm"});
    EXPECT_EQ(state_.lists[111], std::vector<std::string>{"prog.asm"});
    EXPECT_TRUE(fs::exists("prog.lst"));
    EXPECT_FALSE(fs::exists("prog.hex")); // deleted: the assembly had errors
}

// Include file, macro expansion, and a diagnostic held back by LIST OFF: the lists keep
// their pass-2 numbers, the callback gives the places.
constexpr const char *main_source =
    "PUT\tMACRO\tV\n\tDEFB\tV\n\tENDM\n"  // 1-3
    "\tPUT\t300\n"                           // 4 (listing 4, expanded as 5)
    "\tINCL\t'inc.asm'\n"                    // 5 (listing 6, its lines 7-8)
    "\tLIST\tOFF\n\tJP\t%\n\tLIST\tON\n"   // 6-8 (listing 9-11)
    "1X:\tNOP\n\tEND\n";                     // 9 (listing 12)
constexpr const char *include_source = "\tNOP\n\tJP\t%\n";

const std::vector<std::string> expected_108 = {
    "m.asm               \t5\tOperand 1 illegal.",
    "m.asm               \t8\tOperand 1 illegal.",
    "m.asm               \t12\tOperand 1 illegal.",
};
const std::vector<std::string> expected_109 = {"m.asm               \t12\tLabel illegal, ignored."};

TEST_F(MarlinModule, ReportCallbackGivesTheTruePlaces) {
    std::ofstream("M.asm") << main_source;
    std::ofstream("inc.asm") << include_source;
    // A nonzero size tells the module that the report member is present.
    dialog_.size = sizeof dialog_;
    dialog_.report = report;
    EXPECT_EQ(run("M.asm"), 0);
    EXPECT_EQ(state_.lists[108], expected_108);
    EXPECT_EQ(state_.lists[109], expected_109);
    EXPECT_EQ(state_.lists[110], std::vector<std::string>(3, "m.asm"));
    EXPECT_EQ(state_.lists[111], std::vector<std::string>{"m.asm"});
    // Errors and warnings number their entries separately, so the warning is entry 0 again.
    EXPECT_EQ(state_.reports,
              (std::vector<std::string>{
                  "error 1 'Operand 1 illegal.' at M.asm:4, entry 0 under 5 in PUT at M.asm:2",
                  "error 1 'Operand 1 illegal.' at inc.asm:2, entry 1 under 8",
                  "error 1 'Operand 1 illegal.' at M.asm:7, entry 2 under 12",
                  "warning 3 'Label illegal, ignored.' at M.asm:9, entry 0 under 12",
              }));
}

// A host that sets the size but no callback, and a host of the first form (size 0)
// whose report member happens to be set: both get exactly the lists, no callback.
TEST_F(MarlinModule, WithoutTheCallbackTheListsAreUnchanged) {
    std::ofstream("M.asm") << main_source;
    std::ofstream("inc.asm") << include_source;
    for (size_t size : {sizeof dialog_, size_t(0)}) {
        SCOPED_TRACE(size);
        // The state is reset, so each size is checked on its own lists.
        state_ = TestDialog{};
        dialog_.size = size;
        // With size 0 the report member must be ignored even though it is set.
        dialog_.report = size == 0 ? report : nullptr;
        EXPECT_EQ(run("M.asm"), 0);
        EXPECT_EQ(state_.lists[108], expected_108);
        EXPECT_EQ(state_.lists[109], expected_109);
        EXPECT_EQ(state_.lists[110], std::vector<std::string>(3, "m.asm"));
        EXPECT_TRUE(state_.reports.empty());
    }
}

TEST_F(MarlinModule, EveryCallStartsAfresh) {
    std::ofstream("a.asm") << "X:\tNOP\n\tEND\n";
    EXPECT_EQ(run("a.asm"), 0);
    EXPECT_EQ(run("a.asm"), 0); // X would be a multiple definition if state survived
    // state_ is not reset between the two runs, so an empty errors list shows that neither run
    // reported an error.
    EXPECT_TRUE(state_.lists[108].empty());
    EXPECT_TRUE(fs::exists("a.hex"));
}

TEST_F(MarlinModule, NameWithoutExtensionGetsOneAppended) {
    std::ofstream("noext") << "\tNOP\n";
    EXPECT_EQ(run("noext"), 0);
    EXPECT_TRUE(fs::exists("noext.lst"));
    EXPECT_TRUE(fs::exists("noext.hex"));
}

TEST_F(MarlinModule, MissingSourceIsReportedWithTheUpperCasedPath) {
    // The status is 1, the box names the path in upper case, and list 107 stays empty because no
    // assembly began.
    EXPECT_EQ(run("missing/file.asm"), 1);
    EXPECT_EQ(state_.boxes, std::vector<std::string>{"Cannot open MISSING/FILE.ASM"});
    EXPECT_TRUE(state_.lists[107].empty());
}

TEST_F(MarlinModule, DirectoryAsSourceCannotBeOpened) {
    fs::create_directories("dir.asm");
    EXPECT_EQ(run("dir.asm"), 1);
    EXPECT_EQ(state_.boxes, std::vector<std::string>{"Cannot open DIR.ASM"});
}

TEST_F(MarlinModule, ListingThatCannotBeCreatedNamesTheListingPath) {
    std::ofstream("prog.asm") << "\tNOP\n";
    fs::create_directories("prog.lst"); // a directory stands where the listing goes
    EXPECT_EQ(run("prog.asm"), 1);
    EXPECT_EQ(state_.boxes, std::vector<std::string>{"Cannot open PROG.LST"});
}

TEST_F(MarlinModule, TooManyLabelsEndsTheAssemblyNotTheHost) {
    std::ofstream src("many.asm");
    // 520 labels are more than the label table takes. The test goes on afterwards, which shows the
    // host process survived.
    for (int i = 0; i < 520; ++i) src << "L" << i << ":\tNOP\n";
    src.close();
    EXPECT_EQ(run("many.asm"), 1);
    EXPECT_EQ(state_.boxes, std::vector<std::string>{"Too many labels.\n"});
    EXPECT_FALSE(fs::exists("many.hex"));
}

} // namespace
