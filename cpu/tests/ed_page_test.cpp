// ED page: I/O through C, 16-bit carry arithmetic, NEG, IM, I/R, RRD/RLD and the block instructions.
#include <gtest/gtest.h>

#include "cpu_harness.h"

namespace z80::test {
namespace {

TEST(EdPage, InputOutputThroughC) {
    run_cases({
        // IN r,(C): the terminal build asks the port
        {"ED 78", "c=05 in=80 Z=1 H=1 C=1 N=1", "a=80 S=1 Z=0 N=0", Only::terminal, "in 05"},
        {"ED 40", "c=07 in=00", "b=00 Z=1 P=1", Only::terminal, "in 07"},
        // the graphical build reads the console at port 1 and FF elsewhere, never the port hook
        {"ED 78", "c=05 in=00", "a=FF S=1 P=1 cyc=3", Only::graphical},
        {"ED 40", "c=01 con=41", "b=41 P=1 cyc=3", Only::graphical, "show; cin"},
        {"ED 50", "c=01", "d=FF S=1 P=1 cyc=3", Only::graphical, "show; cin"},  // empty queue
        {"ED 79", "a=41 c=01", "cyc=3", Only::both, "out 01 41"},         // OUT (C),A
        {"ED 69", "c=05 l=99", "cyc=3", Only::both, "out 05 99"},         // OUT (C),L
    });
}

TEST(EdPage, SixteenBitCarryArithmetic) {
    run_cases({
        {"ED 52", "hl=1234 de=1234", "hl=0000 Z=1 N=1 cyc=4"},             // SBC HL,DE: equal
        {"ED 42", "hl=0000 bc=0001", "hl=FFFF S=1 H=1 C=1 N=1 cyc=4"},     // SBC HL,BC: borrow
        {"ED 72", "hl=8000 sp=0000 C=1", "hl=7FFF P=1 H=1 C=0 N=1 cyc=4"},     // SBC HL,SP: overflow
        {"ED 62", "hl=5555 C=1", "hl=FFFF S=1 H=1 C=1 N=1 cyc=4"},         // SBC HL,HL
        {"ED 52", "hl=1000 de=0001 Z=1 S=1 P=1", "hl=0FFF Z=0 S=0 P=0 H=1 N=1 cyc=4"},
        {"ED 6A", "hl=8000 C=1 N=1", "hl=0001 C=1 P=1 N=0 cyc=4"},         // ADC HL,HL
        {"ED 5A", "hl=1234 de=0101", "hl=1335 cyc=4"},                     // ADC HL,DE
        {"ED 4A", "hl=FFFF bc=0001", "hl=0000 Z=1 H=1 C=1 cyc=4"},         // ADC HL,BC: zero
        {"ED 7A", "hl=7FFF sp=0000 C=1", "hl=8000 S=1 H=1 P=1 C=0 cyc=4"},     // ADC HL,SP: overflow
    });
}

TEST(EdPage, SingleInstructions) {
    run_cases({
        {"ED 44", "a=80", "a=80 S=1 P=1 C=1 N=1 cyc=2"},                   // NEG
        {"ED 44", "a=00 C=1 H=1", "a=00 Z=1 C=0 H=0 N=1 cyc=2"},
        {"ED 44", "a=01", "a=FF S=1 H=1 C=1 N=1 cyc=2"},
        {"ED 45", "sp=4000 @4000=34,12 iff=1", "pc=1234 sp=4002 cyc=4"},   // RETN: IFF kept
        {"ED 4D", "sp=4000 @4000=34,12", "pc=1234 sp=4002 cyc=4"},         // RETI
        {"ED 46", "im=2", "im=0 cyc=2"},                                   // IM 0
        {"ED 56", "", "im=1 cyc=2"},                                       // IM 1
        {"ED 5E", "", "im=2 cyc=2"},                                       // IM 2
        {"ED 47", "a=12", "i=12 cyc=2"},                                   // LD I,A
        {"ED 4F", "a=5A", "r=5A cyc=2"},                                   // LD R,A
        {"ED 57", "i=12 F=FF", "a=12 cyc=2"},                              // LD A,I: no flags
        {"ED 5F", "r=00 a=77 S=1", "a=00 cyc=2"},                          // LD A,R: no flags
        {"ED 43 00 40", "bc=1234", "@4000=34,12 cyc=6 w=4000+2"},          // LD (nn),BC
        {"ED 53 FF FF", "de=1234", "@FFFF=34 @0000=12 cyc=6"},             // LD (nn),DE
        {"ED 73 00 40", "sp=1234", "@4000=34,12 cyc=6"},                   // LD (nn),SP
        {"ED 4B 00 40", "@4000=34,12", "bc=1234 cyc=6"},                   // LD BC,(nn)
        {"ED 5B 00 40", "@4000=34,12", "de=1234 cyc=6"},                   // LD DE,(nn)
        {"ED 7B 00 40", "@4000=34,12", "sp=1234 cyc=6"},                   // LD SP,(nn)
        {"ED 67", "a=12 hl=4000 @4000=34 C=1 H=1 N=1", "a=14 @4000=23 H=0 N=0 P=1 cyc=5 w=4000+1"},  // RRD
        {"ED 6F", "a=12 hl=4000 @4000=34", "a=13 @4000=42 cyc=5"},         // RLD
        {"ED 6F", "a=80 hl=4000 @4000=0F", "a=80 @4000=F0 S=1 cyc=5"},
    });
}

TEST(EdPage, BlockTransferAndCompare) {
    run_cases({
        // LDI, LDD
        {"ED A0", "hl=4000 de=5000 bc=0002 @4000=11 H=1 N=1", "hl=4001 de=5001 bc=0001 @5000=11 P=1 H=0 N=0 cyc=4 w=5000+1"},
        {"ED A0", "hl=4000 de=5000 bc=0001 P=1", "hl=4001 de=5001 bc=0000 P=0 cyc=4"},
        {"ED A8", "hl=4000 de=5000 bc=0005 @4000=22", "hl=3FFF de=4FFF bc=0004 @5000=22 P=1 cyc=4 w=5000+1"},
        // LDIR, LDDR: 5 per step less 1, the whole destination recorded
        {"ED B0", "hl=4000 de=5000 bc=0003 @4000=01,02,03 P=1 H=1", "hl=4003 de=5003 bc=0000 @5000=01,02,03 P=0 H=0 cyc=14 w=5000+3"},
        {"ED B0", "hl=4000 de=4001 bc=0004 @4000=AA", "hl=4004 de=4005 bc=0000 @4001=AA,AA,AA,AA cyc=19 w=4001+4"},
        {"ED B0", "hl=4000 de=FFFF bc=0002 @4000=01,02", "hl=4002 de=0001 bc=0000 @FFFF=01 @0000=02 cyc=9 w=FFFF+2"},
        {"ED B8", "hl=4002 de=5002 bc=0003 @4000=01,02,03", "hl=3FFF de=4FFF bc=0000 @5000=01,02,03 cyc=14 w=5000+3"},
        // overlaps: a copy towards the source moves the block, one away from it repeats bytes
        {"ED B0", "hl=4001 de=4000 bc=0003 @4001=01,02,03", "hl=4004 de=4003 bc=0000 @4000=01,02,03 cyc=14 w=4000+3"},
        {"ED B8", "hl=4002 de=4003 bc=0003 @4000=01,02,03", "hl=3FFF de=4000 bc=0000 @4001=01,02,03 cyc=14 w=4001+3"},
        {"ED B8", "hl=4003 de=4002 bc=0003 @4003=AA", "hl=4000 de=3FFF bc=0000 @4000=AA,AA,AA cyc=14 w=4000+3"},
        {"ED B8", "hl=0001 de=5001 bc=0003 @FFFF=01 @0000=02,03", "hl=FFFE de=4FFE bc=0000 @4FFF=01,02,03 cyc=14 w=4FFF+3"},
        // BC = 0 copies 65,536 bytes: here the upper half onto the lower one
        {"ED B0", "hl=8000 de=0000 bc=0000 @8000=11 @FFFF=22", "@0000=11 @7FFF=22 @0100=00,00 cyc=65535 w=0000+65535"},
        // CPI, CPD
        {"ED A1", "a=10 hl=4000 bc=0100 @4000=01", "hl=4001 bc=00FF H=1 P=1 N=1 cyc=4"},
        {"ED A1", "a=42 hl=4000 bc=0001 @4000=42 C=1", "hl=4001 bc=0000 Z=1 N=1 cyc=4"},
        {"ED A9", "a=00 hl=4000 bc=0002 @4000=01", "hl=3FFF bc=0001 S=1 H=1 P=1 N=1 cyc=4"},
        // CPIR, CPDR stop on a match or at BC = 0
        {"ED B1", "a=33 hl=4000 bc=0005 @4000=11,22,33,44", "hl=4003 bc=0002 Z=1 P=1 N=1 cyc=14"},
        {"ED B1", "a=11 hl=4000 bc=0005 @4000=11", "hl=4001 bc=0004 Z=1 P=1 N=1 cyc=4"},
        {"ED B1", "a=FF hl=4000 bc=0003 @4000=01,02,03", "hl=4003 bc=0000 S=1 N=1 cyc=14"},
        {"ED B9", "a=11 hl=4002 bc=0003 @4000=11,22,33", "hl=3FFF bc=0000 Z=1 N=1 cyc=14"},
    });
}

TEST(EdPage, BlockInput) {
    run_cases({
        // INI: the port hook in both builds; flags from the byte in the graphical build
        {"ED A2", "b=02 c=05 hl=4000 in=80", "b=01 hl=4001 @4000=80 N=1", Only::terminal, "in 05"},
        {"ED A2", "b=01 c=05 hl=4000 in=80", "b=00 hl=4001 @4000=80 S=1 Z=1 N=1 cyc=4 w=4000+1", Only::graphical, "in 05"},
        // IND: the console in the graphical build
        {"ED AA", "b=02 c=01 hl=4000 con=41", "b=01 hl=3FFF @4000=41 N=1 cyc=3", Only::graphical, "cin"},
        {"ED AA", "b=02 c=05 hl=4000", "b=01 hl=3FFF @4000=FF N=1 cyc=3", Only::graphical},
        {"ED AA", "b=01 c=05 hl=4000 in=12", "b=00 hl=3FFF @4000=12 Z=1 N=1", Only::terminal, "in 05"},
        // INIR: the console in the graphical build, FF once the queue is empty
        {"ED B2", "b=03 c=01 hl=4000 con=41,42", "b=00 hl=4003 @4000=41,42,FF Z=1 N=1 cyc=14 w=4000+3", Only::graphical, "cin; cin; cin"},
        {"ED B2", "b=02 c=07 hl=4000 in=33", "b=00 hl=4002 @4000=33,33 Z=1 N=1", Only::terminal, "in 07; in 07"},
        // INDR: the port hook in both builds
        {"ED BA", "b=02 c=07 hl=4001 in=03", "b=00 hl=3FFF @4000=03,03 Z=1 N=1 P=1 cyc=9 w=4000+2", Only::graphical, "in 07; in 07"},
        {"ED BA", "b=02 c=07 hl=4001 in=03 S=1", "b=00 hl=3FFF @4000=03,03 Z=1 N=1", Only::terminal, "in 07; in 07"},
    });
}

TEST(EdPage, BlockOutput) {
    run_cases({
        {"ED A3", "b=02 c=07 hl=4000 @4000=41", "b=01 hl=4001 N=1 cyc=3", Only::both, "out 07 41"},   // OUTI
        // OUTD, OTIR: the console at port 1 in the graphical build, nowhere at other ports
        {"ED AB", "b=01 c=01 hl=4000 @4000=41", "b=00 hl=3FFF Z=1 N=1 cyc=4", Only::graphical, "cout 41"},
        {"ED AB", "b=01 c=05 hl=4000 @4000=41", "b=00 hl=3FFF Z=1 N=1 cyc=4", Only::graphical},
        {"ED AB", "b=01 c=05 hl=4000 @4000=41", "b=00 hl=3FFF Z=1 N=1", Only::terminal, "out 05 41"},
        {"ED B3", "b=02 c=01 hl=4000 @4000=48,49", "b=00 hl=4002 Z=1 N=1 cyc=9", Only::graphical, "cout 48; cout 49"},
        {"ED B3", "b=02 c=01 hl=4000 @4000=48,49", "b=00 hl=4002 Z=1 N=1", Only::terminal, "out 01 48; out 01 49"},
        {"ED B3", "b=00 c=05 hl=4000", "b=00 hl=4100 Z=1 N=1 cyc=1279", Only::graphical},  // 256 steps
        {"ED BB", "b=02 c=07 hl=4001 @4000=48,49", "b=00 hl=3FFF Z=1 N=1 cyc=9", Only::both, "out 07 49; out 07 48"},  // OTDR
    });
}

} // namespace
} // namespace z80::test
