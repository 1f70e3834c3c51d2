// Instruction families of the unprefixed page: loads, exchanges, arithmetic, jumps, I/O.
#pragma once

#include <utility>

#include "access.h"
#include "flags.h"

namespace z80::detail {

// --- 8-bit loads -----------------------------------------------------------------

/// LD r,r' / LD r,(HL) / LD (HL),r
template <class C, int D, int S> uint16_t ld_r_r(C &c, uint16_t pc) {
    set_r<D>(c, get_r<S>(c));
    count(c, D == reg_mem || S == reg_mem ? 2 : 1);
    return pc;
}

/// LD r,n / LD (HL),n
template <class C, int R> uint16_t ld_r_n(C &c, uint16_t pc) {
    int n = fetch8(c, pc);
    set_r<R>(c, n);
    count(c, R == reg_mem ? 3 : 2);
    return pc;
}

/// LD A,(BC) / LD A,(DE)
template <class C, int P> uint16_t ld_a_rp(C &c, uint16_t pc) {
    c.state.a = read8(c, get_rp<P>(c.state));
    count(c, 2);
    return pc;
}

/// LD (BC),A / LD (DE),A
template <class C, int P> uint16_t ld_rp_a(C &c, uint16_t pc) {
    write8(c, get_rp<P>(c.state), c.state.a);
    count(c, 2);
    return pc;
}

template <class C> uint16_t ld_a_nn(C &c, uint16_t pc) {
    c.state.a = read8(c, fetch16(c, pc));
    count(c, 4);
    return pc;
}

template <class C> uint16_t ld_nn_a(C &c, uint16_t pc) {
    write8(c, fetch16(c, pc), c.state.a);
    count(c, 4);
    return pc;
}

// --- 16-bit loads and the stack -----------------------------------------------------

/// LD rr,nn
template <class C, int P> uint16_t ld_rp_nn(C &c, uint16_t pc) {
    set_rp<P>(c.state, fetch16(c, pc));
    count(c, 2);
    return pc;
}

template <class C> uint16_t ld_hl_ind_nn(C &c, uint16_t pc) {
    c.state.set_hl(read16(c, fetch16(c, pc)));
    count(c, 5);
    return pc;
}

template <class C> uint16_t ld_ind_nn_hl(C &c, uint16_t pc) {
    write16(c, fetch16(c, pc), c.state.hl());
    count(c, 5);
    return pc;
}

template <class C> uint16_t ld_sp_hl(C &c, uint16_t pc) {
    c.state.sp = c.state.hl();
    count(c, 1);
    return pc;
}

/// PUSH BC/DE/HL/AF; AF pushes the packed flags.
template <class C, int P> uint16_t push_rp2(C &c, uint16_t pc) {
    if constexpr (P == pair_af) push16(c, c.state.a << 8 | c.state.f());
    else push16(c, get_rp<P>(c.state));
    count(c, 3);
    return pc;
}

/// POP BC/DE/HL/AF; AF unpacks the six flags.
template <class C, int P> uint16_t pop_rp2(C &c, uint16_t pc) {
    uint16_t value = pop16(c);
    if constexpr (P == pair_af) {
        c.state.a = value >> 8;
        c.state.set_f(value & 0xFF);
    } else {
        set_rp<P>(c.state, value);
    }
    count(c, 3);
    return pc;
}

// --- Exchanges -------------------------------------------------------------------------

template <class C> uint16_t ex_af_af(C &c, uint16_t pc) {
    Z80State &s = c.state;
    std::swap(s.a, s.alt_a);
    std::swap(s.flag_s, s.alt_flag_s);
    std::swap(s.flag_z, s.alt_flag_z);
    std::swap(s.flag_h, s.alt_flag_h);
    std::swap(s.flag_pv, s.alt_flag_pv);
    std::swap(s.flag_n, s.alt_flag_n);
    std::swap(s.flag_c, s.alt_flag_c);
    count(c, 1);
    return pc;
}

template <class C> uint16_t exx(C &c, uint16_t pc) {
    Z80State &s = c.state;
    std::swap(s.b, s.alt_b);
    std::swap(s.c, s.alt_c);
    std::swap(s.d, s.alt_d);
    std::swap(s.e, s.alt_e);
    std::swap(s.h, s.alt_h);
    std::swap(s.l, s.alt_l);
    count(c, 1);
    return pc;
}

template <class C> uint16_t ex_de_hl(C &c, uint16_t pc) {
    std::swap(c.state.d, c.state.h);
    std::swap(c.state.e, c.state.l);
    count(c, 1);
    return pc;
}

template <class C> uint16_t ex_sp_hl(C &c, uint16_t pc) {
    uint16_t value = read16(c, c.state.sp);
    write16(c, c.state.sp, c.state.hl());
    c.state.set_hl(value);
    count(c, 5);
    return pc;
}

// --- 8-bit arithmetic and logic ---------------------------------------------------------

/// ADD/ADC/SUB/SBC/AND/XOR/OR/CP with r or (HL)
template <class C, int Op, int R> uint16_t alu_r(C &c, uint16_t pc) {
    alu<Op>(c.state, get_r<R>(c));
    count(c, R == reg_mem ? 2 : 1);
    return pc;
}

/// ADD/ADC/SUB/SBC/AND/XOR/OR/CP with n
template <class C, int Op> uint16_t alu_n(C &c, uint16_t pc) {
    alu<Op>(c.state, fetch8(c, pc));
    count(c, 2);
    return pc;
}

/// INC r / INC (HL)
template <class C, int R> uint16_t inc_r(C &c, uint16_t pc) {
    set_r<R>(c, inc8(c.state, get_r<R>(c)));
    count(c, R == reg_mem ? 3 : 1);
    return pc;
}

/// DEC r / DEC (HL)
template <class C, int R> uint16_t dec_r(C &c, uint16_t pc) {
    set_r<R>(c, dec8(c.state, get_r<R>(c)));
    count(c, R == reg_mem ? 3 : 1);
    return pc;
}

// --- Accumulator and flag operations ----------------------------------------------------

template <class C> uint16_t rlca(C &c, uint16_t pc) {
    Z80State &s = c.state;
    s.flag_c = s.a >> 7;
    s.a = (s.a << 1 | s.flag_c) & 0xFF;
    s.flag_h = s.flag_n = 0;
    count(c, 1);
    return pc;
}

template <class C> uint16_t rrca(C &c, uint16_t pc) {
    Z80State &s = c.state;
    s.flag_c = s.a & 1;
    s.a = s.a >> 1 | s.flag_c << 7;
    s.flag_h = s.flag_n = 0;
    count(c, 1);
    return pc;
}

template <class C> uint16_t rla(C &c, uint16_t pc) {
    Z80State &s = c.state;
    int v = s.a << 1 | s.flag_c;
    s.flag_c = v >> 8;
    s.a = v & 0xFF;
    s.flag_h = s.flag_n = 0;
    count(c, 1);
    return pc;
}

template <class C> uint16_t rra(C &c, uint16_t pc) {
    Z80State &s = c.state;
    int v = s.flag_c << 8 | s.a;
    s.flag_c = v & 1;
    s.a = v >> 1;
    s.flag_h = s.flag_n = 0;
    count(c, 1);
    return pc;
}

template <class C> uint16_t daa_op(C &c, uint16_t pc) {
    daa(c.state);
    count(c, 1);
    return pc;
}

/// CPL: this model leaves every flag alone (H and N are not set).
template <class C> uint16_t cpl(C &c, uint16_t pc) {
    c.state.a ^= 0xFF;
    count(c, 1);
    return pc;
}

template <class C> uint16_t scf(C &c, uint16_t pc) {
    c.state.flag_c = 1;
    c.state.flag_n = c.state.flag_h = 0;
    count(c, 1);
    return pc;
}

/// CCF: H is kept in both builds; only the graphical build clears N.
template <class C> uint16_t ccf(C &c, uint16_t pc) {
    c.state.flag_c ^= 1;
    if constexpr (C::graphical) c.state.flag_n = 0;
    count(c, 1);
    return pc;
}

// --- 16-bit arithmetic -------------------------------------------------------------------

/// ADD HL,rr: only C and N change.
template <class C, int P> uint16_t add_hl_rp(C &c, uint16_t pc) {
    int sum = c.state.hl() + get_rp<P>(c.state);
    c.state.flag_c = sum >> 16;
    c.state.flag_n = 0;
    c.state.set_hl(sum);
    count(c, 3);
    return pc;
}

template <class C, int P> uint16_t inc_rp(C &c, uint16_t pc) {
    set_rp<P>(c.state, get_rp<P>(c.state) + 1);
    count(c, 1);
    return pc;
}

template <class C, int P> uint16_t dec_rp(C &c, uint16_t pc) {
    set_rp<P>(c.state, get_rp<P>(c.state) - 1);
    count(c, 1);
    return pc;
}

// --- Jumps, calls and returns ------------------------------------------------------------

template <class C> uint16_t jp_nn(C &c, uint16_t pc) {
    count(c, 3);
    return fetch16(c, pc);
}

/// JP cc,nn counts 2 whether taken or not.
template <class C, int Cc> uint16_t jp_cc_nn(C &c, uint16_t pc) {
    uint16_t target = fetch16(c, pc);
    count(c, 2);
    return condition<Cc>(c.state) ? target : pc;
}

template <class C> uint16_t jp_hl(C &c, uint16_t) {
    count(c, 1);
    return c.state.hl();
}

template <class C> uint16_t jr_d(C &c, uint16_t pc) {
    int d = fetch_disp(c, pc);
    count(c, 2);
    return static_cast<uint16_t>(pc + d);
}

/// JR NZ/Z/NC/C,d: NZ and Z count 3 when taken, NC and C count 2 either way.
template <class C, int Cc> uint16_t jr_cc_d(C &c, uint16_t pc) {
    int d = fetch_disp(c, pc);
    if (condition<Cc>(c.state)) {
        count(c, Cc <= cond_z ? 3 : 2);
        return static_cast<uint16_t>(pc + d);
    }
    count(c, 2);
    return pc;
}

template <class C> uint16_t djnz(C &c, uint16_t pc) {
    int d = fetch_disp(c, pc);
    c.state.b = (c.state.b - 1) & 0xFF;
    if (c.state.b != 0) {
        count(c, 3);
        return static_cast<uint16_t>(pc + d);
    }
    count(c, 2);
    return pc;
}

template <class C> uint16_t call_nn(C &c, uint16_t pc) {
    uint16_t target = fetch16(c, pc);
    push16(c, pc);
    count(c, 5);
    return target;
}

template <class C, int Cc> uint16_t call_cc_nn(C &c, uint16_t pc) {
    uint16_t target = fetch16(c, pc);
    if (condition<Cc>(c.state)) {
        push16(c, pc);
        count(c, 5);
        return target;
    }
    count(c, 3);
    return pc;
}

template <class C> uint16_t ret(C &c, uint16_t) {
    count(c, 3);
    return pop16(c);
}

template <class C, int Cc> uint16_t ret_cc(C &c, uint16_t pc) {
    if (condition<Cc>(c.state)) {
        count(c, 3);
        return pop16(c);
    }
    count(c, 1);
    return pc;
}

/// RST p, p = 00, 08, ..., 38
template <class C, int P> uint16_t rst(C &c, uint16_t pc) {
    push16(c, pc);
    count(c, 3);
    return P;
}

// --- Input and output ---------------------------------------------------------------------

/// IN A,(n): the graphical build puts A x 256 + n on the bus and sets S, Z, P/V and N from
/// the byte; the terminal build passes n alone and sets no flag.
template <class C> uint16_t in_a_n(C &c, uint16_t pc) {
    uint8_t port = fetch8(c, pc);
    c.state.pc = pc;
    if constexpr (C::graphical) {
        c.state.a = bus_in(c, static_cast<uint16_t>(c.state.a << 8 | port));
        set_szp(c.state, c.state.a);
        c.state.flag_n = 0;
    } else {
        c.state.a = c.host.port_in(port);
    }
    count(c, 3);
    return c.state.pc;
}

/// OUT (n),A: the graphical build puts A x 256 + n on the bus.
template <class C> uint16_t out_n_a(C &c, uint16_t pc) {
    uint8_t port = fetch8(c, pc);
    c.state.pc = pc;
    if constexpr (C::graphical)
        bus_out(c, static_cast<uint16_t>(c.state.a << 8 | port), static_cast<uint8_t>(c.state.a));
    else
        c.host.port_out(port, static_cast<uint8_t>(c.state.a));
    count(c, 3);
    return c.state.pc;
}

// --- Other -----------------------------------------------------------------------------------

template <class C> uint16_t nop(C &c, uint16_t pc) {
    count(c, 1);
    return pc;
}

/// HALT: PC already points past it; the host keeps control until it abandons the instruction.
/// In the graphical build a request that is ready already ends the HALT at once: it is
/// accepted after this step, with the address after the HALT as its return address.
template <class C> uint16_t halt(C &c, uint16_t pc) {
    c.state.pc = pc;
    count(c, 1);
    if constexpr (C::graphical) {
        if (c.interrupt_ready()) return pc;
    }
    c.host.halt_wait();
    return c.state.pc;
}

template <class C> uint16_t di(C &c, uint16_t pc) {
    c.state.pc = pc;
    c.state.iff = 0;
    count(c, 1);
    if constexpr (C::graphical) c.host.show_interrupt_state(false);
    return c.state.pc;
}

template <class C> uint16_t ei(C &c, uint16_t pc) {
    c.state.pc = pc;
    c.state.iff = 1;
    count(c, 1);
    if constexpr (C::graphical) {
        c.interrupts_enabled();
        c.host.show_interrupt_state(true);
    }
    return c.state.pc;
}

} // namespace z80::detail
