// Flag rules: parity, the 8-bit arithmetic and logic group, increments, shifts and DAA.
#pragma once

#include <array>
#include <cstdint>

#include "decode.h"
#include "z80_state.h"

namespace z80::detail {

/// 1 for an even number of 1 bits (zero included), as P/V reports parity.
inline constexpr std::array<uint8_t, 256> parity_table = [] {
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        int bits = 0;
        for (int b = 0; b < 8; ++b) bits += v >> b & 1;
        table[v] = static_cast<uint8_t>((bits & 1) == 0);
    }
    return table;
}();

/// S and Z from an 8-bit result.
inline void set_sz(Z80State &s, int v) {
    s.flag_s = v >> 7;
    s.flag_z = v == 0;
}

/// S, Z and P/V = parity from an 8-bit result.
inline void set_szp(Z80State &s, int v) {
    set_sz(s, v);
    s.flag_pv = parity_table[v];
}

/// ADD and ADC: carry_in is 0 for ADD. The overflow is carry into bit 7 xor carry out.
inline void add8(Z80State &s, int v, int carry_in) {
    int a = s.a;
    int sum = a + v + carry_in;
    s.flag_c = sum >> 8;
    s.flag_h = ((a & 0x0F) + (v & 0x0F) + carry_in) >> 4;
    s.flag_pv = (((a & 0x7F) + (v & 0x7F) + carry_in) >> 7) ^ s.flag_c;
    s.flag_n = 0;
    s.a = sum & 0xFF;
    set_sz(s, s.a);
}

/// SUB, SBC and CP: returns the difference modulo 256 with the flags set.
inline int sub8(Z80State &s, int v, int carry_in) {
    int a = s.a;
    int diff = a - v - carry_in;
    s.flag_c = diff < 0;
    s.flag_h = ((a & 0x0F) - (v & 0x0F) - carry_in) < 0;
    s.flag_pv = s.flag_c ^ (((a & 0x7F) - (v & 0x7F) - carry_in) < 0);
    s.flag_n = 1;
    diff &= 0xFF;
    set_sz(s, diff);
    return diff;
}

/// AND, XOR, OR: C and N cleared, H set only by AND.
inline void logic8(Z80State &s, int result, int half) {
    s.a = result;
    s.flag_c = 0;
    s.flag_n = 0;
    s.flag_h = half;
    set_szp(s, result);
}

/// The eight operations of the 8-bit arithmetic and logic group on A.
template <int Op> inline void alu(Z80State &s, int v) {
    if constexpr (Op == alu_add) add8(s, v, 0);
    else if constexpr (Op == alu_adc) add8(s, v, s.flag_c);
    else if constexpr (Op == alu_sub) s.a = sub8(s, v, 0);
    else if constexpr (Op == alu_sbc) s.a = sub8(s, v, s.flag_c);
    else if constexpr (Op == alu_and) logic8(s, s.a & v, 1);
    else if constexpr (Op == alu_xor) logic8(s, s.a ^ v, 0);
    else if constexpr (Op == alu_or) logic8(s, s.a | v, 0);
    else sub8(s, v, 0);  // CP: flags only
}

/// INC of an 8-bit operand; C is not touched.
inline int inc8(Z80State &s, int v) {
    int result = (v + 1) & 0xFF;
    s.flag_h = (v & 0x0F) == 0x0F;
    s.flag_pv = result == 0x80;
    s.flag_n = 0;
    set_sz(s, result);
    return result;
}

/// DEC of an 8-bit operand; C is not touched.
inline int dec8(Z80State &s, int v) {
    int result = (v - 1) & 0xFF;
    s.flag_h = (v & 0x0F) == 0;
    s.flag_pv = result == 0x7F;
    s.flag_n = 1;
    set_sz(s, result);
    return result;
}

/// A rotate or shift of the CB row: result with C, S, Z, P/V set and H, N cleared.
template <int Op> inline int shift(Z80State &s, int v) {
    static_assert(Op != shift_sll, "the shift-left-and-set row is not an instruction");
    int result;
    if constexpr (Op == shift_rlc) { s.flag_c = v >> 7; result = (v << 1 | v >> 7) & 0xFF; }
    else if constexpr (Op == shift_rrc) { s.flag_c = v & 1; result = v >> 1 | (v & 1) << 7; }
    else if constexpr (Op == shift_rl) { result = (v << 1 | s.flag_c) & 0xFF; s.flag_c = v >> 7; }
    else if constexpr (Op == shift_rr) { result = s.flag_c << 7 | v >> 1; s.flag_c = v & 1; }
    else if constexpr (Op == shift_sla) { s.flag_c = v >> 7; result = v << 1 & 0xFF; }
    else if constexpr (Op == shift_sra) { s.flag_c = v & 1; result = (v & 0x80) | v >> 1; }
    else { s.flag_c = v & 1; result = v >> 1; }
    s.flag_h = 0;
    s.flag_n = 0;
    set_szp(s, result);
    return result;
}

/// BIT b: Z is the complement of the bit; S, P/V and C keep their values.
inline void bit_test(Z80State &s, int v, int b) {
    s.flag_z = (v >> b & 1) ^ 1;
    s.flag_h = 1;
    s.flag_n = 0;
}

/// DAA in the model's own steps: C is only ever set, H follows the low nibble's correction.
inline void daa(Z80State &s) {
    int a = s.a;
    int lo = a & 0x0F;
    if (!s.flag_n) {
        if (s.flag_h || lo > 9) { s.flag_h = lo > 9; a += 6; }
        if (s.flag_c || (a >> 4) > 9) a += 0x60;
        if (a > 0xFF) { s.flag_c = 1; a -= 256; }
    } else {
        if (s.flag_h || lo > 9) { s.flag_h = lo < 6; a -= 6; }
        if (s.flag_c || (a >> 4) > 9) a -= 0x60;
        if (a < 0) { s.flag_c = 1; a += 256; }
    }
    s.a = a;
    set_szp(s, a);
}

} // namespace z80::detail
