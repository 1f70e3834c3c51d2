// Block transfer, compare and I/O families of the ED page (LDI ... OTDR).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "access.h"
#include "flags.h"
#include "ops_extended.h"

namespace z80::detail {

/// Count of a block instruction: a repeating form counts 5 per step less 1, in 16 bits
/// (65,536 steps report 65535).
inline int block_count(uint32_t steps) { return static_cast<int>((5 * steps - 1) & 0xFFFF); }

/// Records the bytes a block instruction wrote: steps bytes, lowest address first_low.
/// The range may run past FFFF into 0000; 65,536 steps are recorded as FFFF bytes.
template <class C> inline void record_block(C &c, uint16_t first_low, uint32_t steps) {
    if constexpr (C::graphical) {
        c.last_write_start = first_low;
        c.last_write_count = static_cast<uint16_t>(std::min<uint32_t>(steps, 0xFFFF));
    }
}

/// Whether a repeating copy of n bytes gives what one memmove gives: neither range wraps
/// past FFFF/0000, and the destination does not lie ahead of the source in the direction of
/// the copy (that overlap replicates bytes, the classic LDIR fill).
template <bool Dec> constexpr bool copies_like_memmove(uint32_t hl, uint32_t de, uint32_t n) {
    if constexpr (Dec) return hl + 1 >= n && de + 1 >= n && (de >= hl || de + n <= hl);
    else return hl + n <= 0x10000 && de + n <= 0x10000 && (de <= hl || de >= hl + n);
}

/// LDI, LDD, LDIR, LDDR. The repeating forms run every step here, BC = 0 meaning 65,536.
template <class C, bool Dec, bool Repeat> uint16_t ld_block(C &c, uint16_t pc) {
    Z80State &s = c.state;
    constexpr int delta = Dec ? -1 : 1;
    uint16_t hl = s.hl(), de = s.de(), bc = s.bc();
    const uint16_t first = de;
    uint32_t steps = 0;
    const uint32_t n = bc ? bc : 0x10000;
    if (Repeat && copies_like_memmove<Dec>(hl, de, n)) {
        const uint32_t low_src = Dec ? hl + 1 - n : hl, low_dst = Dec ? de + 1 - n : de;
        std::memmove(c.memory + low_dst, c.memory + low_src, n);
        hl = static_cast<uint16_t>(hl + delta * static_cast<int>(n));
        de = static_cast<uint16_t>(de + delta * static_cast<int>(n));
        bc = 0;
        steps = n;
    } else {
        do {
            c.memory[de] = c.memory[hl];
            hl = static_cast<uint16_t>(hl + delta);
            de = static_cast<uint16_t>(de + delta);
            --bc;
            ++steps;
        } while (Repeat && bc != 0);
    }
    s.set_hl(hl);
    s.set_de(de);
    s.set_bc(bc);
    s.flag_pv = bc != 0;
    s.flag_h = s.flag_n = 0;
    record_block(c, Dec ? static_cast<uint16_t>(de + 1) : first, steps);
    count(c, Repeat ? block_count(steps) : 4);
    return pc;
}

/// CPI, CPD, CPIR, CPDR: flags from the last comparison, C kept, A unchanged.
template <class C, bool Dec, bool Repeat> uint16_t cp_block(C &c, uint16_t pc) {
    Z80State &s = c.state;
    constexpr int delta = Dec ? -1 : 1;
    uint16_t hl = s.hl(), bc = s.bc();
    const int a = s.a;
    int v, diff;
    uint32_t steps = 0;
    do {
        v = c.memory[hl];
        diff = (a - v) & 0xFF;
        hl = static_cast<uint16_t>(hl + delta);
        --bc;
        ++steps;
    } while (Repeat && diff != 0 && bc != 0);
    s.set_hl(hl);
    s.set_bc(bc);
    set_sz(s, diff);
    s.flag_h = (a & 0x0F) - (v & 0x0F) < 0;
    s.flag_pv = bc != 0;
    s.flag_n = 1;
    count(c, Repeat ? block_count(steps) : 4);
    return pc;
}

// In the graphical build IND, INIR, OUTD and OTIR (direction differs from repetition) talk
// to the console at port 1 only; INI, INDR, OUTI and OTDR use the port hooks. The terminal
// build sends every one of them through the port hooks.

/// INI, IND, INIR, INDR. Registers are updated per step: the hook may block or unwind.
template <class C, bool Dec, bool Repeat> uint16_t in_block(C &c, uint16_t pc) {
    c.state.pc = pc;
    Z80State &s = c.state;
    constexpr bool console = C::graphical && Dec != Repeat;
    constexpr int delta = Dec ? -1 : 1;
    const uint16_t first = s.hl();
    uint32_t steps = 0;
    do {
        int value;
        if constexpr (console) {
            value = console_read(c);
        } else {
            if constexpr (C::graphical) {
                value = bus_in(c, s.bc());  // B before its decrement
                set_szp(s, value);
            } else {
                value = c.host.port_in(static_cast<uint8_t>(s.c));
            }
        }
        c.memory[s.hl()] = static_cast<uint8_t>(value);
        s.set_hl(s.hl() + delta);
        s.b = (s.b - 1) & 0xFF;
        ++steps;
    } while (Repeat && s.b != 0);
    s.flag_z = s.b == 0;
    s.flag_n = 1;
    record_block(c, Dec ? static_cast<uint16_t>(s.hl() + 1) : first, steps);
    count(c, Repeat ? block_count(steps) : Dec ? 3 : 4);
    return c.state.pc;
}

/// OUTI, OUTD, OTIR, OTDR. On the console path a byte for any port but 1 goes nowhere.
template <class C, bool Dec, bool Repeat> uint16_t out_block(C &c, uint16_t pc) {
    c.state.pc = pc;
    Z80State &s = c.state;
    constexpr bool console = C::graphical && Dec != Repeat;
    constexpr int delta = Dec ? -1 : 1;
    uint32_t steps = 0;
    do {
        uint8_t value = c.memory[s.hl()];
        if constexpr (console) {
            if (s.c == 1) c.host.console_out(value);
        } else if constexpr (C::graphical) {
            // The chip decrements B before it puts BC on the bus.
            bus_out(c, static_cast<uint16_t>(((s.b - 1) & 0xFF) << 8 | s.c), value);
        } else {
            c.host.port_out(static_cast<uint8_t>(s.c), value);
        }
        s.set_hl(s.hl() + delta);
        s.b = (s.b - 1) & 0xFF;
        ++steps;
    } while (Repeat && s.b != 0);
    s.flag_z = s.b == 0;
    s.flag_n = 1;
    count(c, Repeat ? block_count(steps) : Dec ? 4 : 3);
    return c.state.pc;
}

} // namespace z80::detail
