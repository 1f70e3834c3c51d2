// CB page: rotates, shifts and bit instructions with their flags and counts.
#include <gtest/gtest.h>

#include "cpu_harness.h"

namespace z80::test {
namespace {

TEST(CbPage, RotatesAndShifts) {
    run_cases({
        {"CB 00", "b=81", "b=03 C=1 P=1 cyc=2"},                          // RLC B
        {"CB 09", "c=01", "c=80 C=1 S=1 cyc=2"},                          // RRC C
        {"CB 12", "d=80 C=1", "d=01 C=1 cyc=2"},                          // RL D
        {"CB 12", "d=40", "d=80 S=1 cyc=2"},
        {"CB 1F", "a=01", "a=00 C=1 Z=1 P=1 cyc=2"},                      // RR A
        {"CB 1B", "e=02 C=1", "e=81 S=1 C=0 P=1 cyc=2"},                          // RR E
        {"CB 23", "e=80", "e=00 C=1 Z=1 P=1 cyc=2"},                      // SLA E
        {"CB 2E", "hl=4000 @4000=80", "@4000=C0 S=1 P=1 cyc=4 w=4000+1"}, // SRA (HL)
        {"CB 2F", "a=81", "a=C0 S=1 C=1 P=1 cyc=2"},                      // SRA A
        {"CB 3C", "h=01", "h=00 C=1 Z=1 P=1 cyc=2"},                      // SRL H
        {"CB 3F", "a=80 S=1", "a=40 S=0 cyc=2"},                          // SRL A
        {"CB 07", "a=00 H=1 N=1 C=1", "Z=1 P=1 H=0 N=0 C=0 cyc=2"},       // H and N cleared
        {"CB 06", "hl=4000 @4000=80", "@4000=01 C=1 cyc=4"},              // RLC (HL)
        {"CB 16", "hl=4000 @4000=00 C=1", "@4000=01 C=0 cyc=4"},              // RL (HL)
    });
}

TEST(CbPage, BitResSet) {
    run_cases({
        {"CB 7C", "h=80 P=1 C=1", "Z=0 H=1 cyc=2"},                       // BIT 7,H: S untouched
        {"CB 7C", "h=00 S=1 N=1", "Z=1 H=1 N=0 cyc=2"},
        {"CB 46", "hl=4000 @4000=00 C=1 N=1", "Z=1 H=1 N=0 cyc=3"},       // BIT 0,(HL)
        {"CB 5E", "hl=4000 @4000=08 Z=1", "Z=0 H=1 cyc=3"},               // BIT 3,(HL)
        {"CB FE", "hl=4000 @4000=00", "@4000=80 cyc=4 w=4000+1"},         // SET 7,(HL): no flags
        {"CB E5", "l=00", "l=10 cyc=2"},                                  // SET 4,L
        {"CB 87", "a=FF F=FF", "a=FE cyc=2"},                             // RES 0,A: no flags
        {"CB 9E", "hl=4000 @4000=FF", "@4000=F7 cyc=4"},                  // RES 3,(HL)
    });
}

} // namespace
} // namespace z80::test
