// Rotate, shift and bit families of the CB page and of the shared DDCB/FDCB page.
#pragma once

#include "access.h"
#include "flags.h"

namespace z80::detail {

// --- CB page: register or (HL) operand ----------------------------------------------------

/// RLC/RRC/RL/RR/SLA/SRA/SRL r or (HL)
template <class C, int Op, int R> void shift_r(C &c) {
    set_r<R>(c, shift<Op>(c.state, get_r<R>(c)));
    count(c, R == reg_mem ? 4 : 2);
}

/// BIT b,r or (HL)
template <class C, int B, int R> void bit_r(C &c) {
    bit_test(c.state, get_r<R>(c), B);
    count(c, R == reg_mem ? 3 : 2);
}

/// RES b,r or (HL)
template <class C, int B, int R> void res_r(C &c) {
    set_r<R>(c, get_r<R>(c) & ~(1 << B));
    count(c, R == reg_mem ? 4 : 2);
}

/// SET b,r or (HL)
template <class C, int B, int R> void set_bit_r(C &c) {
    set_r<R>(c, get_r<R>(c) | 1 << B);
    count(c, R == reg_mem ? 4 : 2);
}

// --- DDCB/FDCB page: the byte at the effective address the prefix computed ------------------

/// RLC/RRC/RL/RR/SLA/SRA/SRL (IX+d)
template <class C, int Op> void shift_ea(C &c) {
    write8(c, c.index_address, shift<Op>(c.state, read8(c, c.index_address)));
    count(c, 6);
}

/// BIT b,(IX+d)
template <class C, int B> void bit_ea(C &c) {
    bit_test(c.state, read8(c, c.index_address), B);
    count(c, 5);
}

/// RES b,(IX+d)
template <class C, int B> void res_ea(C &c) {
    write8(c, c.index_address, read8(c, c.index_address) & ~(1 << B));
    count(c, 6);
}

/// SET b,(IX+d)
template <class C, int B> void set_ea(C &c) {
    write8(c, c.index_address, read8(c, c.index_address) | 1 << B);
    count(c, 6);
}

} // namespace z80::detail
