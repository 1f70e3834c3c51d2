// Instruction families of the DD and FD pages: the IX and IY forms of the HL and (HL) instructions.
#pragma once

#include "access.h"
#include "flags.h"

namespace z80::detail {

/// IX (DD page) or IY (FD page).
template <bool IY> inline uint16_t &index_reg(Z80State &s) {
    if constexpr (IY) return s.iy;
    else return s.ix;
}

/// Reads d and forms IX+d (or IY+d), wrapping at 64 KiB.
template <bool IY, class C> inline uint16_t index_ea(C &c) {
    int d = fetch_disp(c);
    return static_cast<uint16_t>(index_reg<IY>(c.state) + d);
}

/// ADD IX,rr; rr = BC, DE, IX, SP. Only C and N change.
template <class C, bool IY, int P> void add_ix_rp(C &c) {
    uint16_t &ix = index_reg<IY>(c.state);
    int sum = ix + (P == pair_hl ? ix : get_rp<P>(c.state));
    c.state.flag_c = sum >> 16;
    c.state.flag_n = 0;
    ix = static_cast<uint16_t>(sum);
    count(c, 4);
}

template <class C, bool IY> void ld_ix_nn(C &c) {
    index_reg<IY>(c.state) = fetch16(c);
    count(c, 4);
}

template <class C, bool IY> void ld_ind_nn_ix(C &c) {
    write16(c, fetch16(c), index_reg<IY>(c.state));
    count(c, 6);
}

template <class C, bool IY> void ld_ix_ind_nn(C &c) {
    index_reg<IY>(c.state) = read16(c, fetch16(c));
    count(c, 6);
}

template <class C, bool IY> void inc_ix(C &c) {
    ++index_reg<IY>(c.state);
    count(c, 2);
}

template <class C, bool IY> void dec_ix(C &c) {
    --index_reg<IY>(c.state);
    count(c, 2);
}

/// INC (IX+d)
template <class C, bool IY> void inc_ix_d(C &c) {
    uint16_t ea = index_ea<IY>(c);
    write8(c, ea, inc8(c.state, read8(c, ea)));
    count(c, 6);
}

/// DEC (IX+d)
template <class C, bool IY> void dec_ix_d(C &c) {
    uint16_t ea = index_ea<IY>(c);
    write8(c, ea, dec8(c.state, read8(c, ea)));
    count(c, 6);
}

/// LD (IX+d),n: d comes before n.
template <class C, bool IY> void ld_ix_d_n(C &c) {
    uint16_t ea = index_ea<IY>(c);
    write8(c, ea, fetch8(c));
    count(c, 5);
}

/// LD r,(IX+d); H and L are the real registers.
template <class C, bool IY, int R> void ld_r_ix_d(C &c) {
    uint16_t ea = index_ea<IY>(c);
    reg<R>(c.state) = read8(c, ea);
    count(c, 5);
}

/// LD (IX+d),r
template <class C, bool IY, int R> void ld_ix_d_r(C &c) {
    uint16_t ea = index_ea<IY>(c);
    write8(c, ea, reg<R>(c.state));
    count(c, 5);
}

/// ADD/ADC/SUB/SBC/AND/XOR/OR/CP (IX+d)
template <class C, bool IY, int Op> void alu_ix_d(C &c) {
    uint16_t ea = index_ea<IY>(c);
    alu<Op>(c.state, read8(c, ea));
    count(c, 5);
}

template <class C, bool IY> void pop_ix(C &c) {
    index_reg<IY>(c.state) = pop16(c);
    count(c, 4);
}

template <class C, bool IY> void push_ix(C &c) {
    push16(c, index_reg<IY>(c.state));
    count(c, 4);
}

template <class C, bool IY> void ex_sp_ix(C &c) {
    uint16_t &ix = index_reg<IY>(c.state);
    uint16_t value = read16(c, c.state.sp);
    write16(c, c.state.sp, ix);
    ix = value;
    count(c, 6);
}

template <class C, bool IY> void jp_ix(C &c) {
    c.state.pc = index_reg<IY>(c.state);
    count(c, 2);
}

template <class C, bool IY> void ld_sp_ix(C &c) {
    c.state.sp = index_reg<IY>(c.state);
    count(c, 2);
}

} // namespace z80::detail
