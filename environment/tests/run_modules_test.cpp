// Tests of the two modules as the run commands load them: the assembler's entries and
// true positions, the simulator thread, and the messages for missing or wrong modules.
#include "assembler_runner.h"
#include "marlin_api.h"
#include "module_loader.h"
#include "simulator_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace bittern;

namespace {

// Both wrong-module tests copy a real module from this directory, so the built libkestrel.so and
// libmarlin.so must sit beside the test executable.
std::string module_directory() { return platform::executable_directory(); }

// Two errors (one in the include file) and a warning after the include.
const char *const main_source =
    "        ORG 100H\n"
    "START:  LD A,B\n"
    "        FOO\n"               // 3: Opcode illegal.
    "        INCL 'inc.asm'\n"
    "        PUSH HL,DE\n"        // 5: Too many operands.
    "        RET\n"
    "        END START\n";
const char *const include_source =
    "        NOP\n"
    "        LD A,(\n";           // 2: an operand error

// Keeps every callback in arrival order. Each string is stored with its list id, so list() can
// pull one list back out in order, such as all MARLIN_LIST_ERRORS entries.
struct Recorder : AssemblyReceiver {
    std::vector<std::pair<int, std::string>> lists;
    std::vector<std::string> boxes;
    std::vector<DiagnosticPosition> positions;
    void add_string(int id, const std::string &text) override { lists.emplace_back(id, text); }
    void message_box(const std::string &text) override { boxes.push_back(text); }
    void diagnostic_position(const DiagnosticPosition &p) override { positions.push_back(p); }
    std::vector<std::string> list(int id) const {
        std::vector<std::string> out;
        for (const auto &[i, t] : lists)
            if (i == id) out.push_back(t);
        return out;
    }
};

// Each test gets a fresh folder under the temp directory, named by process id and test name, so
// parallel runs and reruns do not collide. Sources go in that folder and outputs go in its out
// subfolder.
class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_cwd_ = fs::current_path();
        dir_ = fs::temp_directory_path() /
               ("bittern_mod_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "out");
        fs::current_path(dir_ / "out"); // the output directory is the current one
    }
    void TearDown() override {
        // The working directory is restored first, so the folder is not the current one when it is
        // removed. The error_code overload keeps a failed removal from throwing in TearDown.
        fs::current_path(old_cwd_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The ofstream temporary is closed at the end of the statement, so the file is complete before
    // the test passes the returned full path on.
    std::string write(const std::string &name, const std::string &text) {
        std::string p = (dir_ / name).string();
        std::ofstream(p) << text;
        return p;
    }
    fs::path dir_, old_cwd_;
};

using BitternAssemblerModule = ModuleTest;

TEST_F(BitternAssemblerModule, FillsTheListsAndGivesTruePositions) {
    std::string src = write("main.asm", main_source);
    write("inc.asm", include_source);
    Recorder r;
    AssemblerRun run = AssemblerRunner().run(src, r);
    ASSERT_EQ(run.status, AssemblerStatus::ran) << run.message;
    EXPECT_EQ(r.list(MARLIN_LIST_PROGRESS).size(), 1u);
    auto errors = r.list(MARLIN_LIST_ERRORS), warnings = r.list(MARLIN_LIST_WARNINGS);
    ASSERT_EQ(errors.size(), 2u);
    ASSERT_EQ(warnings.size(), 1u);
    // Both errors, including the include file's, are listed under main.asm here. Only the
    // diagnostic positions below carry inc.asm.
    EXPECT_EQ(r.list(MARLIN_LIST_ERROR_FILES), (std::vector<std::string>{"main.asm", "main.asm"}));
    // An entry is the file name padded with spaces, a tab, the line number, another tab, then the
    // message text.
    EXPECT_EQ(errors[0], "main.asm            \t3\tOpcode illegal.");
    ASSERT_EQ(r.positions.size(), 3u);
    // The include's error and the warning after it: their own files and lines.
    EXPECT_TRUE(r.positions[1].is_error);
    // entry_index counts within the diagnostic's own list: the include's error is errors[1], and
    // the warning below is warnings[0].
    EXPECT_EQ(r.positions[1].entry_index, 1);
    EXPECT_EQ(fs::path(r.positions[1].file).filename(), "inc.asm");
    EXPECT_EQ(r.positions[1].line, 2);
    EXPECT_FALSE(r.positions[2].is_error);
    EXPECT_EQ(r.positions[2].entry_index, 0);
    // The main file's position carries the full path as it was passed to run(), not just the file
    // name.
    EXPECT_EQ(r.positions[2].file, src);
    EXPECT_EQ(r.positions[2].line, 5);
    EXPECT_EQ(r.positions[2].text, "Too many operands.");
    EXPECT_FALSE(fs::exists(dir_ / "out" / "main.hex")) << "errors delete the HEX file";
    // The listing is still written when there are errors.
    EXPECT_TRUE(fs::exists(dir_ / "out" / "main.lst"));
}

TEST_F(BitternAssemblerModule, MissingOrWrongModulesAreNamed) {
    std::string src = write("ok.asm", "        NOP\n");
    write("libmarlin.so", "not a shared object\n");
    fs::create_directories(dir_ / "kestrel");
    // This is the simulator module under the assembler's name. It loads as a shared object, so the
    // failure comes later, as cannot_run rather than cannot_load.
    fs::copy_file(fs::path(module_directory()) / "libkestrel.so", dir_ / "kestrel" / "libmarlin.so");
    const struct { std::string module; AssemblerStatus status; const char *first_line; } cases[] = {
        {(dir_ / "missing" / "libmarlin.so").string(), AssemblerStatus::cannot_load, "Cannot load libmarlin.so"},
        {(dir_ / "libmarlin.so").string(), AssemblerStatus::cannot_load, "Cannot load libmarlin.so"},
        {(dir_ / "kestrel" / "libmarlin.so").string(), AssemblerStatus::cannot_run, "Cannot run MARLIN"},
    };
    for (const auto &c : cases) {
        Recorder r;
        AssemblerRun run = AssemblerRunner(c.module).run(src, r);
        EXPECT_EQ(run.status, c.status) << c.module;
        // Only the first line of the message is compared; anything after the first newline is not
        // checked.
        EXPECT_EQ(run.message.substr(0, run.message.find('\n')), c.first_line) << c.module;
        // A module that fails must not produce any list entry.
        EXPECT_TRUE(r.lists.empty());
    }
}

// Output of one simulator run, gathered from its thread.
struct RunLog {
    // Guards every field below. The callbacks run on the simulator's thread while the test waits
    // and reads on its own thread.
    std::mutex mutex;
    std::condition_variable changed;
    std::string text;
    bool finished = false;
    SimulatorEnd end = SimulatorEnd::returned;
    std::string message;

    // The callbacks capture this, so the RunLog must outlive the run that uses them. Each test
    // declares log before run, so run is destroyed first.
    SimulatorCallbacks callbacks() {
        SimulatorCallbacks c;
        c.output = [this](long ch) {
            std::lock_guard<std::mutex> lock(mutex);
            // Each output value is narrowed to char and appended to the text.
            text += static_cast<char>(ch);
            changed.notify_all();
        };
        c.finished = [this](SimulatorEnd e, const std::string &m) {
            std::lock_guard<std::mutex> lock(mutex);
            finished = true;
            end = e;
            message = m;
            changed.notify_all();
        };
        return c;
    }
    // Waits until the output holds `what` `count` times (generous bound: a failing test ends).
    bool wait_for(const std::string &what, int count = 1) {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate is re-checked under the lock on every notification. The call gives false
        // once 20 seconds pass without a match.
        return changed.wait_for(lock, std::chrono::seconds(20), [&] {
            int n = 0;
            // Each search restarts one past the previous match, so overlapping matches count too;
            // a count of 2 for "$ " means the prompt has come back.
            for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
                ++n;
            return n >= count;
        });
    }
    bool wait_finished() {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return finished; });
    }
};

using BitternSimulatorModule = ModuleTest;

TEST_F(BitternSimulatorModule, RunsAProgramAndQuits) {
    Recorder r;
    std::string src = (dir_ / "hello.asm").string();
    fs::copy_file(EXAMPLES_DIR "/hello.asm", src);
    ASSERT_EQ(AssemblerRunner().run(src, r).status, AssemblerStatus::ran);
    // The assembler writes next to the current directory, which SetUp made the out folder.
    ASSERT_TRUE(fs::exists("hello.hex"));

    RunLog log;
    SimulatorRun run;
    ASSERT_TRUE(run.start((dir_ / "out" / "hello.hex").string(), log.callbacks()));
    EXPECT_TRUE(run.running());
    ASSERT_TRUE(log.wait_for("$ "));
    run.input().post_char('G');
    run.input().post_char('\r');
    ASSERT_TRUE(log.wait_for("Hello, world!"));
    // The first prompt is already in the text, so a count of 2 waits for the prompt that follows
    // the program's output.
    ASSERT_TRUE(log.wait_for("$ ", 2));
    run.input().post_char('Q');
    run.input().post_char('\r');
    ASSERT_TRUE(log.wait_finished());
    EXPECT_EQ(log.end, SimulatorEnd::returned);
    // join comes after the finished callback; once joined, running() must be false.
    run.join();
    EXPECT_FALSE(run.running());
}

TEST_F(BitternSimulatorModule, QuitMessageEndsARunningProgram) {
    // A program that prints without end: the quit message still ends the thread.
    Recorder r;
    // The program writes '*' to port 1 in an endless loop, so it never returns on its own.
    std::string src = write("loop.asm", "        ORG 100H\nL:      LD A,'*'\n        OUT (1),A\n        JR L\n        END L\n");
    ASSERT_EQ(AssemblerRunner().run(src, r).status, AssemblerStatus::ran);
    RunLog log;
    SimulatorRun run;
    ASSERT_TRUE(run.start((dir_ / "out" / "loop.hex").string(), log.callbacks()));
    ASSERT_TRUE(log.wait_for("$ "));
    run.input().post_char('G');
    run.input().post_char('\r');
    // Five stars show the program is running before stop is called.
    ASSERT_TRUE(log.wait_for("*****"));
    run.stop();
    // The test expects the finished callback to have run by the time stop returns.
    EXPECT_TRUE(log.finished);
}

TEST_F(BitternSimulatorModule, UntitledStartsWithoutAFile) {
    RunLog log;
    SimulatorRun run;
    // With no HEX file, the simulator still has to reach its prompt.
    ASSERT_TRUE(run.start(std::nullopt, log.callbacks()));
    ASSERT_TRUE(log.wait_for("$ "));
    run.stop();
    EXPECT_EQ(log.end, SimulatorEnd::returned);
}

TEST_F(BitternSimulatorModule, MissingOrWrongModulesEndTheThreadWithTheirMessage) {
    write("libkestrel.so", "garbage");
    fs::create_directories(dir_ / "m");
    fs::copy_file(fs::path(module_directory()) / "libmarlin.so", dir_ / "m" / "libkestrel.so");
    const struct { std::string module; SimulatorEnd end; const char *first_line; } cases[] = {
        {(dir_ / "none" / "libkestrel.so").string(), SimulatorEnd::cannot_load, "Cannot load libkestrel.so"},
        {(dir_ / "libkestrel.so").string(), SimulatorEnd::cannot_load, "Cannot load libkestrel.so"},
        {(dir_ / "m" / "libkestrel.so").string(), SimulatorEnd::cannot_run, "Cannot run KESTREL"},
    };
    for (const auto &c : cases) {
        RunLog log;
        SimulatorRun run(c.module);
        // start still returns true: a load failure is reported only through the finished callback
        // from the thread.
        ASSERT_TRUE(run.start(std::nullopt, log.callbacks()));
        ASSERT_TRUE(log.wait_finished());
        run.join();
        EXPECT_EQ(log.end, c.end) << c.module;
        EXPECT_EQ(log.message.substr(0, log.message.find('\n')), c.first_line);
        // A module that fails must produce no output before the failure.
        EXPECT_TRUE(log.text.empty());
    }
}

} // namespace
