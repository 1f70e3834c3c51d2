// Test harness: a recording host, both processor builds over one image, and runners for
// tables of one-instruction cases written as short register/flag/memory descriptions.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "z80.h"

namespace z80::test {

/// Host that logs every hook call ("in 05", "out 05 3A", "cin", "cout 41", "int 1",
/// "show", "halt", "illegal 0102 3E") and answers inputs from fixed values.
struct TestHost {
    std::vector<std::string> calls;
    uint8_t in_value = 0;          // returned by port_in
    std::deque<uint8_t> console;   // returned by console_in, FF when empty
    int halts_to_throw = 0;        // halt_wait throws HaltUnwind this many times

    struct HaltUnwind {};

    uint8_t port_in(uint8_t port);
    void port_out(uint8_t port, uint8_t value);
    uint8_t console_in();
    void console_out(uint8_t value);
    void show_interrupt_state(bool enabled);
    void show_console();
    void halt_wait();
    void illegal_instruction(uint16_t pc, uint8_t opcode);
    std::string log() const;       // calls joined by "; "
};

using TerminalCpu = Cpu<Build::terminal, TestHost>;
using GraphicalCpu = Cpu<Build::graphical, TestHost>;

/// One processor of build B with its own zeroed image and host.
template <Build B> struct Machine {
    std::vector<uint8_t> memory = std::vector<uint8_t>(0x10000);
    TestHost host;
    Cpu<B, TestHost> cpu{memory.data(), host};

    /// Puts bytes at address (wrapping) and points PC at them.
    void load(uint16_t address, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) memory[address++] = b;
    }
};

/// Which builds a case runs in.
enum class Only { both, terminal, graphical };

/// One instruction in a fresh machine.
///
/// code: hex bytes placed at PC (0100 unless setup sets pc).
/// setup and expect: blank-separated tokens NAME=VALUE. Names: a b c d e h l a' ... l'
/// (hex byte), bc de hl sp ix iy pc (hex word), S Z H P N C (flag, 0 or 1), F F' (packed
/// flags), iff im i r; @ADDR=BB,BB,... (memory bytes); in=BB (port_in answer); con=BB,BB
/// (console queue, setup only); cyc=N (decimal, the graphical count); w=ADDR+N (the recorded
/// write range, graphical).
/// Whatever expect does not name must be as setup left it, PC excepted: it defaults to the
/// address after the code. calls: the expected host log (nullptr: no hook called).
struct Case {
    const char *code;
    const char *setup;
    const char *expect;
    Only only = Only::both;
    const char *calls = nullptr;
};

/// Runs every case in the builds it names, reporting failures with the case's code and setup.
void run_cases(std::initializer_list<Case> cases);

/// Runs every DD-page case as written and again as its FD twin (IY for IX).
void run_index_cases(std::initializer_list<Case> cases);

} // namespace z80::test

extern template class z80::Cpu<z80::Build::terminal, z80::test::TestHost>;
extern template class z80::Cpu<z80::Build::graphical, z80::test::TestHost>;
