// Emulated instructions per second of both builds on small realistic programs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "z80.h"

namespace {

/// A host whose devices do nothing; none of the programs halts or leaves the instruction set.
struct NullHost {
    uint8_t port_in(uint8_t) { return 0; }
    void port_out(uint8_t, uint8_t) {}
    uint8_t console_in() { return 0xFF; }
    void console_out(uint8_t) {}
    void show_interrupt_state(bool) {}
    void halt_wait() {}
    void illegal_instruction(uint16_t, uint8_t) {}
};

// Each program loops for ever from 0000.

/// Sieve of Eratosthenes over 8192 flags at 8000h.
const std::vector<uint8_t> sieve = {
    0x21, 0x00, 0x80,  // 0000 LD HL,8000h
    0x01, 0x00, 0x20,  // 0003 LD BC,2000h
    0x36, 0x01,        // 0006 clear: LD (HL),1
    0x23,              // 0008 INC HL
    0x0B,              // 0009 DEC BC
    0x78,              // 000A LD A,B
    0xB1,              // 000B OR C
    0x20, 0xF8,        // 000C JR NZ,clear
    0x11, 0x02, 0x00,  // 000E LD DE,2
    0x21, 0x00, 0x80,  // 0011 outer: LD HL,8000h
    0x19,              // 0014 ADD HL,DE
    0x7E,              // 0015 LD A,(HL)
    0xB7,              // 0016 OR A
    0x28, 0x0A,        // 0017 JR Z,next
    0x19,              // 0019 mark: ADD HL,DE
    0x7C,              // 001A LD A,H
    0xFE, 0xA0,        // 001B CP 0A0h
    0x30, 0x04,        // 001D JR NC,next
    0x36, 0x00,        // 001F LD (HL),0
    0x18, 0xF6,        // 0021 JR mark
    0x13,              // 0023 next: INC DE
    0x7A,              // 0024 LD A,D
    0xFE, 0x20,        // 0025 CP 20h
    0x38, 0xE8,        // 0027 JR C,outer
    0xC3, 0x00, 0x00,  // 0029 JP 0000
};

/// Copies 128 records of 32 bytes from 4000h to 6000h with LDIR.
const std::vector<uint8_t> copy = {
    0x21, 0x00, 0x40,  // 0000 LD HL,4000h
    0x11, 0x00, 0x60,  // 0003 LD DE,6000h
    0x3E, 0x80,        // 0006 LD A,128
    0x01, 0x20, 0x00,  // 0008 loop: LD BC,32
    0xED, 0xB0,        // 000B LDIR
    0x3D,              // 000D DEC A
    0x20, 0xF8,        // 000E JR NZ,loop
    0xC3, 0x00, 0x00,  // 0010 JP 0000
};

/// CRC-16 (polynomial 1021h, bit by bit) of 256 bytes at 4000h.
const std::vector<uint8_t> crc16 = {
    0x21, 0x00, 0x40,        // 0000 LD HL,4000h
    0x11, 0xFF, 0xFF,        // 0003 LD DE,0FFFFh
    0x01, 0x00, 0x01,        // 0006 LD BC,256
    0x7E,                    // 0009 byte: LD A,(HL)
    0xAA,                    // 000A XOR D
    0x57,                    // 000B LD D,A
    0xC5,                    // 000C PUSH BC
    0x06, 0x08,              // 000D LD B,8
    0xCB, 0x23,              // 000F bit: SLA E
    0xCB, 0x12,              // 0011 RL D
    0x30, 0x08,              // 0013 JR NC,nox
    0x7A,                    // 0015 LD A,D
    0xEE, 0x10,              // 0016 XOR 10h
    0x57,                    // 0018 LD D,A
    0x7B,                    // 0019 LD A,E
    0xEE, 0x21,              // 001A XOR 21h
    0x5F,                    // 001C LD E,A
    0x10, 0xF0,              // 001D nox: DJNZ bit
    0xC1,                    // 001F POP BC
    0x23,                    // 0020 INC HL
    0x0B,                    // 0021 DEC BC
    0x78,                    // 0022 LD A,B
    0xB1,                    // 0023 OR C
    0x20, 0xE3,              // 0024 JR NZ,byte
    0xED, 0x53, 0x00, 0x30,  // 0026 LD (3000h),DE
    0xC3, 0x00, 0x00,        // 002A JP 0000
};

/// Index, CB, ED, call and stack instructions in one loop.
const std::vector<uint8_t> mixed = [] {
    std::vector<uint8_t> code = {
        0x31, 0x00, 0xF0,        // 0000 LD SP,0F000h
        0xDD, 0x21, 0x00, 0x40,  // 0003 again: LD IX,4000h
        0x06, 0x40,              // 0007 LD B,64
        0xDD, 0x7E, 0x00,        // 0009 loop: LD A,(IX+0)
        0xDD, 0x86, 0x01,        // 000C ADD A,(IX+1)
        0xCD, 0x30, 0x00,        // 000F CALL sub
        0xDD, 0x77, 0x02,        // 0012 LD (IX+2),A
        0xDD, 0x23,              // 0015 INC IX
        0xCB, 0x3F,              // 0017 SRL A
        0xED, 0x44,              // 0019 NEG
        0xE5,                    // 001B PUSH HL
        0x2A, 0x00, 0x41,        // 001C LD HL,(4100h)
        0xED, 0x52,              // 001F SBC HL,DE
        0x22, 0x00, 0x41,        // 0021 LD (4100h),HL
        0xE1,                    // 0024 POP HL
        0x10, 0xE2,              // 0025 DJNZ loop
        0xC3, 0x03, 0x00,        // 0027 JP again
    };
    code.resize(0x30);
    const uint8_t sub[] = {
        0x4F,        // 0030 sub: LD C,A
        0xE6, 0x0F,  // 0031 AND 0Fh
        0x81,        // 0033 ADD A,C
        0x27,        // 0034 DAA
        0x08,        // 0035 EX AF,AF'
        0x08,        // 0036 EX AF,AF'
        0xC9,        // 0037 RET
    };
    code.insert(code.end(), std::begin(sub), std::end(sub));
    return code;
}();

/// masked: the graphical build with a request raised that the program never enables, so
/// every instruction goes through the interrupt check (the worst case of the input).
template <z80::Build B>
void run_program(benchmark::State &state, const std::vector<uint8_t> &program, bool masked = false) {
    std::vector<uint8_t> memory(0x10000);
    for (size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<uint8_t>(i * 7 + 3);
    std::copy(program.begin(), program.end(), memory.begin());
    NullHost host;
    z80::Cpu<B, NullHost> cpu(memory.data(), host);
    cpu.reset();
    if constexpr (B == z80::Build::graphical) {
        if (masked) cpu.raise_interrupt(1);
    }
    constexpr int batch = 10000;
    uint32_t total_cycles = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            cpu.step();
            // What the graphical host does after every step.
            if constexpr (B == z80::Build::graphical) total_cycles += cpu.state.cycles;
        }
    }
    benchmark::DoNotOptimize(total_cycles);
    benchmark::DoNotOptimize(memory.data());
    state.SetItemsProcessed(state.iterations() * batch);
}

void terminal(benchmark::State &state, const std::vector<uint8_t> &program) {
    run_program<z80::Build::terminal>(state, program);
}

void graphical(benchmark::State &state, const std::vector<uint8_t> &program) {
    run_program<z80::Build::graphical>(state, program);
}

void graphical_masked(benchmark::State &state, const std::vector<uint8_t> &program) {
    run_program<z80::Build::graphical>(state, program, true);
}

BENCHMARK_CAPTURE(terminal, sieve, sieve);
BENCHMARK_CAPTURE(terminal, ldir_copy, copy);
BENCHMARK_CAPTURE(terminal, crc16, crc16);
BENCHMARK_CAPTURE(terminal, mixed, mixed);
BENCHMARK_CAPTURE(graphical, sieve, sieve);
BENCHMARK_CAPTURE(graphical, ldir_copy, copy);
BENCHMARK_CAPTURE(graphical, crc16, crc16);
BENCHMARK_CAPTURE(graphical, mixed, mixed);
BENCHMARK_CAPTURE(graphical_masked, sieve, sieve);
BENCHMARK_CAPTURE(graphical_masked, mixed, mixed);

} // namespace

BENCHMARK_MAIN();
