// Dispatch: which entries of each page hold an instruction, the undefined-opcode paths of
// both builds, reset, HALT, and counts over short programs.
#include <gtest/gtest.h>

#include <bitset>
#include <sstream>
#include <string>

#include "cpu_harness.h"

namespace z80::test {
namespace {

std::bitset<256> byte_set(const char *hex_list) {
    std::bitset<256> set;
    std::istringstream in(hex_list);
    std::string item;
    while (in >> item) set.set(std::stoul(item, nullptr, 16));
    return set;
}

const std::bitset<256> ed_list = byte_set(
    "40 41 42 43 44 45 46 47 48 49 4A 4B 4D 4F 50 51 52 53 56 57 58 59 5A 5B 5E 5F 60 61 62 67 "
    "68 69 6A 6F 72 73 78 79 7A 7B A0 A1 A2 A3 A8 A9 AA AB B0 B1 B2 B3 B8 B9 BA BB");
const std::bitset<256> index_list = byte_set(
    "09 19 21 22 23 29 2A 2B 34 35 36 39 46 4E 56 5E 66 6E 70 71 72 73 74 75 77 7E 86 8E 96 9E "
    "A6 AE B6 BE CB E1 E3 E5 E9 F9");
const std::bitset<256> index_cb_list = byte_set(
    "06 0E 16 1E 26 2E 3E 46 4E 56 5E 66 6E 76 7E 86 8E 96 9E A6 AE B6 BE C6 CE D6 DE E6 EE F6 FE");
std::bitset<256> cb_list() {
    std::bitset<256> set;
    set.set().flip();
    for (int op = 0; op < 256; ++op) set[op] = op < 0x30 || op > 0x37;
    return set;
}

/// Runs prefix bytes + op (+ operands 00) in build B and tells whether it was undefined;
/// checks the undefined paths and that a defined entry always writes its count.
template <Build B> bool undefined(std::initializer_list<uint8_t> prefix, int op) {
    Machine<B> m;
    Z80State &s = m.cpu.state;
    s.pc = 0x0100;
    s.set_bc(0x0001);   // block instructions make one step
    s.sp = 0x8000;
    s.cycles = 0xBEEF;
    uint16_t at = 0x0100;
    for (uint8_t b : prefix) m.memory[at++] = b;
    m.memory[at++] = static_cast<uint8_t>(op);
    m.memory[at] = 0x5A;  // the byte after the opcode
    m.cpu.step();
    if constexpr (B == Build::graphical) {
        if (s.illegal_seen) {
            EXPECT_EQ(at + 1, s.pc) << "one further byte skipped";
            EXPECT_EQ(0xBEEF, s.cycles) << "count untouched";
            EXPECT_EQ(0, m.cpu.last_write_count);
            EXPECT_EQ("", m.host.log());
            return true;
        }
        EXPECT_NE(0xBEEF, s.cycles) << "no count written";
        return false;
    } else {
        std::string log = m.host.log();
        if (log.rfind("illegal", 0) == 0) {
            char want[40];
            std::snprintf(want, sizeof want, "illegal %04X 5A", at);
            EXPECT_EQ(want, log);
            EXPECT_EQ(0, s.pc);
            return true;
        }
        return false;
    }
}

/// The defined entries of the page that prefix selects. A further prefix (CB, DD, ED, FD on
/// the main page, CB on DD and FD) counts as defined; its own page is checked on its own.
template <Build B> std::bitset<256> defined_on(std::initializer_list<uint8_t> prefix) {
    std::bitset<256> set;
    for (int op = 0; op < 256; ++op) {
        bool leads_on = prefix.size() == 0 ? op == 0xCB || op == 0xDD || op == 0xED || op == 0xFD
                                           : prefix.size() == 1 && *prefix.begin() != 0xCB &&
                                                 *prefix.begin() != 0xED && op == 0xCB;
        set[op] = leads_on || !undefined<B>(prefix, op);
    }
    return set;
}

template <class T> struct DefinedSets : ::testing::Test {};
struct TerminalBuild { static constexpr Build build = Build::terminal; };
struct GraphicalBuild { static constexpr Build build = Build::graphical; };
using Builds = ::testing::Types<TerminalBuild, GraphicalBuild>;
TYPED_TEST_SUITE(DefinedSets, Builds);

TYPED_TEST(DefinedSets, EveryPageDefinesExactlyItsList) {
    constexpr Build b = TypeParam::build;
    EXPECT_TRUE(defined_on<b>({}).all());
    EXPECT_EQ(cb_list(), defined_on<b>({0xCB}));
    EXPECT_EQ(ed_list, defined_on<b>({0xED}));
    EXPECT_EQ(56u, ed_list.count());
    std::bitset<256> dd = defined_on<b>({0xDD}), fd = defined_on<b>({0xFD});
    EXPECT_EQ(index_list, dd);
    EXPECT_EQ(index_list, fd);
    EXPECT_EQ(40u, index_list.count());
    EXPECT_EQ(index_cb_list, defined_on<b>({0xDD, 0xCB, 0x00}));
    EXPECT_EQ(index_cb_list, defined_on<b>({0xFD, 0xCB, 0x00}));
    EXPECT_EQ(31u, index_cb_list.count());
}

TEST(Undefined, GraphicalSkipsOneByteAndRepeatsTheCount) {
    Machine<Build::graphical> m;
    m.load(0x00FD, {0x3A, 0x00, 0x40, 0xED, 0x00, 0x3E});  // LD A,(4000h); ED 00
    m.cpu.state.pc = 0x00FD;
    uint32_t total = 0;
    m.cpu.step();
    total += m.cpu.state.cycles;
    m.cpu.step();
    total += m.cpu.state.cycles;
    EXPECT_EQ(0x0103, m.cpu.state.pc);
    EXPECT_EQ(1, m.cpu.state.illegal_seen);
    EXPECT_EQ(8u, total);
}

TEST(Undefined, IndexPagesSkipPastTheirOwnBytes) {
    Machine<Build::graphical> m;
    m.load(0x0100, {0xDD, 0xCB, 0x03, 0xC7});  // the register-copy form is not modelled
    m.cpu.state.pc = 0x0100;
    m.cpu.step();
    EXPECT_EQ(0x0105, m.cpu.state.pc);
    EXPECT_EQ(0, m.memory[0x0003]);

    Machine<Build::terminal> t;
    t.load(0x0100, {0xFD, 0xCB, 0x03, 0x30, 0x77});
    t.cpu.state.pc = 0x0100;
    t.cpu.step();
    EXPECT_EQ("illegal 0104 77", t.host.log());
    EXPECT_EQ(0, t.cpu.state.pc);
}

TEST(Undefined, TerminalReportsTheAddressAfterTheOpcode) {
    Machine<Build::terminal> m;
    m.load(0x0100, {0xED, 0x00, 0x3E});
    m.cpu.state.pc = 0x0100;
    m.cpu.step();
    EXPECT_EQ("illegal 0102 3E", m.host.log());
    EXPECT_EQ(0, m.cpu.state.pc);
}

TEST(Reset, TerminalKeepsInterruptStateAndSetsTheStack) {
    Machine<Build::terminal> m;
    Z80State &s = m.cpu.state;
    s.set_f(0xFF), s.a = s.b = s.alt_l = 0x12, s.ix = s.iy = s.pc = 0x1234;
    s.iff = 1, s.im = 2, s.i = 0x34, s.r = 0x56;
    m.cpu.reset();
    EXPECT_EQ(0xFFFF, s.sp);
    EXPECT_EQ(0, s.pc + s.ix + s.iy + s.a + s.b + s.alt_l + s.f());
    EXPECT_EQ(1, s.iff);
    EXPECT_EQ(2, s.im);
    EXPECT_EQ(0x34, s.i);
    EXPECT_EQ(0x56, s.r);
}

TEST(Reset, GraphicalClearsEverything) {
    Machine<Build::graphical> m;
    Z80State &s = m.cpu.state;
    s.set_f(0xFF), s.a = s.alt_flag_c = 1, s.sp = s.pc = 0x1234;
    s.iff = 1, s.im = 2, s.i = 0x34, s.r = 0x56, s.cycles = 7, s.illegal_seen = 1;
    m.memory[0x4000] = 0x99;
    m.cpu.reset();
    EXPECT_EQ(0, s.sp + s.pc + s.a + s.alt_flag_c + s.f() + s.iff + s.im + s.i + s.r + s.cycles +
                     s.illegal_seen);
    EXPECT_EQ(0x99, m.memory[0x4000]) << "memory survives a reset";
}

/// HALT leaves PC past itself before the host takes over, and a host unwind abandons it.
TEST(Halt, HostMayUnwind) {
    Machine<Build::terminal> m;
    m.load(0x0100, {0x76});
    m.cpu.state.pc = 0x0100;
    m.host.halts_to_throw = 1;
    EXPECT_THROW(m.cpu.step(), TestHost::HaltUnwind);
    EXPECT_EQ(0x0101, m.cpu.state.pc);
    EXPECT_EQ("halt", m.host.log());
}

/// Runs code from 0000 for steps instructions and sums the counts as the graphical host does.
uint32_t count_program(std::initializer_list<uint8_t> code, int steps) {
    Machine<Build::graphical> m;
    m.load(0x0000, code);
    m.cpu.reset();
    m.cpu.state.sp = 0x8000;
    uint32_t total = 0;
    for (int i = 0; i < steps; ++i) {
        m.cpu.step();
        total += m.cpu.state.cycles;
    }
    return total;
}

TEST(Cycles, ShortPrograms) {
    EXPECT_EQ(9u, count_program({0x00, 0x01, 0x34, 0x12, 0xC5, 0xC1}, 4));  // NOP, LD BC, PUSH, POP
    EXPECT_EQ(2u + 3 + 3 + 2, count_program({0x06, 0x03, 0x10, 0xFE}, 4));  // LD B,3; DJNZ x3
    EXPECT_EQ(2u + 2 + 2 + 14, count_program({0x21, 0x00, 0x40, 0x11, 0x00, 0x50, 0x01,
                                              0x03, 0x00, 0xED, 0xB0}, 4));  // LDIR of 3
}

TEST(InterruptState, RegistersAreStorage) {
    Machine<Build::terminal> m;
    // LD A,5Ah; LD R,A; IM 2; LD A,12h; LD I,A; NOP x3; XOR A; LD A,R; LD B,A; LD A,I
    m.load(0x0000, {0x3E, 0x5A, 0xED, 0x4F, 0xED, 0x5E, 0x3E, 0x12, 0xED, 0x47, 0x00, 0x00, 0x00,
                    0xAF, 0xED, 0x5F, 0x47, 0xED, 0x57});
    for (int i = 0; i < 12; ++i) m.cpu.step();
    EXPECT_EQ(0x5A, m.cpu.state.b);
    EXPECT_EQ(0x12, m.cpu.state.a);
    EXPECT_EQ(2, m.cpu.state.im);
    EXPECT_EQ(1, m.cpu.state.flag_z) << "LD A,R and LD A,I keep the flags of XOR A";
}

} // namespace
} // namespace z80::test
