// The run control on small assembled programs: stops, statuses, cycles, loads, commands.
#include "run_control.h"

#include <gtest/gtest.h>

#include <string>

#include "assembled_listing.h"

namespace {

using tallow::CpuStatus;
using tallow::LoadError;
using tallow::RunControl;
using tallow::RunMode;
using tallow_test::TempDir;

/// Records what the window would be asked to do.
struct Recorder : tallow::RunObserver {
    // Lets pump() issue a command to the control in the middle of a run.
    RunControl *control = nullptr;
    bool timer = false;
    int halted_messages = 0, outside_questions = 0, pumps = 0, runs_started = 0;
    bool answer_outside = false;
    bool enabled = false;
    bool interrupts = false;
    // pumps counts up from 1, so -1 never matches and no command is sent unless a test sets this.
    int stop_after_pumps = -1;
    void auto_step_timer(bool running) override { timer = running; }
    bool confirm_outside_program() override {
        ++outside_questions;
        return answer_outside;
    }
    void halted_refused() override { ++halted_messages; }
    void commands_enabled_changed(bool e) override { enabled = e; }
    void interrupt_state_changed(bool e) override { interrupts = e; }
    void run_started() override { ++runs_started; }
    // Called while a run is going; calling single_step here acts as the user pressing Single Step
    // mid-run.
    void pump() override {
        if (++pumps == stop_after_pumps) control->single_step();
    }
};

class RunControlTest : public testing::Test {
protected:
    RunControlTest() {
        recorder.control = &control;
        control.set_observer(&recorder);
    }
    /// Assembles and loads `source`; fails the test when either fails.
    void load(const std::string &source) {
        const std::string path = tallow_test::assemble(dir, "prog", source);
        // ASSERT leaves only this helper, so the calling test goes on after a failed load.
        ASSERT_FALSE(path.empty());
        ASSERT_TRUE(control.load_file(path).ok());
    }
    uint16_t pc() const { return control.cpu.state.pc; }

    TempDir dir;
    tallow::IoConsole console;
    // Declared after console, so the console exists when the control is built. The constructor
    // body then links the recorder both ways.
    RunControl control{console};
    Recorder recorder;
};

TEST_F(RunControlTest, CycleTotalsOfSingleSteps) {
    load("\tORG 100H\n\tNOP\n\tLD BC,1234H\n\tPUSH BC\n\tPOP BC\n\tJP 0\n\tEND 100H\n");
    EXPECT_EQ(control.status(), CpuStatus::ready);
    EXPECT_TRUE(recorder.enabled);
    EXPECT_EQ(pc(), 0x100);
    for (int i = 0; i < 4; ++i) control.single_step();
    EXPECT_EQ(control.cycles(), 9u);
    EXPECT_EQ(control.status(), CpuStatus::single_stepping);
    // The text has a leading blank before "Cycles:".
    EXPECT_EQ(tallow::cycles_text(control.cycles()), " Cycles: 9");
    EXPECT_EQ(control.cpu.state.bc(), 0x1234);
}

// The addresses are XOR A 0x100, LD B,10 0x101, ADD A,B 0x103, DJNZ 0x104, LD (RES),A 0x106 and JP
// 0 0x109, which puts RES at 0x10C. The first stop follows one ADD, so A = 10. Each further run
// executes the breakpoint instruction first, then loops to the next stop, giving A = 10 + 9 = 19.
// The final sum 10 + 9 + ... + 1 = 55 is stored at RES.
TEST_F(RunControlTest, BreakpointStopsAndRunContinuesPastIt) {
    load("\tORG 100H\n\tXOR A\n\tLD B,10\nLOOP:\tADD A,B\n\tDJNZ LOOP\n"
         "\tLD (RES),A\n\tJP 0\nRES:\tDEFB 0\n\tEND 100H\n");
    // Line 5 (index 4) is DJNZ at 0104.
    control.toggle_breakpoint_line(4);
    EXPECT_EQ(control.breakpoint(), 0x104);
    control.run();
    EXPECT_EQ(control.status(), CpuStatus::breakpoint);
    EXPECT_EQ(control.mode(), RunMode::single_step);
    EXPECT_EQ(pc(), 0x104);
    EXPECT_EQ(control.cpu.state.a, 10);
    control.run();  // executes the DJNZ, loops back to ADD and stops again
    EXPECT_EQ(control.status(), CpuStatus::breakpoint);
    EXPECT_EQ(control.cpu.state.a, 19);
    control.toggle_breakpoint_line(4);  // same line again: cleared
    EXPECT_EQ(control.breakpoint(), 0);
    control.toggle_breakpoint_line(0);  // ORG carries no code: nothing happens
    EXPECT_EQ(control.breakpoint(), 0);
    control.run();
    EXPECT_EQ(control.status(), CpuStatus::terminated);
    EXPECT_EQ(control.memory[0x10C], 55);
}

TEST_F(RunControlTest, JumpToZeroTerminatesAndStaysTerminated) {
    load("\tORG 100H\n\tLD A,1\n\tJP 0\n\tEND 100H\n");
    control.run();
    EXPECT_EQ(control.status(), CpuStatus::terminated);
    EXPECT_EQ(pc(), 0);
    const uint32_t cycles = control.cycles();
    control.single_step();
    EXPECT_EQ(control.status(), CpuStatus::terminated);
    EXPECT_EQ(pc(), 0);
    EXPECT_EQ(control.cycles(), cycles);
    EXPECT_EQ(recorder.outside_questions, 0);  // PC 0 is never "outside"
}

// LD SP,8000H takes 0x100 to 0x102 and RST 8 sits at 0x103. Termination leaves PC at 0x104 with SP
// unchanged, so no return address was pushed.
TEST_F(RunControlTest, RestartEightTerminatesOnTheNextInstruction) {
    load("\tORG 100H\n\tLD SP,8000H\n\tRST 8\n\tLD A,7\n\tJP 0\n\tEND 100H\n");
    control.run();
    EXPECT_EQ(control.status(), CpuStatus::terminated);
    EXPECT_EQ(pc(), 0x104);
    EXPECT_EQ(control.cpu.state.sp, 0x8000);
    control.single_step();  // continues from there
    EXPECT_EQ(control.cpu.state.a, 7);
}

// Run, single step and auto step are each refused with a message, giving three messages. The auto
// step timer is never started, and only reset(true) clears the halt.
TEST_F(RunControlTest, HaltRefusesEveryCommandUntilReset) {
    load("\tORG 100H\n\tNOP\n\tHALT\n\tNOP\n\tEND 100H\n");
    control.run();
    EXPECT_EQ(control.status(), CpuStatus::halt);
    EXPECT_TRUE(control.halted());
    EXPECT_EQ(pc(), 0x102);
    EXPECT_EQ(control.cycles(), 1u);  // the NOP; the HALT never completes
    control.run();
    control.single_step();
    control.auto_step();
    EXPECT_EQ(recorder.halted_messages, 3);
    EXPECT_EQ(pc(), 0x102);
    EXPECT_FALSE(recorder.timer);
    EXPECT_TRUE(control.reset(true).ok());
    EXPECT_FALSE(control.halted());
    EXPECT_EQ(control.status(), CpuStatus::ready);
    control.single_step();
    EXPECT_EQ(pc(), 0x101);
}

// auto_step executes one instruction at once and starts the timer; each tick executes one more. A
// single step while auto stepping only stops the timer.
TEST_F(RunControlTest, SingleStepStopsAutoStepWithoutExecuting) {
    load("\tORG 100H\n\tNOP\n\tNOP\n\tNOP\n\tJP 0\n\tEND 100H\n");
    control.auto_step();
    EXPECT_EQ(control.status(), CpuStatus::auto_stepping);
    EXPECT_TRUE(recorder.timer);
    EXPECT_EQ(pc(), 0x101);  // one instruction at once
    control.auto_step_tick();
    EXPECT_EQ(pc(), 0x102);
    control.single_step();
    EXPECT_FALSE(recorder.timer);
    EXPECT_EQ(control.mode(), RunMode::single_step);
    EXPECT_EQ(pc(), 0x102);
    control.auto_step_tick();  // a late tick after the stop does nothing
    EXPECT_EQ(pc(), 0x102);
    control.single_step();
    EXPECT_EQ(pc(), 0x103);
}

// LD D,24 and LD BC,0 take 0x100 to 0x104, the inner loop runs 0x105 to 0x109, and DEC D and JR
// take 0x10A to 0x10C. HALT is therefore at 0x10D. The instruction counter survives reset, so the
// single step count is taken as a difference.
TEST_F(RunControlTest, RunCountsTheSameCyclesAsSingleSteps) {
    // Long enough for the run to look at the input several times on the way.
    load("\tORG 100H\n\tLD D,24\nO:\tLD BC,0\nI:\tDEC BC\n\tLD A,B\n\tOR C\n\tJR NZ,I\n"
         "\tDEC D\n\tJR NZ,O\n\tHALT\n\tEND 100H\n");
    control.run();
    ASSERT_EQ(control.status(), CpuStatus::halt);
    const uint32_t run_cycles = control.cycles();
    const uint64_t run_instructions = control.instructions;
    EXPECT_GT(recorder.pumps, 0);
    ASSERT_TRUE(control.reset(true).ok());
    const uint64_t before = control.instructions;
    while (!control.halted()) control.single_step();
    EXPECT_EQ(control.cycles(), run_cycles);
    EXPECT_EQ(control.instructions - before, run_instructions);
    EXPECT_EQ(pc(), 0x10E);  // after the HALT
}

// The third pump ends the run from inside. Runs stop only between instructions, so PC rests on INC
// HL (0x100) or JR (0x101).
TEST_F(RunControlTest, CommandDuringARunTakesEffectBetweenInstructions) {
    load("\tORG 100H\nL:\tINC HL\n\tJR L\n\tEND 100H\n");
    recorder.stop_after_pumps = 3;
    control.run();
    EXPECT_EQ(recorder.pumps, 3);
    EXPECT_EQ(recorder.runs_started, 1);
    EXPECT_EQ(control.mode(), RunMode::single_step);
    EXPECT_EQ(control.status(), CpuStatus::single_stepping);
    EXPECT_TRUE(pc() == 0x100 || pc() == 0x101);
    EXPECT_GT(control.cpu.state.hl(), 0);
}

// 0x101 is the operand of LD A,1, not the start of a listed instruction, so the control asks
// before executing. The answer No leaves PC, memory and cycles as they were.
TEST_F(RunControlTest, PcOutsideTheProgramAsksFirst) {
    load("\tORG 100H\n\tLD A,1\n\tJP 0\n\tEND 100H\n");
    control.cpu.state.pc = 0x101;  // inside LD A,1
    control.single_step();
    EXPECT_EQ(recorder.outside_questions, 1);
    EXPECT_EQ(pc(), 0x101);  // No: nothing executed
    EXPECT_EQ(control.cycles(), 0u);
    recorder.answer_outside = true;
    control.cpu.state.pc = 0x100;
    control.memory[0x200] = 0xC3;  // JP 0 outside the listing
    // 0x200 holds C3 and the bytes after it are zero, so the run asks once more, jumps to 0 and
    // terminates.
    control.cpu.state.pc = 0x200;
    control.run();
    EXPECT_EQ(recorder.outside_questions, 2);
    EXPECT_EQ(control.status(), CpuStatus::terminated);  // Yes: the run went on
}

// Layout is LD HL 0x100, LD BC 0x103, LD DE 0x106 and LDIR 0x109, so the next instruction is at
// 0x10B. LDIR writes 0x3000 to 0x3004, and the watch stops only after the whole LDIR. The next run
// stops on the write to 0x2FFF; with the watch cleared the run terminates.
TEST_F(RunControlTest, MemoryWatchStopsOnTheWritingInstruction) {
    load("\tORG 100H\n\tLD HL,2000H\n\tLD BC,5\n\tLD DE,3000H\n\tLDIR\n"
         "\tLD (2FFFH),A\n\tJP 0\n\tEND 100H\n");
    control.set_watch(0x3003);
    control.run();
    EXPECT_EQ(control.status(), CpuStatus::memory_watch);
    EXPECT_EQ(pc(), 0x10B);  // after LDIR, whose range covered 3000..3004
    control.set_watch(0x2FFF);
    control.run();
    EXPECT_EQ(control.status(), CpuStatus::memory_watch);
    control.clear_watch();
    control.run();
    EXPECT_EQ(control.status(), CpuStatus::terminated);
}

TEST_F(RunControlTest, PortOneWritesToTheScreenAndAsksToShowIt) {
    struct Shows : tallow::IoConsole::Listener {
        int n = 0;
        void console_show_requested() override { ++n; }
    } shows;
    console.set_listener(&shows);
    load("\tORG 100H\n\tLD A,'H'\n\tOUT (1),A\n\tLD A,'i'\n\tOUT (1),A\n\tIN A,(1)\n"
         "\tLD B,A\n\tIN A,(2)\n\tJP 0\n\tEND 100H\n");
    control.run();
    EXPECT_EQ(console.screen.row(0).substr(0, 3), "Hi ");
    // Two OUT (1) and one IN (1) give three requests.
    EXPECT_EQ(shows.n, 3);  // the window stays hidden in this test, so every use asks
    EXPECT_EQ(control.cpu.state.b, 0xFF);  // empty keyboard buffer
    // No port bus is set in this test, so port 2 reads 0xFF.
    EXPECT_EQ(control.cpu.state.a, 0xFF);  // nothing at port 2
}

TEST_F(RunControlTest, InterruptStateFollowsEiAndLoadClearsIt) {
    load("\tORG 100H\n\tEI\n\tJP 0\n\tEND 100H\n");
    control.single_step();
    EXPECT_TRUE(recorder.interrupts);
    EXPECT_TRUE(control.reset(false).ok());
    EXPECT_FALSE(recorder.interrupts);
    EXPECT_EQ(control.cpu.state.iff, 0);
}

// reset(false) keeps memory as the program and the user left it, and moves PC back to the entry.
// It zeroes the cycles and clears the breakpoint. reset(true) reloads the listing's bytes: 0x101
// returns to 5, 0x200 returns to 0, and the modified flag is cleared.
TEST_F(RunControlTest, ResetWithoutRefreshKeepsModifiedMemory) {
    load("\tORG 100H\n\tLD A,5\n\tLD (200H),A\n\tJP 0\n\tEND 100H\n");
    control.run();
    EXPECT_EQ(control.memory[0x200], 5);
    control.memory[0x101] = 9;  // the user edits the operand
    control.memory_modified = true;
    control.toggle_breakpoint_line(1);
    ASSERT_TRUE(control.reset(false).ok());
    EXPECT_EQ(control.memory[0x101], 9);
    EXPECT_EQ(control.memory[0x200], 5);
    EXPECT_EQ(pc(), 0x100);
    EXPECT_EQ(control.cycles(), 0u);
    EXPECT_EQ(control.breakpoint(), 0);
    EXPECT_TRUE(control.memory_modified);
    ASSERT_TRUE(control.reset(true).ok());
    EXPECT_EQ(control.memory[0x101], 5);
    EXPECT_EQ(control.memory[0x200], 0);
    EXPECT_FALSE(control.memory_modified);
}

// After one step PC is 0x102, past the two-byte LD A,5. Neither a malformed file nor a missing
// file replaces the path, the directory, PC, memory, the four-line listing or the enabled
// commands, and each failure gets its own error.
TEST_F(RunControlTest, FailedLoadKeepsThePreviousListing) {
    load("\tORG 100H\n\tLD A,5\n\tJP 0\n\tEND 100H\n");
    control.single_step();
    const std::string good = control.path();
    const std::string bad = dir.write("bad.lst", "not a listing\n");
    EXPECT_EQ(control.load_file(bad).error, LoadError::illegal_format);
    EXPECT_EQ(control.load_file(dir.path().string() + "/missing.lst").error, LoadError::cannot_open);
    EXPECT_EQ(control.path(), good);
    EXPECT_EQ(control.file_name(), "prog.lst");
    EXPECT_EQ(control.last_directory(), dir.path().string());
    EXPECT_EQ(pc(), 0x102);
    EXPECT_EQ(control.memory[0x100], 0x3E);
    EXPECT_EQ(control.listing().line_count(), 4);
    EXPECT_TRUE(control.commands_enabled());
    EXPECT_TRUE(control.reset(true).ok());  // Reset parses the good text, not the bad one
}

// END without an address leaves no entry point, so the commands stay disabled and a step does
// nothing. Setting PC and reporting it with pc_set_by_hand enables them again.
TEST_F(RunControlTest, NoEntryPointDisablesUntilPcIsSetByHand) {
    const std::string path = tallow_test::assemble(dir, "noentry", "\tORG 100H\n\tNOP\n\tJP 0\n\tEND\n");
    RunControl::LoadOutcome outcome = control.load_file(path);
    ASSERT_TRUE(outcome.ok());
    EXPECT_TRUE(outcome.no_entry);
    EXPECT_FALSE(recorder.enabled);
    control.single_step();
    EXPECT_EQ(control.cycles(), 0u);  // disabled commands do nothing
    control.cpu.state.pc = 0x100;
    control.pc_set_by_hand();
    EXPECT_TRUE(recorder.enabled);
    control.single_step();
    EXPECT_EQ(pc(), 0x101);
}

// DEFM fills 0x101 to 0x10A, putting the second NOP at 0x10B. The breakpoint is kept as an
// address, and its line is looked up again in whichever view is loaded. That line differs in the
// full view but returns to 3 in the short one.
TEST_F(RunControlTest, ListFileToggleKeepsPcMemoryAndBreakpoint) {
    load("\tORG 100H\n\tNOP\n\tDEFM 'ABCDEFGHIJ'\n\tNOP\n\tJP 0\n\tEND 100H\n");
    control.single_step();
    control.toggle_breakpoint_line(3);  // the second NOP at 010B
    ASSERT_EQ(control.breakpoint(), 0x10B);
    control.memory[0x300] = 0x77;
    ASSERT_EQ(control.set_full_view(true), LoadError::none);
    EXPECT_TRUE(control.full_view());
    EXPECT_EQ(pc(), 0x101);
    EXPECT_EQ(control.memory[0x300], 0x77);
    EXPECT_EQ(control.breakpoint(), 0x10B);
    ASSERT_TRUE(control.breakpoint_line());
    EXPECT_EQ(control.breakpoint_line(), control.listing().line_of(0x10B));
    EXPECT_NE(*control.breakpoint_line(), 3);  // the full view has headers and continuations
    // 0x105 lies in the middle of the DEFM bytes, which the full view shows on a continuation line
    // of its own.
    EXPECT_TRUE(control.listing().line_of(0x105));  // a DEFM continuation line
    ASSERT_EQ(control.set_full_view(false), LoadError::none);
    EXPECT_EQ(control.breakpoint_line(), 3);
}

} // namespace
