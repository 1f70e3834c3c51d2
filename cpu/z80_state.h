// The Z80 register file with its six separate flags, as both simulators see it.
#pragma once

#include <cstdint>

namespace z80 {

/// Processor state. The 8-bit registers are held in ints so that intermediate
/// sums may leave 0..255 before they are reduced; every instruction leaves them
/// in range. There is no F register: F exists only as the six flag fields.
struct Z80State {
    int a = 0, b = 0, c = 0, d = 0, e = 0, h = 0, l = 0;
    int flag_s = 0, flag_z = 0, flag_h = 0, flag_pv = 0, flag_n = 0, flag_c = 0;
    int alt_a = 0, alt_b = 0, alt_c = 0, alt_d = 0, alt_e = 0, alt_h = 0, alt_l = 0;
    int alt_flag_s = 0, alt_flag_z = 0, alt_flag_h = 0, alt_flag_pv = 0, alt_flag_n = 0,
        alt_flag_c = 0;
    uint16_t pc = 0, sp = 0, ix = 0, iy = 0;
    int iff = 0, im = 0, i = 0, r = 0;
    /// Graphical build only: machine cycles of the instruction just executed.
    uint16_t cycles = 0;
    /// Graphical build only: set by an undefined opcode, cleared by the host.
    int illegal_seen = 0;

    /// F = S*128 + Z*64 + H*16 + P/V*4 + N*2 + C; bits 5 and 3 always read 0.
    uint8_t f() const {
        return static_cast<uint8_t>(flag_s << 7 | flag_z << 6 | flag_h << 4 | flag_pv << 2 |
                                    flag_n << 1 | flag_c);
    }
    void set_f(int value) {
        flag_s = value >> 7 & 1;
        flag_z = value >> 6 & 1;
        flag_h = value >> 4 & 1;
        flag_pv = value >> 2 & 1;
        flag_n = value >> 1 & 1;
        flag_c = value & 1;
    }
    uint16_t bc() const { return static_cast<uint16_t>(b << 8 | c); }
    uint16_t de() const { return static_cast<uint16_t>(d << 8 | e); }
    uint16_t hl() const { return static_cast<uint16_t>(h << 8 | l); }
    void set_bc(int v) { b = v >> 8 & 0xFF; c = v & 0xFF; }
    void set_de(int v) { d = v >> 8 & 0xFF; e = v & 0xFF; }
    void set_hl(int v) { h = v >> 8 & 0xFF; l = v & 0xFF; }
};

} // namespace z80
