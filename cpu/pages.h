// The six opcode pages: which entries hold an instruction, and the 256-entry handler tables
// built from the instruction families at compile time.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "decode.h"
#include "ops_bits.h"
#include "ops_block.h"
#include "ops_extended.h"
#include "ops_index.h"
#include "ops_main.h"

namespace z80 {

/// CB page: everything but the shift-left-and-set row 30 to 37.
constexpr bool cb_defined(uint8_t op) { return !(x(op) == 0 && y(op) == shift_sll); }

/// ED page: the 56 documented second bytes; the duplicate NEG/RETN/IM encodings,
/// ED 63/6B, IN F,(C) and OUT (C),0 are not among them.
constexpr bool ed_defined(uint8_t op) {
    const int yy = y(op), zz = z(op);
    if (x(op) == 2) return zz <= 3 && yy >= 4;  // LDI ... OTDR
    if (x(op) != 1) return false;
    switch (zz) {
    case 0: case 1: return yy != 6;                   // IN r,(C) / OUT (C),r
    case 2: return true;                              // SBC HL,rr / ADC HL,rr
    case 3: return p(op) != pair_hl;                  // LD (nn),rr / LD rr,(nn)
    case 4: return yy == 0;                           // NEG
    case 5: return yy <= 1;                           // RETN, RETI
    case 6: return yy == 0 || yy == 2 || yy == 3;     // IM 0, IM 1, IM 2
    default: return yy <= 5;                          // LD I,A ... RLD
    }
}

/// DD and FD pages: the 40 documented index forms.
constexpr bool index_defined(uint8_t op) {
    switch (x(op)) {
    case 0:
        switch (op) {
        case 0x09: case 0x19: case 0x29: case 0x39: case 0x21: case 0x22: case 0x2A:
        case 0x23: case 0x2B: case 0x34: case 0x35: case 0x36: return true;
        default: return false;
        }
    case 1: return (z(op) == reg_mem) != (y(op) == reg_mem);  // LD r,(IX+d), LD (IX+d),r
    case 2: return z(op) == reg_mem;                          // ALU (IX+d)
    default:
        switch (op) {
        case 0xCB: case 0xE1: case 0xE3: case 0xE5: case 0xE9: case 0xF9: return true;
        default: return false;
        }
    }
}

/// DDCB/FDCB page: the forms on (IX+d) alone (final byte ending in 6 or E), without row 36.
constexpr bool index_cb_defined(uint8_t op) {
    return z(op) == reg_mem && !(x(op) == 0 && y(op) == shift_sll);
}

namespace detail {

/// An instruction handler: pc is the address after the byte that selected it, the result
/// the address of the next instruction. Keeping PC in registers across the dispatch saves
/// a round trip through memory per instruction; a handler that calls a hook stores PC
/// first, so that the host sees (and may change) it.
template <class C> using Handler = uint16_t (*)(C &, uint16_t pc);

/// Handler tables of one processor build.
template <class C> struct Pages {
    static const std::array<Handler<C>, 256> main, cb, ed, dd, fd, index_cb;
};

/// Any entry without an instruction. The graphical build marks it and skips one more byte
/// without touching the cycle count; the terminal build hands it to the host and restarts
/// at 0000.
template <class C> uint16_t undefined(C &c, uint16_t pc) {
    if constexpr (C::graphical) {
        c.state.illegal_seen = 1;
        return static_cast<uint16_t>(pc + 1);
    } else {
        c.state.pc = pc;
        c.host.illegal_instruction(pc, c.memory[pc]);
        return 0;
    }
}

template <class C> uint16_t cb_prefix(C &c, uint16_t pc) {
    const uint8_t op = fetch8(c, pc);
    return Pages<C>::cb[op](c, pc);
}

template <class C> uint16_t ed_prefix(C &c, uint16_t pc) {
    const uint8_t op = fetch8(c, pc);
    return Pages<C>::ed[op](c, pc);
}

template <class C, bool IY> uint16_t index_prefix(C &c, uint16_t pc) {
    const uint8_t op = fetch8(c, pc);
    return (IY ? Pages<C>::fd : Pages<C>::dd)[op](c, pc);
}

/// DD CB d op: the address is formed from d before the final byte is read; the final page
/// is shared by IX and IY.
template <class C, bool IY> uint16_t index_cb_prefix(C &c, uint16_t pc) {
    c.index_address = index_ea<IY>(c, pc);
    const uint8_t op = fetch8(c, pc);
    return Pages<C>::index_cb[op](c, pc);
}

template <class C, int Op> constexpr Handler<C> main_entry() {
    constexpr uint8_t op = Op;
    constexpr int X = x(op), Y = y(op), Z = z(op), P = p(op), Q = q(op);
    if constexpr (X == 1) {
        if constexpr (Y == reg_mem && Z == reg_mem) return &halt<C>;
        else return &ld_r_r<C, Y, Z>;                          // LD r,r'
    } else if constexpr (X == 2) {
        return &alu_r<C, Y, Z>;                                // ADD A,r ... CP r
    } else if constexpr (X == 0) {
        if constexpr (Z == 0) {
            if constexpr (Y == 0) return &nop<C>;
            else if constexpr (Y == 1) return &ex_af_af<C>;
            else if constexpr (Y == 2) return &djnz<C>;
            else if constexpr (Y == 3) return &jr_d<C>;
            else return &jr_cc_d<C, Y - 4>;                    // JR NZ/Z/NC/C,d
        } else if constexpr (Z == 1) {
            if constexpr (Q == 0) return &ld_rp_nn<C, P>;
            else return &add_hl_rp<C, P>;
        } else if constexpr (Z == 2) {
            if constexpr (op == 0x02 || op == 0x12) return &ld_rp_a<C, P>;   // LD (BC),A / (DE),A
            else if constexpr (op == 0x0A || op == 0x1A) return &ld_a_rp<C, P>;
            else if constexpr (op == 0x22) return &ld_ind_nn_hl<C>;
            else if constexpr (op == 0x2A) return &ld_hl_ind_nn<C>;
            else if constexpr (op == 0x32) return &ld_nn_a<C>;
            else return &ld_a_nn<C>;                           // 3A
        } else if constexpr (Z == 3) {
            if constexpr (Q == 0) return &inc_rp<C, P>;
            else return &dec_rp<C, P>;
        } else if constexpr (Z == 4) {
            return &inc_r<C, Y>;
        } else if constexpr (Z == 5) {
            return &dec_r<C, Y>;
        } else if constexpr (Z == 6) {
            return &ld_r_n<C, Y>;
        } else {
            constexpr Handler<C> row[8] = {&rlca<C>, &rrca<C>, &rla<C>, &rra<C>,
                                           &daa_op<C>, &cpl<C>, &scf<C>, &ccf<C>};
            return row[Y];
        }
    } else {
        if constexpr (Z == 0) {
            return &ret_cc<C, Y>;
        } else if constexpr (Z == 1) {
            if constexpr (Q == 0) return &pop_rp2<C, P>;
            else {
                constexpr Handler<C> row[4] = {&ret<C>, &exx<C>, &jp_hl<C>, &ld_sp_hl<C>};
                return row[P];
            }
        } else if constexpr (Z == 2) {
            return &jp_cc_nn<C, Y>;
        } else if constexpr (Z == 3) {
            constexpr Handler<C> row[8] = {&jp_nn<C>, &cb_prefix<C>, &out_n_a<C>, &in_a_n<C>,
                                           &ex_sp_hl<C>, &ex_de_hl<C>, &di<C>, &ei<C>};
            return row[Y];
        } else if constexpr (Z == 4) {
            return &call_cc_nn<C, Y>;
        } else if constexpr (Z == 5) {
            if constexpr (Q == 0) return &push_rp2<C, P>;
            else {
                constexpr Handler<C> row[4] = {&call_nn<C>, &index_prefix<C, false>,
                                               &ed_prefix<C>, &index_prefix<C, true>};
                return row[P];
            }
        } else if constexpr (Z == 6) {
            return &alu_n<C, Y>;
        } else {
            return &rst<C, Y * 8>;
        }
    }
}

template <class C, int Op> constexpr Handler<C> cb_entry() {
    constexpr uint8_t op = Op;
    constexpr int X = x(op), Y = y(op), Z = z(op);
    if constexpr (!cb_defined(op)) return &undefined<C>;
    else if constexpr (X == 0) return &shift_r<C, Y, Z>;       // RLC r ... SRL r
    else if constexpr (X == 1) return &bit_r<C, Y, Z>;
    else if constexpr (X == 2) return &res_r<C, Y, Z>;
    else return &set_bit_r<C, Y, Z>;
}

template <class C, int Op> constexpr Handler<C> ed_entry() {
    constexpr uint8_t op = Op;
    constexpr int Y = y(op), Z = z(op), P = p(op), Q = q(op);
    if constexpr (!ed_defined(op)) {
        return &undefined<C>;
    } else if constexpr (x(op) == 2) {                         // block row: A0 ... BB
        constexpr bool dec = Y & 1, repeat = Y >= 6;
        constexpr Handler<C> row[4] = {&ld_block<C, dec, repeat>, &cp_block<C, dec, repeat>,
                                       &in_block<C, dec, repeat>, &out_block<C, dec, repeat>};
        return row[Z];
    } else if constexpr (Z == 0) {
        return &in_r_c<C, Y>;
    } else if constexpr (Z == 1) {
        return &out_c_r<C, Y>;
    } else if constexpr (Z == 2) {
        if constexpr (Q == 0) return &sbc_hl_rp<C, P>;
        else return &adc_hl_rp<C, P>;
    } else if constexpr (Z == 3) {
        if constexpr (Q == 0) return &ld_ind_nn_rp<C, P>;
        else return &ld_rp_ind_nn<C, P>;
    } else if constexpr (Z == 4) {
        return &neg<C>;
    } else if constexpr (Z == 5) {
        return &retn<C, Y == 1>;                               // RETN (45), RETI (4D)
    } else if constexpr (Z == 6) {
        return &im<C, Y == 0 ? 0 : Y - 1>;                     // IM 0 (46), 1 (56), 2 (5E)
    } else {
        constexpr Handler<C> row[6] = {&ld_i_a<C>, &ld_r_a<C>, &ld_a_i<C>, &ld_a_r<C>,
                                       &rotate_digit<C, false>, &rotate_digit<C, true>};
        return row[Y];                                         // LD I,A ... RRD, RLD
    }
}

template <class C, bool IY, int Op> constexpr Handler<C> index_entry() {
    constexpr uint8_t op = Op;
    constexpr int Y = y(op), Z = z(op), P = p(op);
    if constexpr (!index_defined(op)) return &undefined<C>;
    else if constexpr (x(op) == 1 && Z == reg_mem) return &ld_r_ix_d<C, IY, Y>;
    else if constexpr (x(op) == 1) return &ld_ix_d_r<C, IY, Z>;
    else if constexpr (x(op) == 2) return &alu_ix_d<C, IY, Y>;
    else if constexpr (Z == 1 && x(op) == 0) {
        if constexpr (op == 0x21) return &ld_ix_nn<C, IY>;
        else return &add_ix_rp<C, IY, P>;                      // 09, 19, 29, 39
    }
    else if constexpr (op == 0x22) return &ld_ind_nn_ix<C, IY>;
    else if constexpr (op == 0x2A) return &ld_ix_ind_nn<C, IY>;
    else if constexpr (op == 0x23) return &inc_ix<C, IY>;
    else if constexpr (op == 0x2B) return &dec_ix<C, IY>;
    else if constexpr (op == 0x34) return &inc_ix_d<C, IY>;
    else if constexpr (op == 0x35) return &dec_ix_d<C, IY>;
    else if constexpr (op == 0x36) return &ld_ix_d_n<C, IY>;
    else if constexpr (op == 0xCB) return &index_cb_prefix<C, IY>;
    else if constexpr (op == 0xE1) return &pop_ix<C, IY>;
    else if constexpr (op == 0xE3) return &ex_sp_ix<C, IY>;
    else if constexpr (op == 0xE5) return &push_ix<C, IY>;
    else if constexpr (op == 0xE9) return &jp_ix<C, IY>;
    else return &ld_sp_ix<C, IY>;                              // F9
}

template <class C, int Op> constexpr Handler<C> index_cb_entry() {
    constexpr uint8_t op = Op;
    constexpr int X = x(op), Y = y(op);
    if constexpr (!index_cb_defined(op)) return &undefined<C>;
    else if constexpr (X == 0) return &shift_ea<C, Y>;
    else if constexpr (X == 1) return &bit_ea<C, Y>;
    else if constexpr (X == 2) return &res_ea<C, Y>;
    else return &set_ea<C, Y>;
}

template <class C, size_t... I>
constexpr std::array<Handler<C>, 256> make_main(std::index_sequence<I...>) {
    return {main_entry<C, I>()...};
}
template <class C, size_t... I>
constexpr std::array<Handler<C>, 256> make_cb(std::index_sequence<I...>) {
    return {cb_entry<C, I>()...};
}
template <class C, size_t... I>
constexpr std::array<Handler<C>, 256> make_ed(std::index_sequence<I...>) {
    return {ed_entry<C, I>()...};
}
template <class C, bool IY, size_t... I>
constexpr std::array<Handler<C>, 256> make_index(std::index_sequence<I...>) {
    return {index_entry<C, IY, I>()...};
}
template <class C, size_t... I>
constexpr std::array<Handler<C>, 256> make_index_cb(std::index_sequence<I...>) {
    return {index_cb_entry<C, I>()...};
}

using Bytes = std::make_index_sequence<256>;

template <class C> constinit const std::array<Handler<C>, 256> Pages<C>::main = make_main<C>(Bytes{});
template <class C> constinit const std::array<Handler<C>, 256> Pages<C>::cb = make_cb<C>(Bytes{});
template <class C> constinit const std::array<Handler<C>, 256> Pages<C>::ed = make_ed<C>(Bytes{});
template <class C>
constinit const std::array<Handler<C>, 256> Pages<C>::dd = make_index<C, false>(Bytes{});
template <class C>
constinit const std::array<Handler<C>, 256> Pages<C>::fd = make_index<C, true>(Bytes{});
template <class C>
constinit const std::array<Handler<C>, 256> Pages<C>::index_cb = make_index_cb<C>(Bytes{});

} // namespace detail
} // namespace z80
