// Decode fields of an opcode byte and the encodings they select.
#pragma once

#include <cstdint>

namespace z80 {

/// Bits 7-6: the quarter of the page.
constexpr int x(uint8_t op) { return op >> 6; }
/// Bits 5-3: destination register, operation, bit number or condition.
constexpr int y(uint8_t op) { return op >> 3 & 7; }
/// Bits 2-0: source register or sub-group.
constexpr int z(uint8_t op) { return op & 7; }
/// Bits 5-4: register pair.
constexpr int p(uint8_t op) { return op >> 4 & 3; }
/// Bit 3: second half of a pair group.
constexpr int q(uint8_t op) { return op >> 3 & 1; }

/// 8-bit operand encoding (r and r'): 6 is the byte at HL (or at IX/IY+d).
enum Reg8 { reg_b = 0, reg_c = 1, reg_d = 2, reg_e = 3, reg_h = 4, reg_l = 5, reg_mem = 6, reg_a = 7 };

/// Register pair encoding of LD rr,nn, INC rr, ADD HL,rr (rp) and of PUSH/POP (rp2).
enum Pair { pair_bc = 0, pair_de = 1, pair_hl = 2, pair_sp = 3, pair_af = 3 };

/// Conditions as encoded in bits 5-3 of JP cc, CALL cc, RET cc (JR cc uses 0 to 3).
enum Condition { cond_nz = 0, cond_z = 1, cond_nc = 2, cond_c = 3, cond_po = 4, cond_pe = 5,
                 cond_p = 6, cond_m = 7 };

/// Operation field of the 8-bit arithmetic and logic group: 0x80 + 8 * op + r, 0xC6 + 8 * op.
enum AluOp { alu_add = 0, alu_adc = 1, alu_sub = 2, alu_sbc = 3, alu_and = 4, alu_xor = 5,
             alu_or = 6, alu_cp = 7 };

/// Operation field of the CB rotate and shift row: 8 * op + r (6 has no instruction).
enum ShiftOp { shift_rlc = 0, shift_rrc = 1, shift_rl = 2, shift_rr = 3, shift_sla = 4,
               shift_sra = 5, shift_sll = 6, shift_srl = 7 };

} // namespace z80
