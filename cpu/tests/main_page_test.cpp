// Unprefixed instructions: results, all six flags and the graphical cycle counts.
#include <gtest/gtest.h>

#include "cpu_harness.h"

namespace z80::test {
namespace {

TEST(MainPage, EightBitLoads) {
    run_cases({
        {"78", "b=12", "a=12 cyc=1"},                                    // LD A,B
        {"46", "hl=4000 @4000=99", "b=99 cyc=2"},                        // LD B,(HL)
        {"77", "a=5A hl=4000", "@4000=5A cyc=2 w=4000+1"},               // LD (HL),A
        {"74", "hl=4000", "@4000=40 cyc=2"},                             // LD (HL),H
        {"3E 99", "", "a=99 cyc=2"},                                     // LD A,n
        {"36 77", "hl=4000", "@4000=77 cyc=3 w=4000+1"},                 // LD (HL),n
        {"0A", "bc=4000 @4000=11", "a=11 cyc=2"},                        // LD A,(BC)
        {"1A", "de=4000 @4000=22", "a=22 cyc=2"},                        // LD A,(DE)
        {"02", "a=33 bc=4000", "@4000=33 cyc=2 w=4000+1"},               // LD (BC),A
        {"12", "a=44 de=4000", "@4000=44 cyc=2"},                        // LD (DE),A
        {"3A 34 12", "@1234=56", "a=56 cyc=4"},                          // LD A,(nn)
        {"32 34 12", "a=56", "@1234=56 cyc=4 w=1234+1"},                 // LD (nn),A
    });
}

TEST(MainPage, SixteenBitLoadsAndStack) {
    run_cases({
        {"01 34 12", "", "bc=1234 cyc=2"},                               // LD BC,nn
        {"11 34 12", "", "de=1234 cyc=2"},                               // LD DE,nn
        {"21 34 12", "", "hl=1234 cyc=2"},                               // LD HL,nn
        {"31 00 F0", "", "sp=F000 cyc=2"},                               // LD SP,nn
        {"2A 00 40", "@4000=34,12", "hl=1234 cyc=5"},                    // LD HL,(nn)
        {"2A FF FF", "@FFFF=34 @0000=12", "hl=1234 cyc=5"},              // the word wraps
        {"22 FF FF", "hl=1234", "@FFFF=34 @0000=12 cyc=5 w=FFFF+2"},     // LD (nn),HL
        {"F9", "hl=1234", "sp=1234 cyc=1"},                              // LD SP,HL
        {"C5", "bc=1234 sp=0000", "sp=FFFE @FFFE=34,12 cyc=3 w=FFFE+2"}, // PUSH BC
        {"D5", "de=1234 sp=4000", "sp=3FFE @3FFE=34,12 cyc=3"},          // PUSH DE
        {"E5", "hl=1234 sp=4000", "sp=3FFE @3FFE=34,12 cyc=3"},          // PUSH HL
        {"F5", "a=12 F=FF sp=4000", "sp=3FFE @3FFE=D7,12 cyc=3"},        // PUSH AF: bits 5, 3 are 0
        {"C1", "sp=FFFF @FFFF=34 @0000=12", "bc=1234 sp=0001 cyc=3"},    // POP BC across FFFF
        {"D1", "sp=4000 @4000=34,12", "de=1234 sp=4002 cyc=3"},          // POP DE
        {"E1", "sp=4000 @4000=34,12", "hl=1234 sp=4002 cyc=3"},          // POP HL
        {"F1", "sp=4000 @4000=FF,12", "a=12 F=D7 sp=4002 cyc=3"},        // POP AF
        {"F1", "sp=4000 @4000=28,00 F=FF", "a=00 F=00 sp=4002 cyc=3"},   // POP AF drops bits 5, 3
    });
}

TEST(MainPage, Exchanges) {
    run_cases({
        {"08", "a=12 F=C1 a'=34 F'=14", "a=34 F=14 a'=12 F'=C1 cyc=1"},  // EX AF,AF'
        {"D9", "bc=1122 de=3344 hl=5566 b'=AA c'=BB d'=CC e'=DD h'=EE l'=FF",
         "bc=AABB de=CCDD hl=EEFF b'=11 c'=22 d'=33 e'=44 h'=55 l'=66 cyc=1"},  // EXX
        {"EB", "de=1234 hl=5678", "de=5678 hl=1234 cyc=1"},              // EX DE,HL
        {"E3", "hl=1234 sp=4000 @4000=78,56", "hl=5678 @4000=34,12 cyc=5 w=4000+2"},  // EX (SP),HL
    });
}

TEST(MainPage, ArithmeticAndLogic) {
    run_cases({
        {"C6 01", "a=7F", "a=80 S=1 H=1 P=1 cyc=2"},                     // ADD A,n: overflow
        {"87", "a=80", "a=00 Z=1 C=1 P=1 cyc=1"},                        // ADD A,A
        {"80", "a=01 b=02 N=1", "a=03 N=0 cyc=1"},                       // ADD A,B clears N
        {"86", "a=0F hl=4000 @4000=01", "a=10 H=1 cyc=2"},               // ADD A,(HL)
        {"88", "a=0F b=00 C=1", "a=10 H=1 C=0 cyc=1"},                   // ADC: H counts the carry
        {"8E", "a=FF hl=4000 @4000=00 C=1", "a=00 Z=1 H=1 C=1 cyc=2"},   // ADC A,(HL)
        {"CE 7F", "a=00 C=1", "a=80 S=1 H=1 P=1 C=0 cyc=2"},                 // ADC A,n: overflow by the carry
        {"D6 01", "a=80", "a=7F P=1 H=1 N=1 cyc=2"},                     // SUB n: overflow
        {"97", "a=5A C=1 H=1 P=1 S=1", "a=00 Z=1 C=0 H=0 P=0 S=0 N=1 cyc=1"},  // SUB A
        {"96", "a=10 hl=4000 @4000=20", "a=F0 S=1 C=1 N=1 cyc=2"},       // SUB (HL): borrow
        {"9F", "a=5A C=1", "a=FF S=1 H=1 C=1 N=1 cyc=1"},                // SBC A,A with carry
        {"9F", "a=5A", "a=00 Z=1 N=1 cyc=1"},                            // SBC A,A without
        {"DE 01", "a=00 C=1", "a=FE S=1 H=1 C=1 N=1 cyc=2"},             // SBC A,n
        {"9E", "a=80 hl=4000 @4000=00 C=1", "a=7F H=1 P=1 C=0 N=1 cyc=2"},  // SBC A,(HL): overflow
        {"E6 0F", "a=03 C=1 N=1", "a=03 P=1 H=1 C=0 N=0 cyc=2"},         // AND n: even parity
        {"E6 0F", "a=07 P=1", "a=07 P=0 H=1 cyc=2"},                     // odd parity
        {"A6", "a=F0 hl=4000 @4000=0F", "a=00 Z=1 P=1 H=1 cyc=2"},       // AND (HL)
        {"AF", "a=5A C=1 H=1", "a=00 Z=1 P=1 C=0 H=0 cyc=1"},            // XOR A
        {"EE 80", "a=00", "a=80 S=1 cyc=2"},                             // XOR n
        {"B0", "a=80 b=01 H=1", "a=81 S=1 P=1 H=0 cyc=1"},               // OR B
        {"F6 00", "a=00 C=1", "a=00 Z=1 P=1 C=0 cyc=2"},                 // OR n
        {"BE", "a=42 hl=4000 @4000=42", "Z=1 N=1 cyc=2"},                // CP (HL): equal, A kept
        {"FE 43", "a=42", "S=1 H=1 C=1 N=1 cyc=2"},                      // CP n: less
        {"B8", "a=80 b=01", "H=1 P=1 N=1 cyc=1"},                        // CP B: overflow
    });
}

TEST(MainPage, IncrementAndDecrement) {
    run_cases({
        {"3C", "a=FF C=1", "a=00 Z=1 H=1 cyc=1"},                        // INC A: C kept
        {"04", "b=7F", "b=80 S=1 H=1 P=1 cyc=1"},                        // INC B: overflow
        {"0C", "c=10 N=1", "c=11 N=0 cyc=1"},                            // INC C
        {"05", "b=80", "b=7F H=1 P=1 N=1 cyc=1"},                        // DEC B: overflow
        {"0D", "c=01 C=1", "c=00 Z=1 N=1 cyc=1"},                        // DEC C
        {"2D", "l=00", "l=FF S=1 H=1 N=1 cyc=1"},                        // DEC L
        {"34", "hl=4000 @4000=0F", "@4000=10 H=1 cyc=3 w=4000+1"},       // INC (HL)
        {"35", "hl=FFFF @FFFF=00", "@FFFF=FF S=1 H=1 N=1 cyc=3"},        // DEC (HL)
        {"03", "bc=FFFF", "bc=0000 cyc=1"},                              // INC BC: no flags
        {"13", "de=00FF", "de=0100 cyc=1"},                              // INC DE
        {"23", "hl=1234", "hl=1235 cyc=1"},                              // INC HL
        {"33", "sp=FFFF", "sp=0000 cyc=1"},                              // INC SP
        {"0B", "bc=0000", "bc=FFFF cyc=1"},                              // DEC BC
        {"1B", "de=0100", "de=00FF cyc=1"},                              // DEC DE
        {"2B", "hl=0001 Z=0", "hl=0000 cyc=1"},                          // DEC HL
        {"3B", "sp=0000", "sp=FFFF cyc=1"},                              // DEC SP
    });
}

TEST(MainPage, AccumulatorAndFlagOperations) {
    run_cases({
        {"07", "a=81 S=1 Z=1 P=1 H=1 N=1", "a=03 C=1 H=0 N=0 cyc=1"},    // RLCA keeps S, Z, P/V
        {"0F", "a=01", "a=80 C=1 cyc=1"},                                // RRCA
        {"17", "a=80", "a=00 C=1 cyc=1"},                                // RLA: Z stays
        {"17", "a=01 C=1", "a=03 C=0 cyc=1"},
        {"1F", "a=01 C=1 H=1", "a=80 C=1 H=0 cyc=1"},                    // RRA
        {"27", "a=9A", "a=00 C=1 Z=1 H=1 P=1 cyc=1"},                    // DAA after an addition
        {"27", "a=3C", "a=42 H=1 P=1 cyc=1"},
        {"27", "a=20 C=1", "a=80 S=1 cyc=1"},                            // C is never cleared
        {"27", "a=00 N=1 H=1", "a=FA C=1 S=1 P=1 cyc=1"},                // after a subtraction
        {"27", "a=0F N=1 H=0", "a=09 P=1 cyc=1"},                        // H = low nibble < 6
        {"2F", "a=5A", "a=A5 cyc=1"},                                    // CPL: no flags
        {"37", "H=1 N=1", "C=1 H=0 N=0 cyc=1"},                          // SCF
        {"3F", "C=1 H=1 N=1", "C=0 N=0 cyc=1", Only::graphical},         // CCF clears N here
        {"3F", "C=0 H=1 N=1", "C=1", Only::terminal},                    // and keeps it here
        {"00", "", "cyc=1"},                                             // NOP
    });
}

TEST(MainPage, SixteenBitAdd) {
    run_cases({
        {"19", "hl=FFFF de=0001", "hl=0000 C=1 cyc=3"},                  // ADD HL,DE: Z, H kept
        {"29", "hl=4000 H=1 N=1", "hl=8000 N=0 cyc=3"},                  // ADD HL,HL
        {"39", "hl=1000 sp=F000", "hl=0000 C=1 cyc=3"},                  // ADD HL,SP
        {"09", "hl=1234 bc=1111 C=1 S=1 Z=1 P=1", "hl=2345 C=0 cyc=3"},  // ADD HL,BC
    });
}

TEST(MainPage, Jumps) {
    run_cases({
        {"C3 34 12", "", "pc=1234 cyc=3"},                               // JP nn
        {"C3 34 12", "pc=FFFE", "pc=1234 cyc=3"},                        // operand across FFFF
        {"C2 00 20", "Z=0", "pc=2000 cyc=2"}, {"C2 00 20", "Z=1", "cyc=2"},  // JP NZ
        {"CA 00 20", "Z=1", "pc=2000 cyc=2"}, {"CA 00 20", "Z=0", "cyc=2"},  // JP Z
        {"D2 00 20", "C=0", "pc=2000 cyc=2"}, {"D2 00 20", "C=1", "cyc=2"},  // JP NC
        {"DA 00 20", "C=1", "pc=2000 cyc=2"}, {"DA 00 20", "C=0", "cyc=2"},  // JP C
        {"E2 00 20", "P=0", "pc=2000 cyc=2"}, {"E2 00 20", "P=1", "cyc=2"},  // JP PO
        {"EA 00 20", "P=1", "pc=2000 cyc=2"}, {"EA 00 20", "P=0", "cyc=2"},  // JP PE
        {"F2 00 20", "S=0", "pc=2000 cyc=2"}, {"F2 00 20", "S=1", "cyc=2"},  // JP P
        {"FA 00 20", "S=1", "pc=2000 cyc=2"}, {"FA 00 20", "S=0", "cyc=2"},  // JP M
        {"E9", "hl=1234", "pc=1234 cyc=1"},                              // JP (HL)
        {"18 FE", "", "pc=0100 cyc=2"},                                  // JR d
        {"18 80", "", "pc=0082 cyc=2"},
        {"18 10", "pc=FFF0", "pc=0002 cyc=2"},                           // wraps
        {"20 10", "Z=0", "pc=0112 cyc=3"}, {"20 10", "Z=1", "cyc=2"},    // JR NZ
        {"28 10", "Z=1", "pc=0112 cyc=3"}, {"28 10", "Z=0", "cyc=2"},    // JR Z
        {"30 10", "C=0", "pc=0112 cyc=2"}, {"30 10", "C=1", "cyc=2"},    // JR NC
        {"38 F0", "C=1", "pc=00F2 cyc=2"}, {"38 F0", "C=0", "cyc=2"},    // JR C
        {"10 FE", "b=02", "b=01 pc=0100 cyc=3"},                         // DJNZ
        {"10 FE", "b=01", "b=00 cyc=2"},
        {"10 FE", "b=00", "b=FF pc=0100 cyc=3"},                         // 0 means 256
    });
}

TEST(MainPage, CallsAndReturns) {
    run_cases({
        {"CD 34 12", "sp=4000", "pc=1234 sp=3FFE @3FFE=03,01 cyc=5 w=3FFE+2"},  // CALL nn
        {"C4 34 12", "Z=0 sp=4000", "pc=1234 sp=3FFE @3FFE=03,01 cyc=5"},      // CALL NZ
        {"C4 34 12", "Z=1 sp=4000", "cyc=3"},
        {"EC 34 12", "P=1 sp=4000", "pc=1234 sp=3FFE @3FFE=03,01 cyc=5"},      // CALL PE
        {"FC 34 12", "S=0 sp=4000", "cyc=3"},                                  // CALL M
        {"C9", "sp=4000 @4000=34,12", "pc=1234 sp=4002 cyc=3"},                // RET
        {"C0", "Z=0 sp=4000 @4000=34,12", "pc=1234 sp=4002 cyc=3"},            // RET NZ
        {"C0", "Z=1 sp=4000 @4000=34,12", "cyc=1"},
        {"E0", "P=0 sp=4000 @4000=34,12", "pc=1234 sp=4002 cyc=3"},            // RET PO
        {"D8", "C=0 sp=4000 @4000=34,12", "cyc=1"},                            // RET C
        {"EF", "sp=4000", "pc=0028 sp=3FFE @3FFE=01,01 cyc=3"},                // RST 28h
        {"C7", "sp=4000", "pc=0000 sp=3FFE @3FFE=01,01 cyc=3"},                // RST 0
        {"FF", "sp=4000", "pc=0038 sp=3FFE @3FFE=01,01 cyc=3"},                // RST 38h
    });
}

TEST(MainPage, InputOutputAndInterruptState) {
    run_cases({
        // IN A,(n): flags from the byte in the graphical build only
        {"DB 05", "a=12 in=00 S=1", "a=00 Z=1 P=1 S=0 cyc=3", Only::graphical, "in 05"},
        {"DB 05", "in=01 Z=1 P=1 N=1", "a=01 Z=0 P=0 N=0 cyc=3", Only::graphical, "in 05"},
        {"DB 05", "in=00 S=1 N=1", "a=00", Only::terminal, "in 05"},
        {"D3 07", "a=41", "cyc=3", Only::both, "out 07 41"},              // OUT (n),A
        {"F3", "iff=1", "iff=0", Only::terminal},                         // DI
        {"F3", "iff=1", "iff=0 cyc=1", Only::graphical, "int 0"},
        {"FB", "", "iff=1", Only::terminal},                              // EI
        {"FB", "", "iff=1 cyc=1", Only::graphical, "int 1"},
        {"76", "", "cyc=1", Only::both, "halt"},                          // HALT: PC past it
    });
}

} // namespace
} // namespace z80::test
