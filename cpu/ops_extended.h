// Single instructions of the ED page: I/O through C, 16-bit carry arithmetic, NEG, IM, I/R, RRD/RLD.
#pragma once

#include "access.h"
#include "flags.h"

namespace z80::detail {

/// Byte read by IN r,(C) and by the console block inputs of the graphical build: there only
/// port 1 (the console) answers, every other port reads FF.
template <class C> inline uint8_t console_read(C &c) {
    return c.state.c == 1 ? c.host.console_in() : 0xFF;
}

/// IN r,(C): S, Z, P/V from the byte, N cleared, H and C kept. In the graphical build a
/// host with `show_console()` gets to show its console before the read from port 1.
template <class C, int R> uint16_t in_r_c(C &c, uint16_t pc) {
    c.state.pc = pc;
    int value;
    if constexpr (C::graphical) {
        if constexpr (requires { c.host.show_console(); }) {
            if (c.state.c == 1) c.host.show_console();
        }
        value = console_read(c);
    } else {
        value = c.host.port_in(static_cast<uint8_t>(c.state.c));
    }
    reg<R>(c.state) = value;
    set_szp(c.state, value);
    c.state.flag_n = 0;
    count(c, 3);
    return c.state.pc;
}

/// OUT (C),r: the graphical build puts BC on the bus.
template <class C, int R> uint16_t out_c_r(C &c, uint16_t pc) {
    c.state.pc = pc;
    if constexpr (C::graphical)
        bus_out(c, c.state.bc(), static_cast<uint8_t>(reg<R>(c.state)));
    else
        c.host.port_out(static_cast<uint8_t>(c.state.c), static_cast<uint8_t>(reg<R>(c.state)));
    count(c, 3);
    return c.state.pc;
}

/// ADC HL,rr with every flag of a 16-bit addition: S bit 15, Z, H out of bit 11, P/V overflow.
template <class C, int P> uint16_t adc_hl_rp(C &c, uint16_t pc) {
    Z80State &s = c.state;
    int hl = s.hl(), v = get_rp<P>(s), cin = s.flag_c;
    int sum = hl + v + cin;
    int result = sum & 0xFFFF;
    s.flag_c = sum >> 16;
    s.flag_h = ((hl & 0x0FFF) + (v & 0x0FFF) + cin) >> 12;
    s.flag_pv = (~(hl ^ v) & (hl ^ result)) >> 15 & 1;
    s.flag_s = result >> 15;
    s.flag_z = result == 0;
    s.flag_n = 0;
    s.set_hl(result);
    count(c, 4);
    return pc;
}

/// SBC HL,rr with every flag of a 16-bit subtraction (Z set on a zero result).
template <class C, int P> uint16_t sbc_hl_rp(C &c, uint16_t pc) {
    Z80State &s = c.state;
    int hl = s.hl(), v = get_rp<P>(s), cin = s.flag_c;
    int diff = hl - v - cin;
    int result = diff & 0xFFFF;
    s.flag_c = diff < 0;
    s.flag_h = ((hl & 0x0FFF) - (v & 0x0FFF) - cin) < 0;
    s.flag_pv = ((hl ^ v) & (hl ^ result)) >> 15 & 1;
    s.flag_s = result >> 15;
    s.flag_z = result == 0;
    s.flag_n = 1;
    s.set_hl(result);
    count(c, 4);
    return pc;
}

/// LD (nn),rr for BC, DE, SP
template <class C, int P> uint16_t ld_ind_nn_rp(C &c, uint16_t pc) {
    write16(c, fetch16(c, pc), get_rp<P>(c.state));
    count(c, 6);
    return pc;
}

/// LD rr,(nn) for BC, DE, SP
template <class C, int P> uint16_t ld_rp_ind_nn(C &c, uint16_t pc) {
    set_rp<P>(c.state, read16(c, fetch16(c, pc)));
    count(c, 6);
    return pc;
}

template <class C> uint16_t neg(C &c, uint16_t pc) {
    Z80State &s = c.state;
    int old = s.a;
    int result = -old & 0xFF;
    s.flag_c = old != 0;
    s.flag_h = (old & 0x0F) != 0;
    s.flag_pv = result == 0x80;
    s.flag_n = 1;
    s.a = result;
    set_sz(s, result);
    count(c, 2);
    return pc;
}

/// RETN and RETI: plain returns that leave IFF alone, except that in the graphical build a
/// RETN that ends the service of an accepted NMI gives back the IFF the NMI found.
template <class C, bool Reti> uint16_t retn(C &c, uint16_t) {
    count(c, 4);
    if constexpr (C::graphical && !Reti) {
        if (c.nmi_active) {
            c.nmi_active = false;
            c.state.iff = c.iff_before_nmi;
            c.state.pc = pop16(c);
            if (c.state.iff) {
                c.interrupts_enabled();
                c.host.show_interrupt_state(true);
            }
            return c.state.pc;
        }
    }
    return pop16(c);
}

template <class C, int Mode> uint16_t im(C &c, uint16_t pc) {
    c.state.im = Mode;
    count(c, 2);
    return pc;
}

template <class C> uint16_t ld_i_a(C &c, uint16_t pc) {
    c.state.i = c.state.a;
    count(c, 2);
    return pc;
}

/// LD R,A: R is plain storage, fetches do not advance it.
template <class C> uint16_t ld_r_a(C &c, uint16_t pc) {
    c.state.r = c.state.a;
    count(c, 2);
    return pc;
}

/// LD A,I: no flags change.
template <class C> uint16_t ld_a_i(C &c, uint16_t pc) {
    c.state.a = c.state.i;
    count(c, 2);
    return pc;
}

/// LD A,R: no flags change.
template <class C> uint16_t ld_a_r(C &c, uint16_t pc) {
    c.state.a = c.state.r;
    count(c, 2);
    return pc;
}

/// RRD / RLD: the three nibbles of A's low half and (HL) rotate; C is kept.
template <class C, bool Left> uint16_t rotate_digit(C &c, uint16_t pc) {
    Z80State &s = c.state;
    uint16_t address = s.hl();
    int v = read8(c, address);
    if constexpr (Left) {
        write8(c, address, (v << 4 | (s.a & 0x0F)) & 0xFF);
        s.a = (s.a & 0xF0) | v >> 4;
    } else {
        write8(c, address, (s.a & 0x0F) << 4 | v >> 4);
        s.a = (s.a & 0xF0) | (v & 0x0F);
    }
    s.flag_h = s.flag_n = 0;
    set_szp(s, s.a);
    count(c, 5);
    return pc;
}

} // namespace z80::detail
