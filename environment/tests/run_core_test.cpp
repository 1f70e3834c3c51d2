// Tests of the run commands' plain logic: diagnostic entries, summaries, output paths,
// the HEX file's age, prepare-run, the terminal feed, character sets and line marks.
#include "diagnostic_line.h"
#include "diagnostic_marks.h"
#include "prepare_run.h"
#include "run_paths.h"
#include "terminal_charset.h"
#include "terminal_feed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace bittern;

namespace {

// One row: the raw list entry, then the line and message parse_diagnostic_line must give.
struct ParseCase {
    const char *entry;
    int line;
    const char *message;
};

// As the rows show, the line is the digits after the first tab. One character after them is
// skipped, then blanks, and the rest is the message. Trace of "a\t7x Text": 7 is read, x and the
// blank are skipped, and the message is "Text". Without a tab both are empty; with no digits the
// line is 0.
TEST(BitternDiagnosticEntry, ReadsLineNumberAndMessage) {
    const ParseCase cases[] = {
        {"prog.asm            \t12\tOperand 1 illegal.", 12, "Operand 1 illegal."},
        {"a\t7\t   Opcode illegal.", 7, "Opcode illegal."},         // blanks after the tab skipped
        {"a\t7x Text", 7, "Text"},                                    // any one character after the digits
        {"a\t\tText", 0, "Text"},                                     // no digits: line 0
        {"no tab at all", 0, ""},
        {"a\t99999999999999999999\tBig", 2147483647, "Big"},         // held at the largest int
        {"a\t3", 3, ""},
        {"a\tb\t4\tx", 0, "\t4\tx"},  // only the first TAB counts; 'b' is the skipped character
    };
    for (const ParseCase &c : cases) {
        DiagnosticLine d = parse_diagnostic_line(c.entry);
        EXPECT_EQ(d.line, c.line) << c.entry;
        EXPECT_EQ(d.message, c.message) << c.entry;
    }
}

// Zero errors give "No errors". The warning part appears only when there are warnings, and a count
// of exactly 1 takes the singular.
TEST(BitternAssemblySummary, CountsWithSingularAndPlural) {
    const struct { long errors, warnings; const char *text; } cases[] = {
        {0, 0, "No errors"},           {1, 0, "1 error"},
        {2, 1, "2 errors, 1 warning"}, {0, 3, "No errors, 3 warnings"},
        {1, 1, "1 error, 1 warning"},  {12, 0, "12 errors"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(assembly_summary(c.errors, c.warnings), c.text);
}

// Only the file's name is lower-cased, never the directory. Its last extension is replaced or, if
// there is none, the new one is added. A trailing slash is not doubled, an empty directory leaves
// the bare name, and an untitled document gives an empty path.
TEST(BitternOutputPaths, ReplaceOrAppendTheExtension) {
    const struct { const char *dir, *doc, *ext, *path; } cases[] = {
        {"/out", "/src/PROG.ASM", ".lst", "/out/prog.lst"},  // named as the assembler names it
        {"/OUT", "/SRC/Prog.Asm", ".hex", "/OUT/prog.hex"},  // the directory keeps its case
        {"/out/", "/src/prog.asm", ".hex", "/out/prog.hex"},
        {"", "/src/prog.asm", ".hex", "prog.hex"},          // the name alone without a directory
        {"/out", "/src/noext", ".hex", "/out/noext.hex"},    // appended when there is none
        {"/out", "/src/a.b.asm", ".hex", "/out/a.b.hex"},    // only the last extension
        {"/o", "/my dir/X Y.asm", ".lst", "/o/x y.lst"},
        {"/out", "", ".hex", ""},                           // untitled
    };
    for (const auto &c : cases)
        EXPECT_EQ(output_file_path(c.dir, c.doc, c.ext), c.path) << c.doc;
}

// Each test gets its own folder named from the process id and the test name, so runs in parallel
// and tests within one run do not share files. The folder is removed before use in case an earlier
// run left it, and in TearDown through the error_code overload, which reports a failure instead of
// throwing.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("bittern_run_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Writes the text, replacing any earlier content, and returns the path as a string.
    std::string file(const std::string &name, const std::string &text = "x\n") {
        std::string p = (dir_ / name).string();
        std::ofstream(p) << text;
        return p;
    }
    // Moves the modification time back from its current value, so ages add up. For example, the
    // source aged 100 s and then the HEX aged 200 s leaves the HEX 100 s older.
    static void age(const std::string &path, int seconds) {
        fs::last_write_time(path, fs::last_write_time(path) - std::chrono::seconds(seconds));
    }
    fs::path dir_;
};

using BitternHexAge = TempDir;

// Out of date when the HEX file is older than the source, or when either file is missing.
TEST_F(BitternHexAge, OlderMissingOrUnreadableIsOutOfDate) {
    std::string src = file("p.asm"), hex = file("p.hex");
    age(src, 100);
    EXPECT_FALSE(hex_out_of_date(hex, src)) << "HEX newer than the source";
    age(hex, 200);
    EXPECT_TRUE(hex_out_of_date(hex, src)) << "HEX older than the source";
    EXPECT_TRUE(hex_out_of_date((dir_ / "none.hex").string(), src));
    EXPECT_TRUE(hex_out_of_date(hex, (dir_ / "none.asm").string()));
}

// A host that records what prepare-run asked of it.
struct FakeHost : RunPreparationHost {
    bool modified = false;
    std::string path, outdir;
    bool save_ok = true, save_as_ok = true, save_as_cancel = false;
    std::string save_as_path;
    // The case names read its fields as: whether the assembler could be used, the error count, the
    // warning count, and an optional fourth flag for files not opened.
    AssemblyOutcome outcome{true, 0, 0};
    // Each call appends its word and a blank, so the string keeps the order, as in "assemble close
    // ".
    std::string calls;

    bool text_modified() const override { return modified; }
    std::string document_path() const override { return path; }
    std::string output_directory() const override { return outdir; }
    bool save_document() override {
        calls += "save ";
        // A successful save clears the modified flag, as a real save would.
        if (save_ok) modified = false;
        return save_ok;
    }
    // cancelled is always set from save_as_cancel. The path becomes save_as_path only when the
    // save succeeds and is not cancelled.
    bool save_document_as(bool &cancelled) override {
        calls += "saveas ";
        cancelled = save_as_cancel;
        if (save_as_ok && !save_as_cancel) {
            path = save_as_path;
            modified = false;
            return true;
        }
        return false;
    }
    AssemblyOutcome assemble_hidden() override {
        calls += "assemble ";
        return outcome;
    }
    void show_assembly_dialog() override { calls += "show "; }
    void close_assembly_dialog() override { calls += "close "; }
};

using BitternPrepareRun = TempDir;

// An unmodified file with an up-to-date HEX calls nothing. A stale one is assembled; the dialog
// then closes on a clean or warnings-only result, but is shown, stopping the run, on errors or
// unopened files. A missing assembler goes on without either. A saved file whose HEX is still
// newer is not assembled. A failed save stops the run, and a cancelled Save As goes on untitled
// without assembling.
TEST_F(BitternPrepareRun, DecidesWhatToSaveAndAssemble) {
    std::string src = file("p.asm");
    std::string hex = file("p.hex");
    // p.asm is made older, so p.hex counts as up to date. For q it is the HEX that is aged, so
    // q.asm is stale.
    age(src, 100); // HEX up to date
    std::string stale_src = file("q.asm");
    file("q.hex");
    age((dir_ / "q.hex").string(), 100);

    const struct {
        const char *name;
        std::string path;
        bool modified, save_ok, cancel;
        AssemblyOutcome outcome;
        bool go_on;
        const char *calls;
    } cases[] = {
        {"up to date", src, false, true, false, {true, 0, 0}, true, ""},
        {"stale, clean", stale_src, false, true, false, {true, 0, 0}, true, "assemble close "},
        {"stale, warnings only", stale_src, false, true, false, {true, 0, 2}, true, "assemble close "},
        {"stale, errors", stale_src, false, true, false, {true, 2, 1}, false, "assemble show "},
        {"stale, files not opened", stale_src, false, true, false, {true, 0, 0, true}, false, "assemble show "},
        {"assembler missing goes on", stale_src, false, true, false, {false, 0, 0}, true, "assemble "},
        {"modified saved", src, true, true, false, {true, 0, 0}, true, "save "},
        {"save failed stops", src, true, false, false, {true, 0, 0}, false, "save "},
        {"untitled unmodified", "", false, true, false, {true, 0, 0}, true, ""},
        {"untitled, Save cancelled", "", true, true, true, {true, 0, 0}, true, "saveas "},
    };
    for (const auto &c : cases) {
        FakeHost host;
        host.path = c.path;
        host.outdir = dir_.string();
        host.modified = c.modified;
        host.save_ok = c.save_ok;
        host.save_as_cancel = c.cancel;
        host.outcome = c.outcome;
        EXPECT_EQ(prepare_run(host), c.go_on) << c.name;
        EXPECT_EQ(host.calls, c.calls) << c.name;
    }
}

// Save As gives the document a name, and with no HEX for that name in the output directory the run
// assembles it.
TEST_F(BitternPrepareRun, UntitledSavedUnderANewNameIsAssembled) {
    FakeHost host;
    host.modified = true;
    host.outdir = dir_.string();
    host.save_as_path = file("new.asm"); // no new.hex yet
    EXPECT_TRUE(prepare_run(host));
    EXPECT_EQ(host.calls, "saveas assemble close ");
}

// The first put after an empty take notifies. Later puts before the next take do not, however many
// bytes they add. take returns everything in order and empties the feed, so the next put notifies
// again.
TEST(BitternTerminalFeedTest, NotifiesOncePerBatchAndKeepsOrder) {
    TerminalFeed feed(100);
    int notified = 0;
    feed.set_notify([&] { ++notified; });
    feed.put('a');
    feed.put("bcd", 3);
    feed.put(-23L); // a sign-extended byte stays as it came
    EXPECT_EQ(notified, 1);
    std::vector<long> got = feed.take();
    EXPECT_EQ(got, (std::vector<long>{'a', 'b', 'c', 'd', -23}));
    feed.put('e');
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(feed.take(), std::vector<long>{'e'});
    EXPECT_TRUE(feed.take().empty());
}

// A bounded feed of 64: the producer thread blocks when it is full, and the consumer drains it in
// order. The fill level never passes 64, and notices come per batch rather than per item.
TEST(BitternTerminalFeedTest, BoundedProducerDeliversEverythingInOrder) {
    TerminalFeed feed(64);
    std::atomic<int> notified{0};
    feed.set_notify([&] { ++notified; });
    const long total = 200000;
    std::thread producer([&] {
        for (long i = 0; i < total; ++i)
            feed.put(i);
    });
    long expected = 0;
    while (expected < total) {
        for (long v : feed.take())
            ASSERT_EQ(v, expected++);
        std::this_thread::yield();
    }
    producer.join();
    EXPECT_LE(feed.high_water(), 64u);
    EXPECT_LT(notified.load(), total); // batches, not one notice per character
}

// With room for four, the producer blocks on the fifth put, and close must wake it. Afterwards put
// adds nothing and sends no notice.
TEST(BitternTerminalFeedTest, CloseWakesABlockedProducerAndStopsNotices) {
    TerminalFeed feed(4);
    std::atomic<int> notified{0};
    feed.set_notify([&] { ++notified; });
    std::thread producer([&] {
        for (int i = 0; i < 100; ++i)
            feed.put(i); // blocks after four
    });
    // Waits until the feed has been full once, so close comes while the producer is blocked or
    // about to be.
    while (feed.high_water() < 4)
        std::this_thread::yield();
    feed.close();
    producer.join(); // returns: the producer is not left waiting
    int before = notified;
    feed.put('x');
    EXPECT_EQ(notified, before);
    EXPECT_TRUE(feed.take().empty());
    EXPECT_TRUE(feed.closed());
}

// Each row checks one byte under both settings. A byte below 0x80 gives the same character in
// both, while the upper half differs.
TEST(BitternTerminalCharsetTest, UpperHalfFollowsTheSetting) {
    const struct { uint8_t byte; char16_t ansi, dos; } cases[] = {
        {'A', u'A', u'A'},        {0x80, u'\u20AC', u'\u00C7'}, {0x81, u' ', u'\u00FC'},
        {0xC4, u'\u00C4', u'\u2500'}, {0xB0, u'\u00B0', u'\u2591'}, {0xE1, u'\u00E1', u'\u00DF'},
        {0xFF, u'\u00FF', u'\u00A0'}, {0x9F, u'\u0178', u'\u0192'},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(terminal_char(c.byte, TerminalCharset::ansi), c.ansi) << int(c.byte);
        EXPECT_EQ(terminal_char(c.byte, TerminalCharset::ms_dos), c.dos) << int(c.byte);
    }
}

using BitternMarks = TempDir;

TEST_F(BitternMarks, RelativeFilesMeetTheirOpenedPathAndLinesMerge) {
    DiagnosticMarks marks;
    fs::create_directories(dir_ / "out");
    std::string inc = file("inc.asm");
    // Reported relative to the output directory, opened later by its absolute path.
    marks.add("../inc.asm", (dir_ / "out").string(), 2, false, "Too many operands.");
    marks.add("../inc.asm", (dir_ / "out").string(), 2, true, "Opcode illegal.");
    marks.add(inc, "", 5, true, "Operand 1 illegal.");
    marks.add(inc, "", 0, true, "no line: ignored");
    std::vector<MarkedLine> got = marks.marks_for(inc);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].line, 2);
    EXPECT_TRUE(got[0].is_error);
    EXPECT_EQ(got[0].tooltip, "Error: Opcode illegal.\nWarning: Too many operands.");
    EXPECT_EQ(got[1].tooltip, "Error: Operand 1 illegal.");
    // A file with no messages gets no marks.
    EXPECT_TRUE(marks.marks_for(file("other.asm")).empty());
    marks.set_marks(inc, {});
    EXPECT_TRUE(marks.empty());
}

} // namespace
