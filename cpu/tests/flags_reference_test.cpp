// The 8-bit arithmetic, increment and shift flags over every operand, against the textbook
// bitwise formulation (half carry from a ^ b ^ result, overflow from the sign bits).
#include <gtest/gtest.h>

#include "cpu_harness.h"

namespace z80::test {
namespace {

int parity_even(int v) { return __builtin_popcount(v) % 2 == 0; }

/// F as the reference sees it: S, Z, H, P/V, N, C from their parts.
int pack(int result, int h, int pv, int n, int c) {
    return (result & 0x80) | (result == 0) << 6 | (h != 0) << 4 | (pv != 0) << 2 | n << 1 | (c != 0);
}

struct Reference : ::testing::Test {
    Machine<Build::terminal> m;
    Z80State &s = m.cpu.state;

    /// Runs the code at 0100 with A = a, B = b, carry = carry_in; returns A << 8 | F.
    int run(std::initializer_list<uint8_t> code, int a, int b, int carry_in) {
        m.load(0x0100, code);
        s.pc = 0x0100;
        s.a = a, s.b = b;
        s.set_f(carry_in);
        m.cpu.step();
        return s.a << 8 | s.f();
    }
};

TEST_F(Reference, AddSubtractCompare) {
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            for (int cin = 0; cin < 2; ++cin) {
                int sum = a + b + cin, add = sum & 0xFF;
                int add_f = pack(add, (a ^ b ^ add) & 0x10, ~(a ^ b) & (a ^ add) & 0x80, 0, sum > 0xFF);
                int diff = a - b - cin, sub = diff & 0xFF;
                int sub_f = pack(sub, (a ^ b ^ sub) & 0x10, (a ^ b) & (a ^ sub) & 0x80, 1, diff < 0);
                ASSERT_EQ(add << 8 | add_f, run({0x88}, a, b, cin)) << a << " ADC " << b << "+" << cin;
                ASSERT_EQ(sub << 8 | sub_f, run({0x98}, a, b, cin)) << a << " SBC " << b << "-" << cin;
                if (cin) continue;
                ASSERT_EQ(add << 8 | add_f, run({0x80}, a, b, 1)) << a << " ADD " << b;
                ASSERT_EQ(sub << 8 | sub_f, run({0x90}, a, b, 1)) << a << " SUB " << b;
                ASSERT_EQ(a << 8 | sub_f, run({0xB8}, a, b, 0)) << a << " CP " << b;
            }
        }
    }
}

TEST_F(Reference, IncrementDecrement) {
    for (int v = 0; v < 256; ++v) {
        for (int cin = 0; cin < 2; ++cin) {
            int inc = (v + 1) & 0xFF, dec = (v - 1) & 0xFF;
            ASSERT_EQ(inc << 8 | pack(inc, (v ^ 1 ^ inc) & 0x10, v == 0x7F, 0, cin), run({0x3C}, v, 0, cin));
            ASSERT_EQ(dec << 8 | pack(dec, (v ^ 1 ^ dec) & 0x10, v == 0x80, 1, cin), run({0x3D}, v, 0, cin));
        }
    }
}

TEST_F(Reference, RotatesAndShifts) {
    for (int v = 0; v < 256; ++v) {
        for (int cin = 0; cin < 2; ++cin) {
            const int results[8][2] = {
                {(v << 1 | v >> 7) & 0xFF, v >> 7},    // RLC
                {v >> 1 | (v & 1) << 7, v & 1},        // RRC
                {(v << 1 | cin) & 0xFF, v >> 7},       // RL
                {v >> 1 | cin << 7, v & 1},            // RR
                {v << 1 & 0xFF, v >> 7},               // SLA
                {v >> 1 | (v & 0x80), v & 1},          // SRA
                {0, 0},                                // (no instruction)
                {v >> 1, v & 1},                       // SRL
            };
            for (int op = 0; op < 8; ++op) {
                if (op == 6) continue;
                int r = results[op][0];
                ASSERT_EQ(r << 8 | pack(r, 0, parity_even(r), 0, results[op][1]),
                          run({0xCB, static_cast<uint8_t>(op * 8 + 7)}, v, 0, cin))
                    << "row " << op << " of " << v << " carry " << cin;
            }
            const int accumulator[4][2] = {
                {(v << 1 | v >> 7) & 0xFF, v >> 7}, {v >> 1 | (v & 1) << 7, v & 1},
                {(v << 1 | cin) & 0xFF, v >> 7}, {v >> 1 | cin << 7, v & 1}};
            for (int op = 0; op < 4; ++op) {  // RLCA, RRCA, RLA, RRA: only H, N and C change
                int r = accumulator[op][0];
                ASSERT_EQ(r << 8 | accumulator[op][1], run({static_cast<uint8_t>(op * 8 + 7)}, v, 0, cin));
            }
        }
    }
}

} // namespace
} // namespace z80::test
