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
template <bool IY, class C> inline uint16_t index_ea(C &c, uint16_t &pc) {
    int d = fetch_disp(c, pc);
    return static_cast<uint16_t>(index_reg<IY>(c.state) + d);
}

/// ADD IX,rr; rr = BC, DE, IX, SP. Only C and N change.
template <class C, bool IY, int P> uint16_t add_ix_rp(C &c, uint16_t pc) {
    uint16_t &ix = index_reg<IY>(c.state);
    int sum = ix + (P == pair_hl ? ix : get_rp<P>(c.state));
    c.state.flag_c = sum >> 16;
    c.state.flag_n = 0;
    ix = static_cast<uint16_t>(sum);
    count(c, 4);
    return pc;
}

template <class C, bool IY> uint16_t ld_ix_nn(C &c, uint16_t pc) {
    index_reg<IY>(c.state) = fetch16(c, pc);
    count(c, 4);
    return pc;
}

template <class C, bool IY> uint16_t ld_ind_nn_ix(C &c, uint16_t pc) {
    write16(c, fetch16(c, pc), index_reg<IY>(c.state));
    count(c, 6);
    return pc;
}

template <class C, bool IY> uint16_t ld_ix_ind_nn(C &c, uint16_t pc) {
    index_reg<IY>(c.state) = read16(c, fetch16(c, pc));
    count(c, 6);
    return pc;
}

template <class C, bool IY> uint16_t inc_ix(C &c, uint16_t pc) {
    ++index_reg<IY>(c.state);
    count(c, 2);
    return pc;
}

template <class C, bool IY> uint16_t dec_ix(C &c, uint16_t pc) {
    --index_reg<IY>(c.state);
    count(c, 2);
    return pc;
}

/// INC (IX+d)
template <class C, bool IY> uint16_t inc_ix_d(C &c, uint16_t pc) {
    uint16_t ea = index_ea<IY>(c, pc);
    write8(c, ea, inc8(c.state, read8(c, ea)));
    count(c, 6);
    return pc;
}

/// DEC (IX+d)
template <class C, bool IY> uint16_t dec_ix_d(C &c, uint16_t pc) {
    uint16_t ea = index_ea<IY>(c, pc);
    write8(c, ea, dec8(c.state, read8(c, ea)));
    count(c, 6);
    return pc;
}

/// LD (IX+d),n: d comes before n.
template <class C, bool IY> uint16_t ld_ix_d_n(C &c, uint16_t pc) {
    uint16_t ea = index_ea<IY>(c, pc);
    write8(c, ea, fetch8(c, pc));
    count(c, 5);
    return pc;
}

/// LD r,(IX+d); H and L are the real registers.
template <class C, bool IY, int R> uint16_t ld_r_ix_d(C &c, uint16_t pc) {
    uint16_t ea = index_ea<IY>(c, pc);
    reg<R>(c.state) = read8(c, ea);
    count(c, 5);
    return pc;
}

/// LD (IX+d),r
template <class C, bool IY, int R> uint16_t ld_ix_d_r(C &c, uint16_t pc) {
    uint16_t ea = index_ea<IY>(c, pc);
    write8(c, ea, reg<R>(c.state));
    count(c, 5);
    return pc;
}

/// ADD/ADC/SUB/SBC/AND/XOR/OR/CP (IX+d)
template <class C, bool IY, int Op> uint16_t alu_ix_d(C &c, uint16_t pc) {
    uint16_t ea = index_ea<IY>(c, pc);
    alu<Op>(c.state, read8(c, ea));
    count(c, 5);
    return pc;
}

template <class C, bool IY> uint16_t pop_ix(C &c, uint16_t pc) {
    index_reg<IY>(c.state) = pop16(c);
    count(c, 4);
    return pc;
}

template <class C, bool IY> uint16_t push_ix(C &c, uint16_t pc) {
    push16(c, index_reg<IY>(c.state));
    count(c, 4);
    return pc;
}

template <class C, bool IY> uint16_t ex_sp_ix(C &c, uint16_t pc) {
    uint16_t &ix = index_reg<IY>(c.state);
    uint16_t value = read16(c, c.state.sp);
    write16(c, c.state.sp, ix);
    ix = value;
    count(c, 6);
    return pc;
}

template <class C, bool IY> uint16_t jp_ix(C &c, uint16_t) {
    count(c, 2);
    return index_reg<IY>(c.state);
}

template <class C, bool IY> uint16_t ld_sp_ix(C &c, uint16_t pc) {
    c.state.sp = index_reg<IY>(c.state);
    count(c, 2);
    return pc;
}

} // namespace z80::detail
