// Rotate, shift and bit families of the CB page and of the shared DDCB/FDCB page.
#pragma once

#include "access.h"
#include "flags.h"

namespace z80::detail {

// --- CB page: register or (HL) operand ----------------------------------------------------

/// RLC/RRC/RL/RR/SLA/SRA/SRL r or (HL)
template <class C, int Op, int R> uint16_t shift_r(C &c, uint16_t pc) {
    set_r<R>(c, shift<Op>(c.state, get_r<R>(c)));
    count(c, R == reg_mem ? 4 : 2);
    return pc;
}

/// BIT b,r or (HL)
template <class C, int B, int R> uint16_t bit_r(C &c, uint16_t pc) {
    bit_test(c.state, get_r<R>(c), B);
    count(c, R == reg_mem ? 3 : 2);
    return pc;
}

/// RES b,r or (HL)
template <class C, int B, int R> uint16_t res_r(C &c, uint16_t pc) {
    set_r<R>(c, get_r<R>(c) & ~(1 << B));
    count(c, R == reg_mem ? 4 : 2);
    return pc;
}

/// SET b,r or (HL)
template <class C, int B, int R> uint16_t set_bit_r(C &c, uint16_t pc) {
    set_r<R>(c, get_r<R>(c) | 1 << B);
    count(c, R == reg_mem ? 4 : 2);
    return pc;
}

// --- DDCB/FDCB page: the byte at the effective address the prefix computed ------------------

/// RLC/RRC/RL/RR/SLA/SRA/SRL (IX+d)
template <class C, int Op> uint16_t shift_ea(C &c, uint16_t pc) {
    write8(c, c.index_address, shift<Op>(c.state, read8(c, c.index_address)));
    count(c, 6);
    return pc;
}

/// BIT b,(IX+d)
template <class C, int B> uint16_t bit_ea(C &c, uint16_t pc) {
    bit_test(c.state, read8(c, c.index_address), B);
    count(c, 5);
    return pc;
}

/// RES b,(IX+d)
template <class C, int B> uint16_t res_ea(C &c, uint16_t pc) {
    write8(c, c.index_address, read8(c, c.index_address) & ~(1 << B));
    count(c, 6);
    return pc;
}

/// SET b,(IX+d)
template <class C, int B> uint16_t set_ea(C &c, uint16_t pc) {
    write8(c, c.index_address, read8(c, c.index_address) | 1 << B);
    count(c, 6);
    return pc;
}

} // namespace z80::detail
