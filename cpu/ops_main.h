// Instruction families of the unprefixed page: loads, exchanges, arithmetic, jumps, I/O.
#pragma once

#include <utility>

#include "access.h"
#include "flags.h"

namespace z80::detail {

// --- 8-bit loads -----------------------------------------------------------------

/// LD r,r' / LD r,(HL) / LD (HL),r
template <class C, int D, int S> void ld_r_r(C &c) {
    set_r<D>(c, get_r<S>(c));
    count(c, D == reg_mem || S == reg_mem ? 2 : 1);
}

/// LD r,n / LD (HL),n
template <class C, int R> void ld_r_n(C &c) {
    int n = fetch8(c);
    set_r<R>(c, n);
    count(c, R == reg_mem ? 3 : 2);
}

/// LD A,(BC) / LD A,(DE)
template <class C, int P> void ld_a_rp(C &c) {
    c.state.a = read8(c, get_rp<P>(c.state));
    count(c, 2);
}

/// LD (BC),A / LD (DE),A
template <class C, int P> void ld_rp_a(C &c) {
    write8(c, get_rp<P>(c.state), c.state.a);
    count(c, 2);
}

template <class C> void ld_a_nn(C &c) {
    c.state.a = read8(c, fetch16(c));
    count(c, 4);
}

template <class C> void ld_nn_a(C &c) {
    write8(c, fetch16(c), c.state.a);
    count(c, 4);
}

// --- 16-bit loads and the stack -----------------------------------------------------

/// LD rr,nn
template <class C, int P> void ld_rp_nn(C &c) {
    set_rp<P>(c.state, fetch16(c));
    count(c, 2);
}

template <class C> void ld_hl_ind_nn(C &c) {
    c.state.set_hl(read16(c, fetch16(c)));
    count(c, 5);
}

template <class C> void ld_ind_nn_hl(C &c) {
    write16(c, fetch16(c), c.state.hl());
    count(c, 5);
}

template <class C> void ld_sp_hl(C &c) {
    c.state.sp = c.state.hl();
    count(c, 1);
}

/// PUSH BC/DE/HL/AF; AF pushes the packed flags.
template <class C, int P> void push_rp2(C &c) {
    if constexpr (P == pair_af) push16(c, c.state.a << 8 | c.state.f());
    else push16(c, get_rp<P>(c.state));
    count(c, 3);
}

/// POP BC/DE/HL/AF; AF unpacks the six flags.
template <class C, int P> void pop_rp2(C &c) {
    uint16_t value = pop16(c);
    if constexpr (P == pair_af) {
        c.state.a = value >> 8;
        c.state.set_f(value & 0xFF);
    } else {
        set_rp<P>(c.state, value);
    }
    count(c, 3);
}

// --- Exchanges -------------------------------------------------------------------------

template <class C> void ex_af_af(C &c) {
    Z80State &s = c.state;
    std::swap(s.a, s.alt_a);
    std::swap(s.flag_s, s.alt_flag_s);
    std::swap(s.flag_z, s.alt_flag_z);
    std::swap(s.flag_h, s.alt_flag_h);
    std::swap(s.flag_pv, s.alt_flag_pv);
    std::swap(s.flag_n, s.alt_flag_n);
    std::swap(s.flag_c, s.alt_flag_c);
    count(c, 1);
}

template <class C> void exx(C &c) {
    Z80State &s = c.state;
    std::swap(s.b, s.alt_b);
    std::swap(s.c, s.alt_c);
    std::swap(s.d, s.alt_d);
    std::swap(s.e, s.alt_e);
    std::swap(s.h, s.alt_h);
    std::swap(s.l, s.alt_l);
    count(c, 1);
}

template <class C> void ex_de_hl(C &c) {
    std::swap(c.state.d, c.state.h);
    std::swap(c.state.e, c.state.l);
    count(c, 1);
}

template <class C> void ex_sp_hl(C &c) {
    uint16_t value = read16(c, c.state.sp);
    write16(c, c.state.sp, c.state.hl());
    c.state.set_hl(value);
    count(c, 5);
}

// --- 8-bit arithmetic and logic ---------------------------------------------------------

/// ADD/ADC/SUB/SBC/AND/XOR/OR/CP with r or (HL)
template <class C, int Op, int R> void alu_r(C &c) {
    alu<Op>(c.state, get_r<R>(c));
    count(c, R == reg_mem ? 2 : 1);
}

/// ADD/ADC/SUB/SBC/AND/XOR/OR/CP with n
template <class C, int Op> void alu_n(C &c) {
    alu<Op>(c.state, fetch8(c));
    count(c, 2);
}

/// INC r / INC (HL)
template <class C, int R> void inc_r(C &c) {
    set_r<R>(c, inc8(c.state, get_r<R>(c)));
    count(c, R == reg_mem ? 3 : 1);
}

/// DEC r / DEC (HL)
template <class C, int R> void dec_r(C &c) {
    set_r<R>(c, dec8(c.state, get_r<R>(c)));
    count(c, R == reg_mem ? 3 : 1);
}

// --- Accumulator and flag operations ----------------------------------------------------

template <class C> void rlca(C &c) {
    Z80State &s = c.state;
    s.flag_c = s.a >> 7;
    s.a = (s.a << 1 | s.flag_c) & 0xFF;
    s.flag_h = s.flag_n = 0;
    count(c, 1);
}

template <class C> void rrca(C &c) {
    Z80State &s = c.state;
    s.flag_c = s.a & 1;
    s.a = s.a >> 1 | s.flag_c << 7;
    s.flag_h = s.flag_n = 0;
    count(c, 1);
}

template <class C> void rla(C &c) {
    Z80State &s = c.state;
    int v = s.a << 1 | s.flag_c;
    s.flag_c = v >> 8;
    s.a = v & 0xFF;
    s.flag_h = s.flag_n = 0;
    count(c, 1);
}

template <class C> void rra(C &c) {
    Z80State &s = c.state;
    int v = s.flag_c << 8 | s.a;
    s.flag_c = v & 1;
    s.a = v >> 1;
    s.flag_h = s.flag_n = 0;
    count(c, 1);
}

template <class C> void daa_op(C &c) {
    daa(c.state);
    count(c, 1);
}

/// CPL: this model leaves every flag alone (H and N are not set).
template <class C> void cpl(C &c) {
    c.state.a ^= 0xFF;
    count(c, 1);
}

template <class C> void scf(C &c) {
    c.state.flag_c = 1;
    c.state.flag_n = c.state.flag_h = 0;
    count(c, 1);
}

/// CCF: H is kept in both builds; only the graphical build clears N.
template <class C> void ccf(C &c) {
    c.state.flag_c ^= 1;
    if constexpr (C::graphical) c.state.flag_n = 0;
    count(c, 1);
}

// --- 16-bit arithmetic -------------------------------------------------------------------

/// ADD HL,rr: only C and N change.
template <class C, int P> void add_hl_rp(C &c) {
    int sum = c.state.hl() + get_rp<P>(c.state);
    c.state.flag_c = sum >> 16;
    c.state.flag_n = 0;
    c.state.set_hl(sum);
    count(c, 3);
}

template <class C, int P> void inc_rp(C &c) {
    set_rp<P>(c.state, get_rp<P>(c.state) + 1);
    count(c, 1);
}

template <class C, int P> void dec_rp(C &c) {
    set_rp<P>(c.state, get_rp<P>(c.state) - 1);
    count(c, 1);
}

// --- Jumps, calls and returns ------------------------------------------------------------

template <class C> void jp_nn(C &c) {
    c.state.pc = fetch16(c);
    count(c, 3);
}

/// JP cc,nn counts 2 whether taken or not.
template <class C, int Cc> void jp_cc_nn(C &c) {
    uint16_t target = fetch16(c);
    if (condition<Cc>(c.state)) c.state.pc = target;
    count(c, 2);
}

template <class C> void jp_hl(C &c) {
    c.state.pc = c.state.hl();
    count(c, 1);
}

template <class C> void jr_d(C &c) {
    int d = fetch_disp(c);
    c.state.pc = static_cast<uint16_t>(c.state.pc + d);
    count(c, 2);
}

/// JR NZ/Z/NC/C,d: NZ and Z count 3 when taken, NC and C count 2 either way.
template <class C, int Cc> void jr_cc_d(C &c) {
    int d = fetch_disp(c);
    if (condition<Cc>(c.state)) {
        c.state.pc = static_cast<uint16_t>(c.state.pc + d);
        count(c, Cc <= cond_z ? 3 : 2);
    } else {
        count(c, 2);
    }
}

template <class C> void djnz(C &c) {
    int d = fetch_disp(c);
    c.state.b = (c.state.b - 1) & 0xFF;
    if (c.state.b != 0) {
        c.state.pc = static_cast<uint16_t>(c.state.pc + d);
        count(c, 3);
    } else {
        count(c, 2);
    }
}

template <class C> void call_nn(C &c) {
    uint16_t target = fetch16(c);
    push16(c, c.state.pc);
    c.state.pc = target;
    count(c, 5);
}

template <class C, int Cc> void call_cc_nn(C &c) {
    uint16_t target = fetch16(c);
    if (condition<Cc>(c.state)) {
        push16(c, c.state.pc);
        c.state.pc = target;
        count(c, 5);
    } else {
        count(c, 3);
    }
}

template <class C> void ret(C &c) {
    c.state.pc = pop16(c);
    count(c, 3);
}

template <class C, int Cc> void ret_cc(C &c) {
    if (condition<Cc>(c.state)) {
        c.state.pc = pop16(c);
        count(c, 3);
    } else {
        count(c, 1);
    }
}

/// RST p, p = 00, 08, ..., 38
template <class C, int P> void rst(C &c) {
    push16(c, c.state.pc);
    c.state.pc = P;
    count(c, 3);
}

// --- Input and output ---------------------------------------------------------------------

/// IN A,(n): the graphical build sets S, Z, P/V and N from the byte, the terminal build no flag.
template <class C> void in_a_n(C &c) {
    uint8_t port = fetch8(c);
    c.state.a = c.host.port_in(port);
    if constexpr (C::graphical) {
        set_szp(c.state, c.state.a);
        c.state.flag_n = 0;
    }
    count(c, 3);
}

template <class C> void out_n_a(C &c) {
    uint8_t port = fetch8(c);
    c.host.port_out(port, static_cast<uint8_t>(c.state.a));
    count(c, 3);
}

// --- Other -----------------------------------------------------------------------------------

template <class C> void nop(C &c) { count(c, 1); }

/// HALT: PC already points past it; the host keeps control until it abandons the instruction.
template <class C> void halt(C &c) {
    count(c, 1);
    c.host.halt_wait();
}

template <class C> void di(C &c) {
    c.state.iff = 0;
    count(c, 1);
    if constexpr (C::graphical) c.host.show_interrupt_state(false);
}

template <class C> void ei(C &c) {
    c.state.iff = 1;
    count(c, 1);
    if constexpr (C::graphical) c.host.show_interrupt_state(true);
}

} // namespace z80::detail
