// Scripted sessions of the run loop: stops, breakpoints, trace, ports, HALT, reset and loading.
#include "session.h"

#include <cctype>

namespace {

std::string fixture(const char *name) { return std::string(KESTREL_FIXTURES) + "/" + name; }
std::string upper(std::string s) {
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
const std::string registers_at_reset =
    "\r\n A=00 B=00 C=00 D=00 E=00 F=00 H=00 L=00 PC=0000 SP=FFFF IX=0000 IY=0000";

} // namespace

using MonitorRunLoop = Session;

TEST_F(MonitorRunLoop, StopsAtZeroAtTerminationAndAtBreakpoints) {
    poke(0x150, {0xCF});             // RST 08h
    poke(0x200, {0xC3, 0x00, 0x00}); // JP 0000h
    poke(0x100, {0x00, 0x00, 0x00, 0xCF});
    poke(0x001, {0x00, 0xCF});       // NOP / RST 08h: 0001..0007 are ordinary addresses
    struct Case {
        const char *keys, *expected;
    } cases[] = {
        {"G150\nX\n", "$ G150\r\n\r\nProgram terminated at 0151\r\n$ X\r\n A=00 B=00 C=00 D=00 "
                      "E=00 F=00 H=00 L=00 PC=0151 SP=FFFF IX=0000 IY=0000\r\n$ "},
        {"G200\n", "$ G200\r\n$ "},
        {"G\nG0000\n", "$ G\r\n$ G0000\r\n$ "},
        {"G100,102\nG\n", "$ G100,102\r\n\r\nBreakpoint at 0102\r\n$ G\r\n\r\n"
                          "Program terminated at 0104\r\n$ "},
        {"XP\n100\nG,102\n", "$ XP\r\n PC = 0000 - 100\r\n$ G,102\r\n\r\nBreakpoint at 0102\r\n$ "},
        {"G100,300,101\n", "$ G100,300,101\r\n\r\nBreakpoint at 0101\r\n$ "},
        {"G100,8,0\n", "$ G100,8,0\r\n\r\nProgram terminated at 0104\r\n$ "},
        {"G100,PC+2\n", "$ G100,PC+2\r\n\r\nBreakpoint at 0102\r\n$ "}, // PC is 0100 by then
        {"G1\n", "$ G1\r\n\r\nProgram terminated at 0003\r\n$ "},
        {"G1,5\n", "$ G1,5\r\n\r\nProgram terminated at 0003\r\n$ "},
        {"T1,2\n", "$ T1,2\r\n PC=0002\r\n PC=0008\r\n$ "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(run(c.keys), c.expected) << c.keys;
}

TEST_F(MonitorRunLoop, TraceLines) {
    poke(0x100, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xCF});
    EXPECT_EQ(run("T100\n"), "$ T100\r\n PC=0101\r\n$ ");
    EXPECT_EQ(run("XP\n102\nT,2\n"), "$ XP\r\n PC = 0000 - 102\r\n$ T,2\r\n PC=0103\r\n PC=0104\r\n$ ");
    std::string sixteen;
    for (int pc = 0x101; pc <= 0x110; ++pc)
        sixteen += " PC=0" + std::to_string(pc / 256) + upper(std::string(1, "0123456789abcdef"[pc / 16 % 16])) +
                   upper(std::string(1, "0123456789abcdef"[pc % 16])) + "\r\n";
    EXPECT_EQ(run("T100,10\n"), "$ T100,10\r\n" + sixteen + "$ ");
    // Tracing into 0008 ends where the steps end; a stop at 0000 ends earlier.
    EXPECT_EQ(run("T112,5\n"), "$ T112,5\r\n PC=0008\r\n\r\nProgram terminated at 0113\r\n$ ");
}

TEST_F(MonitorRunLoop, IllegalInstruction) {
    poke(0x100, {0xED, 0x00, 0x3E, 0x00});
    EXPECT_EQ(run("G100\nX\n"), "$ G100\r\nIllegal instruction at PC = 0102, opcode 3E\r\n$ X" +
                                    registers_at_reset + "\r\n$ ");
}

TEST_F(MonitorRunLoop, OutputPorts) {
    poke(0x100, {0x3E, 0x41, 0xD3, 0x01,  // LD A,41h / OUT (1),A
                 0x3E, 0x05, 0xD3, 0x20,  // LD A,5 / OUT (20h),A
                 0x0E, 0x20, 0xED, 0x79,  // LD C,20h / OUT (C),A
                 0xD3, 0xED, 0xCF});      // OUT (0EDh),A / RST 08h
    EXPECT_EQ(run("G100\n"), "$ G100\r\nAOutput port 20 = 05\r\nOutput port 20 = 05\n"
                             "Output port ED = 05\r\n\r\nProgram terminated at 010F\r\n$ ");
    // While tracing, a console character stands on a line of its own.
    EXPECT_EQ(run("T100,2\n"), "$ T100,2\r\n PC=0102\r\nA\r\n PC=0104\r\n$ ");
}

TEST_F(MonitorRunLoop, ConsoleInputNeverWaits) {
    poke(0x100, {0xDB, 0x01, 0xFE, 0xFF, 0x28, 0xFA, // wait: IN A,(1) / CP FFh / JR Z,wait
                 0x32, 0x00, 0x20,                   // LD (2000h),A
                 0xDB, 0x01, 0x32, 0x01, 0x20,       // IN A,(1) / LD (2001h),A
                 0xCF});
    // A script hands its next key to a program that finds nothing typed; at the
    // end of the input the program reads FF and runs on.
    EXPECT_EQ(run("G100\n\xE1"), "$ G100\r\n\r\nProgram terminated at 010F\r\n$ ");
    EXPECT_EQ(memory[0x2000], 0x61); // bit 7 cleared
    EXPECT_EQ(memory[0x2001], 0xFF); // nothing more typed
    // Keys after the program's input wait for the monitor's prompt.
    EXPECT_EQ(run("G100\nbc\n"), "$ G100\r\n\r\nProgram terminated at 010F\r\n$ \r\n$ ");
    EXPECT_EQ(memory[0x2000], 'b');
    EXPECT_EQ(memory[0x2001], 'c');
}

TEST_F(MonitorRunLoop, PortPrompts) {
    poke(0x100, {0x0E, 0x10, 0xED, 0x50, 0xED, 0x58, 0xCF}); // IN D,(C) / IN E,(C)
    // SPACE asks again with the digits as the new preset; CR on an empty field repeats it.
    EXPECT_EQ(run("G100\n7 \n\n"), "$ G100\r\nInput port 10 = 7\r\nInput port 10 = \r\n"
                                   "Input port 10 = \r\n\r\nProgram terminated at 0107\r\n$ ");
    EXPECT_EQ(state.d, 7);
    EXPECT_EQ(state.e, 7);
    EXPECT_EQ(run("G100\n1FF\n2\x1b"), "$ G100\r\nInput port 10 = 1FF\r\nInput port 10 = 2\r\n"
                                       "\r\nProgram terminated at 0107\r\n$ ");
    EXPECT_EQ(state.d, 0xFF);
    EXPECT_EQ(state.e, 0xFF); // ESC keeps the preset: the last value entered
    // Port 1 prompts while tracing.
    poke(0x200, {0xDB, 0x01});
    EXPECT_EQ(run("T200\n42\n"), "$ T200\r\nInput port 01 = 42\r\n PC=0202\r\n$ ");
    EXPECT_EQ(state.a, 0x42);
}

TEST_F(MonitorRunLoop, QuitAndResetInsideAPortPrompt) {
    poke(0x100, {0x0E, 0x10, 0xED, 0x50, 0xCF});
    EXPECT_EQ(run("G100\n12"), "$ G100\r\nInput port 10 = 12"); // input ends: quit
    EXPECT_EQ(run("G100\n12\x03X\n"), "$ G100\r\nInput port 10 = 12\f" + std::string(kestrel::banner) +
                                          "\r\n$ X" + registers_at_reset + "\r\n$ ");
}

TEST_F(MonitorRunLoop, HaltWaitsForResetOrQuit) {
    poke(0x100, {0x76});
    EXPECT_EQ(run("G100\n"), "$ G100\r\n");
    EXPECT_EQ(run("G100\n\x03X\n"),
              "$ G100\r\n\f" + std::string(kestrel::banner) + "\r\n$ X" + registers_at_reset + "\r\n$ ");
    EXPECT_EQ(memory[0x100], 0x76); // a reset keeps memory
}

TEST_F(MonitorRunLoop, StartFileLoadsAndReloadsAfterReset) {
    const std::string path = fixture("good.hex");
    const std::string loaded = "\r\n Loading      : " + upper(path) +
                               "\r\n Begin address: 0100\r\n End address  : 010F"
                               "\r\n Entry point  : 0100\r\n";
    EXPECT_EQ(run("F100,10F,0\n\x03" "D100,100\n", path.c_str()),
              loaded + "$ F100,10F,0\r\n$ \f" + kestrel::banner + "\r\n" + loaded +
                  "$ D100,100\r\n         0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F"
                  "\r\n0100    30" + std::string(49, ' ') + "0" + std::string(15, ' ') + "\r\n$ ");
    EXPECT_EQ(state.pc, 0x0100);
}

TEST_F(MonitorRunLoop, FailedLoadsKeepPcAndTheirPartialData) {
    const std::string missing = fixture("missing");
    EXPECT_EQ(run("X\n", missing.c_str()),
              "\r\n Loading      : " + upper(missing) + ".HEX\r\n Error\r\n$ X" + registers_at_reset + "\r\n$ ");

    const std::string bad = fixture("bad_checksum.hex");
    EXPECT_EQ(run("XP\n1234\nL " + bad + "\n"),
              "$ XP\r\n PC = 0000 - 1234\r\n$ L " + bad + "\r\n Loading      : " + upper(bad) +
                  "\r\n Error\r\n$ ");
    EXPECT_EQ(state.pc, 0x1234);
    EXPECT_EQ(memory[0x10F], 0x3F);

    // No extension: ".hex" is added to the name as typed (the shown name is upper-cased).
    const std::string bare = fixture("good");
    EXPECT_NE(run("L  " + bare + "\n").find(upper(bare) + ".HEX\r\n Begin address: 0100"), std::string::npos);
    EXPECT_EQ(state.pc, 0x0100);
}

namespace {

/// A window whose user types a storm of keys while a program runs.
class StormHost final : public kestrel::TerminalHost {
public:
    int storm = 0, typed = 0;
    int break_after = -1; // peeks while running before CTL-BREAK comes
    std::string script, out;
    void put_char(int ch) override { out += static_cast<char>(ch); }
    bool peek(KestrelMessage &m) override {
        if (!script.empty())
            return false; // the storm starts once the program runs
        if (break_after >= 0 && break_after-- == 0) {
            m = {KMSG_BREAK, 0};
            return true;
        }
        if (typed == storm)
            return false;
        m = {KMSG_CHAR, 'a' + typed++ % 26};
        return true;
    }
    void wait(KestrelMessage &m) override {
        if (script.empty()) {
            m = {KMSG_QUIT, 0};
            return;
        }
        m = {KMSG_CHAR, script[0]};
        script.erase(0, 1);
    }
    void message_box(const char *) override {}
};

} // namespace

TEST_F(MonitorRunLoop, KeyStormKeepsTheFirst80Characters) {
    poke(0x100, {0x21, 0x00, 0x20,             // LD HL,2000h
                 0x0E, 0x10, 0x10, 0xFE,       // LD C,10h / delay: DJNZ delay
                 0x0D, 0x20, 0xFB,             // DEC C / JR NZ,delay
                 0xDB, 0x01, 0xFE, 0xFF,       // read: IN A,(1) / CP FFh
                 0x28, 0x04, 0x77, 0x23,       // JR Z,done / LD (HL),A / INC HL
                 0x18, 0xF6, 0xCF});           // JR read / done: RST 08h
    StormHost host;
    host.storm = 100;
    host.script = "G100\r";
    kestrel::Monitor monitor(host, memory.data(), nullptr);
    monitor.run();
    for (int i = 0; i < 80; ++i)
        ASSERT_EQ(memory[0x2000 + i], 'a' + i % 26) << i;
    EXPECT_EQ(memory[0x2000 + 80], 0);
    EXPECT_NE(host.out.find("Program terminated at 0115"), std::string::npos);
}

TEST_F(MonitorRunLoop, ResetReachesAProgramInAnEndlessLoop) {
    poke(0x100, {0x18, 0xFE}); // JR $
    StormHost host;
    host.break_after = 1000;   // about 16,000 instructions in
    host.script = "G100\r";
    kestrel::Monitor monitor(host, memory.data(), nullptr);
    monitor.run();
    const std::string banner = std::string("\f") + kestrel::banner + "\r\n";
    EXPECT_EQ(host.out, banner + "$ G100\r\n" + banner + "$ ");
    EXPECT_EQ(monitor.state().pc, 0x0000);
    EXPECT_EQ(memory[0x100], 0x18);
}
