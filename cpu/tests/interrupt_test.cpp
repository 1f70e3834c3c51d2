// The graphical build's interrupt input (IM 0, 1, 2, NMI, masking, HALT) and its full
// 16-bit port addresses.
#include <gtest/gtest.h>

#include <cstdio>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "cpu_harness.h"

namespace z80::test {
namespace {

/// A graphical machine whose host also has the wide port hooks and logs them.
struct WideHost : TestHost {
    uint8_t port_in_wide(uint16_t address) {
        calls.push_back(hex("win ", address));
        return in_value;
    }
    void port_out_wide(uint16_t address, uint8_t value) {
        calls.push_back(hex("wout ", address) + hex(" ", value, 2));
    }
    static std::string hex(const char *prefix, int value, int digits = 4) {
        char text[16];
        std::snprintf(text, sizeof text, "%0*X", digits, value);
        return prefix + std::string(text);
    }
};

template <class Host> struct Board {
    std::vector<uint8_t> memory = std::vector<uint8_t>(0x10000);
    Host host;
    Cpu<Build::graphical, Host> cpu{memory.data(), host};

    /// Program at 0100, stack at F000, PC at 0100.
    explicit Board(std::initializer_list<uint8_t> code) {
        uint16_t address = 0x0100;
        for (uint8_t b : code) memory[address++] = b;
        cpu.state.pc = 0x0100;
        cpu.state.sp = 0xF000;
    }
    uint16_t stacked() const { return static_cast<uint16_t>(memory[cpu.state.sp] | memory[cpu.state.sp + 1] << 8); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) cpu.step();
    }
};

using Machine = Board<TestHost>;

constexpr uint8_t NOP = 0x00, EI = 0xFB, DI = 0xF3, HALT = 0x76;

TEST(CpuInterrupts, LevelMappingAvoidsTheTerminatingRestarts) {
    const uint8_t restarts[] = {0xD7, 0xDF, 0xE7, 0xEF, 0xF7, 0xFF, 0xFF};  // RST 10H .. 38H
    for (int level = 1; level <= 7; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(restarts[level - 1], im0_restart(level));
        EXPECT_EQ(2 * level, im2_vector(level));
    }
}

/// Each level under each mode lands on its routine with the return address pushed and IFF
/// cleared; the status line hears of it.
TEST(CpuInterrupts, AcceptedAfterTheInstructionInEachMode) {
    struct Row { int im; int level; uint16_t target; };
    const Row rows[] = {
        {0, 1, 0x0010}, {0, 2, 0x0018}, {0, 3, 0x0020}, {0, 4, 0x0028}, {0, 5, 0x0030},
        {0, 6, 0x0038}, {0, 7, 0x0038},
        {1, 1, 0x0038}, {1, 7, 0x0038},
        {2, 1, 0x1111}, {2, 2, 0x2222}, {2, 7, 0x7777},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE("IM " + std::to_string(row.im) + " level " + std::to_string(row.level));
        Machine m({NOP, NOP});
        m.cpu.state.iff = 1;
        m.cpu.state.im = row.im;
        m.cpu.state.i = 0x40;
        for (int level = 1; level <= 7; ++level) {  // the IM 2 table at 4000
            const int word = 0x1111 * level;
            m.memory[0x4000 + 2 * level] = static_cast<uint8_t>(word);
            m.memory[0x4001 + 2 * level] = static_cast<uint8_t>(word >> 8);
        }
        m.cpu.raise_interrupt(row.level);
        m.cpu.step();
        EXPECT_EQ(row.target, m.cpu.state.pc);
        EXPECT_EQ(0xEFFE, m.cpu.state.sp);
        EXPECT_EQ(0x0101, m.stacked());
        EXPECT_EQ(0, m.cpu.state.iff);
        EXPECT_EQ(0, m.cpu.pending_requests());
        EXPECT_EQ("int 0", m.host.log());
        EXPECT_EQ(1 + (row.im == 2 ? 5 : 3), m.cpu.state.cycles);  // NOP + the acceptance
    }
}

/// The vector may lie anywhere, the table word may straddle FFFF, and the routine address
/// read from it may be anything, even the program's own end at 0000.
TEST(CpuInterrupts, Im2VectorPointingAnywhere) {
    struct Row { int i; int level; uint16_t table; uint16_t word; };
    const Row rows[] = {{0xFF, 7, 0xFF0E, 0x0000}, {0x00, 1, 0x0002, 0xFFFF}, {0x80, 3, 0x8006, 0x0100}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.table);
        Machine m({NOP});
        m.cpu.state.iff = 1, m.cpu.state.im = 2, m.cpu.state.i = row.i;
        m.memory[row.table] = static_cast<uint8_t>(row.word);
        m.memory[static_cast<uint16_t>(row.table + 1)] = static_cast<uint8_t>(row.word >> 8);
        m.cpu.raise_interrupt(row.level);
        m.cpu.step();
        EXPECT_EQ(row.word, m.cpu.state.pc);
        EXPECT_EQ(0x0101, m.stacked());
    }
}

TEST(CpuInterrupts, DiMasksARequestThatWaitsForEi) {
    Machine m({DI, NOP, NOP, EI, NOP, NOP});
    m.cpu.state.iff = 1;
    m.cpu.state.im = 1;
    m.cpu.raise_interrupt(3);   // raised just before the DI completes: DI wins
    m.steps(3);
    EXPECT_EQ(0x0103, m.cpu.state.pc);
    EXPECT_EQ(1 << 3, m.cpu.pending_requests());
    m.cpu.step();               // EI: the chip takes nothing until one more instruction ran
    EXPECT_EQ(0x0104, m.cpu.state.pc);
    EXPECT_EQ(1, m.cpu.state.iff);
    m.cpu.step();               // NOP, then the request
    EXPECT_EQ(0x0038, m.cpu.state.pc);
    EXPECT_EQ(0x0105, m.stacked());
    EXPECT_EQ("int 0; int 1; int 0", m.host.log());
}

/// A request that waited masked is taken once a host that sets IFF by hand says so.
TEST(CpuInterrupts, HostEnablingByHand) {
    Machine m({NOP, NOP, NOP});
    m.cpu.state.im = 1;
    m.cpu.raise_interrupt(4);
    m.cpu.step();
    EXPECT_EQ(0x0101, m.cpu.state.pc);
    m.cpu.state.iff = 1;
    m.cpu.interrupts_enabled();
    m.cpu.step();
    EXPECT_EQ(0x0038, m.cpu.state.pc);
    EXPECT_EQ(0x0102, m.stacked());
}

TEST(CpuInterrupts, OutOfRangeLevelsAreIgnored) {
    Machine m({NOP});
    m.cpu.state.iff = 1;
    for (int level : {-1, 0, 8, 255}) m.cpu.raise_interrupt(level);
    EXPECT_EQ(0, m.cpu.pending_requests());
    m.cpu.step();
    EXPECT_EQ(0x0101, m.cpu.state.pc);
}

/// Several levels pending: the highest goes first, the next after the routine re-enables.
TEST(CpuInterrupts, HighestLevelFirst) {
    Machine m({NOP});
    m.memory[0x0018] = EI;      // level 2's routine under IM 0
    m.memory[0x0019] = 0xED, m.memory[0x001A] = 0x4D;   // RETI
    m.memory[0x0030] = EI;      // level 5's routine
    m.memory[0x0031] = 0xED, m.memory[0x0032] = 0x4D;
    m.cpu.state.iff = 1;
    m.cpu.raise_interrupt(2);
    m.cpu.raise_interrupt(5);
    m.cpu.step();
    EXPECT_EQ(0x0030, m.cpu.state.pc);
    m.steps(2);                 // EI, RETI: back at 0101, then level 2
    EXPECT_EQ(0x0018, m.cpu.state.pc);
    EXPECT_EQ(0x0101, m.stacked());
    m.steps(2);
    EXPECT_EQ(0x0101, m.cpu.state.pc);
    EXPECT_EQ(0xF000, m.cpu.state.sp);
    EXPECT_EQ(0, m.cpu.pending_requests());
}

/// EI; HALT with a request already waiting: the HALT ends without the host's wait, and
/// the routine returns to the instruction after it.
TEST(CpuInterrupts, HaltEndedByAReadyRequest) {
    Machine m({EI, HALT, NOP});
    m.cpu.state.im = 1;
    m.cpu.raise_interrupt(7);
    m.steps(2);
    EXPECT_EQ(0x0038, m.cpu.state.pc);
    EXPECT_EQ(0x0102, m.stacked());
    EXPECT_EQ("int 1; int 0", m.host.log());   // no "halt": the host never waited
}

/// A host that has already parked the processor in a HALT accepts a later request itself.
TEST(CpuInterrupts, HaltedHostAcceptsALaterRequest) {
    Machine m({EI, HALT, NOP});
    m.cpu.state.im = 1;
    m.steps(2);
    EXPECT_EQ("int 1; halt", m.host.log());
    EXPECT_EQ(0x0102, m.cpu.state.pc);
    EXPECT_FALSE(m.cpu.accept_interrupt());     // nothing raised
    m.cpu.raise_interrupt(1);
    EXPECT_TRUE(m.cpu.interrupt_ready());
    EXPECT_TRUE(m.cpu.accept_interrupt());
    EXPECT_EQ(0x0038, m.cpu.state.pc);
    EXPECT_EQ(0x0102, m.stacked());
    EXPECT_FALSE(m.cpu.accept_interrupt());
}

/// DI; HALT: a maskable request cannot end it (the host keeps waiting), an NMI can.
TEST(CpuInterrupts, HaltUnderDiEndsOnlyByNmi) {
    Machine m({DI, HALT});
    m.cpu.raise_interrupt(4);
    m.steps(2);
    EXPECT_FALSE(m.cpu.interrupt_ready());
    EXPECT_FALSE(m.cpu.accept_interrupt());
    m.cpu.raise_nmi();
    EXPECT_TRUE(m.cpu.accept_interrupt());
    EXPECT_EQ(0x0066, m.cpu.state.pc);
    EXPECT_EQ(0x0102, m.stacked());
}

/// An NMI is taken whatever IFF says, before any maskable level, even straight after EI;
/// RETN gives back the IFF it found, while a RETN outside an NMI stays a plain return.
TEST(CpuInterrupts, NmiAndRetn) {
    for (int iff : {0, 1}) {
        SCOPED_TRACE(iff);
        Machine m({EI, NOP});
        m.memory[0x0066] = 0xED, m.memory[0x0067] = 0x45;    // RETN
        m.cpu.state.im = 1;
        m.cpu.step();           // EI
        m.cpu.state.iff = iff;
        m.host.calls.clear();
        m.cpu.raise_interrupt(6);
        m.cpu.raise_nmi();
        m.cpu.step();           // NOP, then the NMI
        EXPECT_EQ(0x0066, m.cpu.state.pc);
        EXPECT_EQ(0, m.cpu.state.iff);
        m.cpu.step();           // RETN, and level 6 follows at once if IFF came back as 1
        EXPECT_EQ(iff ? 0x0038 : 0x0102, m.cpu.state.pc);
        EXPECT_EQ(iff ? "int 0; int 1; int 0" : "int 0", m.host.log());
    }
    Machine plain({0xED, 0x45});
    plain.memory[0xF000] = 0x34, plain.memory[0xF001] = 0x12;
    plain.cpu.step();
    EXPECT_EQ(0x1234, plain.cpu.state.pc);
    EXPECT_EQ(0, plain.cpu.state.iff);
    EXPECT_EQ("", plain.host.log());
}

/// A request raised by another thread while the processor runs is taken, every time.
TEST(CpuInterrupts, RaisedFromAnotherThread) {
    Machine m({0xC3, 0x00, 0x01});                    // JP 0100: a loop
    m.memory[0x0038] = EI;
    m.memory[0x0039] = 0xED, m.memory[0x003A] = 0x4D; // RETI
    m.cpu.state.iff = 1, m.cpu.state.im = 1;
    std::atomic<int> raised{0};
    int taken = 0;
    std::thread device([&] {
        for (int i = 0; i < 20; ++i) {
            m.cpu.raise_interrupt(3);
            raised.store(i + 1);
            while (m.cpu.pending_requests()) std::this_thread::yield();
        }
    });
    for (long steps = 0; steps < 100000000 && taken < 20; ++steps) {
        m.cpu.step();
        taken += m.cpu.state.pc == 0x0038;
    }
    device.join();
    EXPECT_EQ(20, taken);
    EXPECT_EQ(20, raised.load());
}

TEST(CpuInterrupts, ResetDropsPendingRequests) {
    Machine m({NOP});
    m.cpu.raise_interrupt(2);
    m.cpu.raise_nmi();
    m.cpu.reset();
    EXPECT_EQ(0, m.cpu.pending_requests());
}

/// The instruction's own memory write stays the recorded one for the memory watch; the
/// acceptance's push is recorded only when the instruction wrote nothing.
TEST(CpuInterrupts, RecordedWriteOfTheInstructionKept) {
    Machine m({0x32, 0x00, 0x90, NOP});   // LD (9000),A
    m.cpu.state.iff = 1, m.cpu.state.im = 1;
    m.cpu.raise_interrupt(1);
    m.cpu.step();
    EXPECT_EQ(0x9000, m.cpu.last_write_start);
    EXPECT_EQ(1, m.cpu.last_write_count);
    m.cpu.state.iff = 1;
    m.cpu.raise_interrupt(1);
    m.cpu.step();                          // the NOP at 0038
    EXPECT_EQ(0xEFFC, m.cpu.last_write_start);
    EXPECT_EQ(2, m.cpu.last_write_count);
}

/// A program that never enables interrupts runs exactly as one that is never interrupted:
/// same registers, flags, memory, counts and hook calls, with requests raised all along.
TEST(CpuInterrupts, ProgramWithoutEiUnaffected) {
    const std::initializer_list<uint8_t> program = {
        0x31, 0x00, 0xF0,        // LD SP,F000
        0xED, 0x5E,              // IM 2
        0x06, 0x20,              // LD B,20
        0x21, 0x00, 0x80,        // loop: LD HL,8000
        0x78,                    // LD A,B
        0x86,                    // ADD A,(HL)
        0x77,                    // LD (HL),A
        0xC5,                    // PUSH BC
        0xD3, 0x07,              // OUT (07),A
        0xC1,                    // POP BC
        0x10, 0xF5,              // DJNZ loop
        0x76,                    // HALT
    };
    Machine quiet(program), raised(program);
    uint32_t quiet_cycles = 0, raised_cycles = 0;
    for (int i = 0; i < 200; ++i) {
        raised.cpu.raise_interrupt(1 + i % 7);
        quiet.cpu.step();
        raised.cpu.step();
        quiet_cycles += quiet.cpu.state.cycles;
        raised_cycles += raised.cpu.state.cycles;
        if (quiet.memory[quiet.cpu.state.pc] == HALT) break;
    }
    EXPECT_EQ(quiet.memory, raised.memory);
    EXPECT_EQ(quiet.host.log(), raised.host.log());
    EXPECT_EQ(quiet_cycles, raised_cycles);
    auto fields = [](const Z80State &s) {
        return std::vector<int>{s.a, s.b, s.c, s.d, s.e, s.h, s.l, s.f(), s.pc, s.sp, s.ix,
                                s.iy, s.iff, s.im, s.i, s.r, s.cycles};
    };
    EXPECT_EQ(fields(quiet.cpu.state), fields(raised.cpu.state));
    EXPECT_EQ(0xFE, raised.cpu.pending_requests());
}

/// The wide hooks see A x 256 + n for the (n) forms and BC for the (C) forms; the block
/// forms put B on the bus before their decrement (input) or after it (output). IN r,(C)
/// keeps its console path.
TEST(CpuPortAddress, WideHookGetsTheWholeBus) {
    struct Row { std::initializer_list<uint8_t> code; const char *expected; };
    const Row rows[] = {
        {{0xDB, 0x21}, "win E021"},          // IN A,(21) with A = E0
        {{0xD3, 0x31}, "wout E031 E0"},      // OUT (31),A
        {{0xED, 0x79}, "wout 1234 E0"},      // OUT (C),A with BC = 1234
        {{0xED, 0x41}, "wout 1234 12"},      // OUT (C),B
        {{0xED, 0xA2}, "win 1234"},          // INI
        {{0xED, 0xA3}, "wout 1134 00"},      // OUTI
        {{0xED, 0x78}, ""},                  // IN A,(C): C is not 1, FF without a hook
    };
    for (const Row &row : rows) {
        Board<WideHost> m(row.code);
        SCOPED_TRACE(row.expected);
        m.cpu.state.a = 0xE0;
        m.cpu.state.set_bc(0x1234);
        m.cpu.state.set_hl(0x9000);
        m.cpu.step();
        EXPECT_EQ(row.expected, m.host.log());
    }
}

TEST(CpuPortAddress, RepeatingBlockOutputCountsDownOnTheHighByte) {
    Board<WideHost> m({0xED, 0xBB});     // OTDR
    m.cpu.state.set_bc(0x0321);
    m.cpu.state.set_hl(0x9002);
    m.memory[0x9000] = 1, m.memory[0x9001] = 2, m.memory[0x9002] = 3;
    m.cpu.step();
    EXPECT_EQ("wout 0221 03; wout 0121 02; wout 0021 01", m.host.log());
}

/// A host with only the 8-bit hooks still gets the port number in the low byte.
TEST(CpuPortAddress, NarrowHookGetsTheLowByte) {
    Machine m({0xDB, 0x21, 0xED, 0x79});
    m.cpu.state.a = 0xE0;
    m.cpu.state.set_bc(0x1234);
    m.steps(2);
    EXPECT_EQ("in 21; out 34 00", m.host.log());
}

} // namespace
} // namespace z80::test
