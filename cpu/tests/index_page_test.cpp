// DD, FD and DDCB/FDCB pages; every DD case runs again as its FD twin with IY.
#include <gtest/gtest.h>

#include "cpu_harness.h"

namespace z80::test {
namespace {

TEST(IndexPages, SixteenBit) {
    run_index_cases({
        {"DD 09", "ix=1000 bc=0234", "ix=1234 cyc=4"},                   // ADD IX,BC
        {"DD 19", "ix=FFFF de=0001", "ix=0000 C=1 cyc=4"},               // ADD IX,DE: Z kept
        {"DD 29", "ix=8000 hl=1111", "ix=0000 C=1 cyc=4"},               // ADD IX,IX
        {"DD 39", "ix=0001 sp=0002 C=1 N=1", "ix=0003 C=0 N=0 cyc=4"},   // ADD IX,SP
        {"DD 21 34 12", "", "ix=1234 cyc=4"},                            // LD IX,nn
        {"DD 22 00 40", "ix=1234", "@4000=34,12 cyc=6 w=4000+2"},        // LD (nn),IX
        {"DD 2A 00 40", "@4000=34,12", "ix=1234 cyc=6"},                 // LD IX,(nn)
        {"DD 23", "ix=FFFF", "ix=0000 cyc=2"},                           // INC IX
        {"DD 2B", "ix=0000", "ix=FFFF cyc=2"},                           // DEC IX
        {"DD E1", "sp=4000 @4000=34,12", "ix=1234 sp=4002 cyc=4"},       // POP IX
        {"DD E5", "ix=1234 sp=4000", "sp=3FFE @3FFE=34,12 cyc=4 w=3FFE+2"},  // PUSH IX
        {"DD E3", "ix=1234 sp=4000 @4000=78,56", "ix=5678 @4000=34,12 cyc=6 w=4000+2"},  // EX (SP),IX
        {"DD E9", "ix=1234", "pc=1234 cyc=2"},                           // JP (IX)
        {"DD F9", "ix=1234", "sp=1234 cyc=2"},                           // LD SP,IX
    });
}

TEST(IndexPages, IndexedOperand) {
    run_index_cases({
        {"DD 34 00", "ix=4000 @4000=7F", "@4000=80 S=1 H=1 P=1 cyc=6 w=4000+1"},  // INC (IX+0)
        {"DD 35 FF", "ix=4001 @4000=01", "@4000=00 Z=1 N=1 cyc=6"},      // DEC (IX-1)
        {"DD 36 05 2A", "ix=4000", "@4005=2A cyc=5 w=4005+1"},           // LD (IX+5),n
        {"DD 7E FF", "ix=0000 @FFFF=99", "a=99 cyc=5"},                  // LD A,(IX-1) wraps
        {"DD 77 7F", "ix=FFFF a=5A", "@007E=5A cyc=5"},                  // LD (IX+7F),A wraps
        {"DD 66 02", "ix=4000 @4002=77", "h=77 cyc=5"},                  // LD H,(IX+2): the real H
        {"DD 75 80", "ix=4080 l=33", "@4000=33 cyc=5"},                  // LD (IX-80),L
        {"DD 86 01", "ix=4000 a=7F @4001=01", "a=80 S=1 H=1 P=1 cyc=5"}, // ADD A,(IX+1)
        {"DD 8E 00", "ix=4000 a=0F @4000=00 C=1", "a=10 H=1 C=0 cyc=5"}, // ADC
        {"DD 96 00", "ix=4000 a=80 @4000=01", "a=7F H=1 P=1 N=1 cyc=5"}, // SUB
        {"DD 9E 00", "ix=4000 a=00 @4000=00 C=1", "a=FF S=1 H=1 C=1 N=1 cyc=5"},  // SBC
        {"DD A6 00", "ix=4000 a=0F @4000=03", "a=03 H=1 P=1 cyc=5"},     // AND
        {"DD AE 00", "ix=4000 a=FF @4000=FF", "a=00 Z=1 P=1 cyc=5"},     // XOR
        {"DD B6 00", "ix=4000 a=01 @4000=02", "a=03 P=1 cyc=5"},         // OR
        {"DD BE 00", "ix=4000 a=42 @4000=42", "Z=1 N=1 cyc=5"},          // CP
    });
}

TEST(IndexPages, IndexedBitPage) {
    run_index_cases({
        {"DD CB 03 C6", "ix=4000", "@4003=01 cyc=6 w=4003+1"},           // SET 0,(IX+3)
        {"DD CB 80 C6", "ix=4080", "@4000=01 cyc=6"},                    // negative displacement
        {"DD CB 00 06", "ix=4000 @4000=81", "@4000=03 C=1 P=1 cyc=6"},   // RLC (IX+d)
        {"DD CB 00 0E", "ix=4000 @4000=01", "@4000=80 S=1 C=1 cyc=6"},   // RRC
        {"DD CB 00 16", "ix=4000 @4000=80 C=1", "@4000=01 C=1 cyc=6"},   // RL
        {"DD CB 00 1E", "ix=4000 @4000=01", "@4000=00 Z=1 C=1 P=1 cyc=6"},  // RR
        {"DD CB 00 26", "ix=4000 @4000=C0", "@4000=80 S=1 C=1 cyc=6"},   // SLA
        {"DD CB FF 2E", "ix=4001 @4000=80", "@4000=C0 S=1 P=1 cyc=6"},   // SRA
        {"DD CB 00 3E", "ix=4000 @4000=01", "@4000=00 C=1 Z=1 P=1 cyc=6"},  // SRL
        {"DD CB 00 7E", "ix=4000 @4000=80 Z=1 C=1", "Z=0 H=1 cyc=5"},    // BIT 7,(IX+d)
        {"DD CB 00 46", "ix=4000 @4000=FE N=1 S=1", "Z=1 H=1 N=0 cyc=5"},  // BIT 0: S kept
        {"DD CB 00 BE", "ix=4000 @4000=FF F=FF", "@4000=7F cyc=6"},      // RES 7: no flags
        {"DD CB 00 FE", "ix=4000", "@4000=80 cyc=6"},                    // SET 7
    });
}

} // namespace
} // namespace z80::test
