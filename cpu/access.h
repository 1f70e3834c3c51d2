// Memory, register and operand access shared by the instruction handlers.
#pragma once

#include <cstdint>

#include "decode.h"
#include "z80_state.h"

namespace z80::detail {

// Every address is a uint16_t, so arithmetic on it wraps at 64 KiB by construction.

template <class C> inline uint8_t read8(C &c, uint16_t address) { return c.memory[address]; }

template <class C> inline uint16_t read16(C &c, uint16_t address) {
    return static_cast<uint16_t>(c.memory[address] | c.memory[uint16_t(address + 1)] << 8);
}

/// Stores one byte; the graphical build remembers it for the memory watch.
template <class C> inline void write8(C &c, uint16_t address, int value) {
    c.memory[address] = static_cast<uint8_t>(value);
    if constexpr (C::graphical) {
        c.last_write_start = address;
        c.last_write_count = 1;
    }
}

/// Stores a little-endian word; at FFFF the high byte goes to 0000.
template <class C> inline void write16(C &c, uint16_t address, int value) {
    c.memory[address] = static_cast<uint8_t>(value);
    c.memory[uint16_t(address + 1)] = static_cast<uint8_t>(value >> 8);
    if constexpr (C::graphical) {
        c.last_write_start = address;
        c.last_write_count = 2;
    }
}

// Handlers receive PC in a register (the address after their opcode byte), fetch their
// operands through it and store it back once: PC then never makes a round trip through
// memory in the middle of an instruction.

/// Next instruction byte at pc.
template <class C> inline uint8_t fetch8(C &c, uint16_t &pc) { return c.memory[pc++]; }

template <class C> inline uint16_t fetch16(C &c, uint16_t &pc) {
    uint16_t value = read16(c, pc);
    pc = static_cast<uint16_t>(pc + 2);
    return value;
}

/// Signed displacement byte at pc.
template <class C> inline int fetch_disp(C &c, uint16_t &pc) { return static_cast<int8_t>(fetch8(c, pc)); }

template <class C> inline void push16(C &c, int value) {
    c.state.sp = static_cast<uint16_t>(c.state.sp - 2);
    write16(c, c.state.sp, value);
}

template <class C> inline uint16_t pop16(C &c) {
    uint16_t value = read16(c, c.state.sp);
    c.state.sp = static_cast<uint16_t>(c.state.sp + 2);
    return value;
}

/// Port input at a full bus address: the host's wide hook when it has one, else the 8-bit
/// hook with the low byte.
template <class C> inline uint8_t bus_in(C &c, uint16_t address) {
    if constexpr (requires { c.host.port_in_wide(address); }) return c.host.port_in_wide(address);
    else return c.host.port_in(static_cast<uint8_t>(address));
}

template <class C> inline void bus_out(C &c, uint16_t address, uint8_t value) {
    if constexpr (requires { c.host.port_out_wide(address, value); })
        c.host.port_out_wide(address, value);
    else
        c.host.port_out(static_cast<uint8_t>(address), value);
}

/// Machine cycles of the instruction; only the graphical build counts them.
template <class C> inline void count(C &c, int cycles) {
    if constexpr (C::graphical) c.state.cycles = static_cast<uint16_t>(cycles);
}

/// 8-bit register by its encoding (not 6).
template <int R> inline int &reg(Z80State &s) {
    static_assert(R >= 0 && R <= 7 && R != reg_mem, "not a register");
    if constexpr (R == reg_b) return s.b;
    else if constexpr (R == reg_c) return s.c;
    else if constexpr (R == reg_d) return s.d;
    else if constexpr (R == reg_e) return s.e;
    else if constexpr (R == reg_h) return s.h;
    else if constexpr (R == reg_l) return s.l;
    else return s.a;
}

/// 8-bit operand by its encoding, 6 being the byte at HL.
template <int R, class C> inline int get_r(C &c) {
    if constexpr (R == reg_mem) return read8(c, c.state.hl());
    else return reg<R>(c.state);
}

template <int R, class C> inline void set_r(C &c, int value) {
    if constexpr (R == reg_mem) write8(c, c.state.hl(), value);
    else reg<R>(c.state) = value;
}

/// Register pair of the rp encoding (BC, DE, HL, SP).
template <int P> inline uint16_t get_rp(const Z80State &s) {
    if constexpr (P == pair_bc) return s.bc();
    else if constexpr (P == pair_de) return s.de();
    else if constexpr (P == pair_hl) return s.hl();
    else return s.sp;
}

template <int P> inline void set_rp(Z80State &s, int value) {
    if constexpr (P == pair_bc) s.set_bc(value);
    else if constexpr (P == pair_de) s.set_de(value);
    else if constexpr (P == pair_hl) s.set_hl(value);
    else s.sp = static_cast<uint16_t>(value);
}

/// Whether condition cc holds.
template <int Cc> inline bool condition(const Z80State &s) {
    if constexpr (Cc == cond_nz) return !s.flag_z;
    else if constexpr (Cc == cond_z) return s.flag_z;
    else if constexpr (Cc == cond_nc) return !s.flag_c;
    else if constexpr (Cc == cond_c) return s.flag_c;
    else if constexpr (Cc == cond_po) return !s.flag_pv;
    else if constexpr (Cc == cond_pe) return s.flag_pv;
    else if constexpr (Cc == cond_p) return !s.flag_s;
    else return s.flag_s;
}

} // namespace z80::detail
