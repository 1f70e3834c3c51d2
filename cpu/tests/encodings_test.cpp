// Every register field of every opcode form reaches the register it encodes.
#include <gtest/gtest.h>

#include "cpu_harness.h"

namespace z80::test {
namespace {

/// A graphical machine with distinct register values; HL = 4000, IX = IY = 5000.
struct Encodings : ::testing::Test {
    // Memory is not cleared between runs in one test, so bytes other than 4000 and 5003 keep
    // earlier writes.
    Machine<Build::graphical> m;
    Z80State &s = m.cpu.state;

    // Also called by hand at the start of each loop pass to restore the registers; H=40 and L=00
    // make HL point at 4000, and IX+3 reaches the 55 at 5003.
    void SetUp() override {
        s.b = 0x11, s.c = 0x22, s.d = 0x33, s.e = 0x44, s.h = 0x40, s.l = 0x00, s.a = 0x77;
        s.ix = s.iy = 0x5000;
        m.memory[0x4000] = 0x66;
        m.memory[0x5003] = 0x55;
    }

    /// Operand r of the 8-bit encoding (6: the byte at 4000).
    uint8_t operand(int r) {
        // Indexed by the 3-bit register field: B C D E H L (HL) A; slot 6 stays null because r ==
        // 6 reads memory instead.
        int *regs[8] = {&s.b, &s.c, &s.d, &s.e, &s.h, &s.l, nullptr, &s.a};
        return static_cast<uint8_t>(r == 6 ? m.memory[0x4000] : *regs[r]);
    }

    // Resets PC on every call, so successive runs each execute the freshly loaded bytes at 0100.
    void run(std::initializer_list<uint8_t> code) {
        s.pc = 0x0100;
        m.load(0x0100, code);
        m.cpu.step();
    }
};

TEST_F(Encodings, LoadRegisterFromRegister) {
    // Destination is bits 5-3 and source bits 2-0, e.g. 0x78 copies B (11) into A; the source
    // value is captured before the step.
    for (int op = 0x40; op < 0x80; ++op) {
        if (op == 0x76) continue;  // HALT
        SetUp();
        uint8_t value = operand(op & 7);
        run({static_cast<uint8_t>(op)});
        EXPECT_EQ(value, operand(op >> 3 & 7)) << std::hex << "opcode " << op;
    }
}

TEST_F(Encodings, LoadImmediateIncrementDecrement) {
    for (int r = 0; r < 8; ++r) {
        if (r == 4) continue;  // H moves HL away from 4000
        SetUp();
        // With 0x9C loaded, INC gives 9D and two DECs give 9B.
        run({static_cast<uint8_t>(0x06 + 8 * r), 0x9C});  // LD r,n
        EXPECT_EQ(0x9C, operand(r)) << "LD r,n r=" << r;
        run({static_cast<uint8_t>(0x04 + 8 * r)});        // INC r
        EXPECT_EQ(0x9D, operand(r)) << "INC r r=" << r;
        run({static_cast<uint8_t>(0x05 + 8 * r)});        // DEC r
        run({static_cast<uint8_t>(0x05 + 8 * r)});
        EXPECT_EQ(0x9B, operand(r)) << "DEC r r=" << r;
    }
}

TEST_F(Encodings, ArithmeticOperand) {
    for (int r = 0; r < 8; ++r) {
        SetUp();
        uint8_t value = operand(r);
        s.a = 0xFF;
        // For r=7 the operand is A itself, which was just set to FF, so the expected result is FF
        // rather than the earlier 77.
        if (r == 7) value = 0xFF;
        run({static_cast<uint8_t>(0xA0 + r)});  // AND r
        EXPECT_EQ(value, s.a) << "AND r r=" << r;
    }
}

TEST_F(Encodings, BitPage) {
    for (int r = 0; r < 8; ++r) {
        if (r == 4) continue;
        for (int b = 0; b < 8; ++b) {
            SetUp();
            uint8_t value = operand(r);
            // The order matters: BIT after SET must give Z=0 and BIT after RES must give Z=1. For
            // b=3, r=0, B goes 11, 19, 11.
            run({0xCB, static_cast<uint8_t>(0xC0 + 8 * b + r)});  // SET b,r
            EXPECT_EQ(value | 1 << b, operand(r)) << "SET " << b << "," << r;
            run({0xCB, static_cast<uint8_t>(0x40 + 8 * b + r)});  // BIT b,r
            EXPECT_EQ(0, s.flag_z);
            run({0xCB, static_cast<uint8_t>(0x80 + 8 * b + r)});  // RES b,r
            EXPECT_EQ(value & ~(1 << b), operand(r)) << "RES " << b << "," << r;
            run({0xCB, static_cast<uint8_t>(0x40 + 8 * b + r)});
            EXPECT_EQ(1, s.flag_z);
        }
        SetUp();
        uint8_t value = operand(r);
        // For r=6 the byte at 4000 goes from 66 to 33.
        run({0xCB, static_cast<uint8_t>(0x38 + r)});  // SRL r
        EXPECT_EQ(value >> 1, operand(r)) << "SRL r=" << r;
    }
}

TEST_F(Encodings, IndexedRegisterLoads) {
    for (uint8_t prefix : {0xDD, 0xFD}) {
        for (int r = 0; r < 8; ++r) {
            // Opcodes 0x46 + 8*6 and 0x70 + 6 are both 0x76, the HALT slot.
            if (r == 6) continue;
            SetUp();
            run({prefix, static_cast<uint8_t>(0x46 + 8 * r), 0x03});  // LD r,(IX+3)
            EXPECT_EQ(0x55, operand(r)) << "LD r,(IX+d) r=" << r;
            SetUp();
            uint8_t value = operand(r);
            // The displacement FF is signed, so it addresses IX-1 = 4FFF.
            run({prefix, static_cast<uint8_t>(0x70 + r), 0xFF});     // LD (IX-1),r
            EXPECT_EQ(value, m.memory[0x4FFF]) << "LD (IX+d),r r=" << r;
        }
        for (int b = 0; b < 8; ++b) {
            SetUp();
            // In the indexed bit form the displacement comes before the final opcode; RES runs on
            // the byte SET left, so for b=1 the byte goes 55, 57, 55.
            run({prefix, 0xCB, 0x03, static_cast<uint8_t>(0xC6 + 8 * b)});  // SET b,(IX+3)
            EXPECT_EQ(0x55 | 1 << b, m.memory[0x5003]);
            run({prefix, 0xCB, 0x03, static_cast<uint8_t>(0x86 + 8 * b)});  // RES b,(IX+3)
            EXPECT_EQ(0x55 & ~(1 << b), m.memory[0x5003]);
        }
    }
}

} // namespace
} // namespace z80::test
