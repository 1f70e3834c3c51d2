// The Z80 instruction forms: one table of rows per keyword, tried in order.
#include "encoder_forms.h"

#include <algorithm>
#include <initializer_list>

namespace marlin::encoding {
namespace {

using enum Shape;

// Template items. Operands are numbered 1 and 2 as on the source line.
constexpr Item B(int byte) { return {Emit::Byte, static_cast<uint8_t>(byte), 0}; }
// reg adds the operand's register field to base; reg8 adds eight times it.
constexpr Item reg(int base, uint8_t op) { return {Emit::PlusReg, static_cast<uint8_t>(base), op}; }
constexpr Item reg8(int base, uint8_t op) { return {Emit::PlusReg8, static_cast<uint8_t>(base), op}; }
constexpr Item regs(int base) { return {Emit::PlusRegs, static_cast<uint8_t>(base), 0}; }
constexpr Item cond8(int base, uint8_t op) { return {Emit::PlusCond8, static_cast<uint8_t>(base), op}; }
constexpr Item prefix(uint8_t op) { return {Emit::Prefix, 0, op}; }
constexpr Item disp(uint8_t op) { return {Emit::Disp, 0, op}; }
constexpr Item imm(uint8_t op) { return {Emit::Imm, 0, op}; }
constexpr Item word(uint8_t op) { return {Emit::Word, 0, op}; }
constexpr Item word_at(uint8_t op) { return {Emit::WordAt, 0, op}; }
constexpr Item port(uint8_t op) { return {Emit::Port, 0, op}; }
constexpr Item rel(uint8_t op) { return {Emit::Rel, 0, op}; }
constexpr Item restart(uint8_t op) { return {Emit::Restart, 0, op}; }
constexpr Item mode(uint8_t op) { return {Emit::Mode, 0, op}; }
// The bit number always comes from operand 1.
constexpr Item bit(int base) { return {Emit::Bit, static_cast<uint8_t>(base), 1}; }

// Copies the items into the row in order, and item_count becomes their number.
constexpr Form form(Shape first, Shape second, std::initializer_list<Item> items) {
    Form f;
    f.first = first;
    f.second = second;
    for (const Item &item : items) f.items[f.item_count++] = item;
    return f;
}

// A row that only fails: the errors in `mask` and `zero_bytes` zero bytes.
constexpr Form failure(Shape first, Shape second, uint8_t mask, int zero_bytes) {
    // The zero bytes are ordinary B(0) items, so the row's size is zero_bytes and its mask is
    // recorded when it is chosen. JR's failure(Cond, Present, E1, 2) keeps the usual two-byte JR
    // size.
    Form f;
    f.first = first;
    f.second = second;
    while (f.item_count < zero_bytes) f.items[f.item_count++] = B(0);
    f.errors = mask;
    return f;
}

template <size_t... N>
constexpr auto join(const std::array<Form, N> &...parts) {
    std::array<Form, (N + ...)> out{};
    size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), out.begin() + at), at += N), ...);
    return out;
}

// ADD, ADC, SBC with A: A,r / A,(HL) / A,(IX+d) / A,n; an unusable operand 2 gets 2 bytes.
constexpr std::array<Form, 4> accumulator_forms(int b) {
    // With b = 0x80 (ADD), A,(HL) gives 0x86 and A,n gives 0xC6; ADC (0x88) gives 0x8E and 0xCE,
    // and SBC (0x98) gives 0x9E and 0xDE.
    return {
        form(A, Reg, {reg(b, 2)}),
        form(A, AtHL, {B(b + 6)}),
        form(A, Indexed, {prefix(2), B(b + 6), disp(2)}).on_fail2(2, 2),
        form(A, Any, {B(b + 0x46), imm(2)}),
    };
}

// ADC and SBC HL,rr: ED b / b+10 / b+20 / b+30.
constexpr std::array<Form, 5> hl_pair_forms(int b) {
    // ADC uses b = 0x4A, so HL,DE gives ED 5A; SBC uses 0x42, so HL,SP gives ED 72. Any other
    // operand 2 after HL hits the E2 row.
    return {
        form(HL, BC, {B(0xED), B(b)}),
        form(HL, DE, {B(0xED), B(b + 0x10)}),
        form(HL, HL, {B(0xED), B(b + 0x20)}),
        form(HL, SP, {B(0xED), B(b + 0x30)}),
        failure(HL, Any, E2, 0),
    };
}

// The HL and index-pair failure rows come right after their own rows. Operand 2 of a bad ADD HL,x
// draws E2, and a bad operand 1 reaches the final E1 row. SameIndexPair rejects ADD IX,IY, which
// falls to E2.
constexpr auto add_forms = join(accumulator_forms(0x80), std::array{
    form(HL, BC, {B(0x09)}),
    form(HL, DE, {B(0x19)}),
    form(HL, HL, {B(0x29)}),
    form(HL, SP, {B(0x39)}),
    failure(HL, Any, E2, 0),
    form(IndexPair, BC, {prefix(1), B(0x09)}),
    form(IndexPair, DE, {prefix(1), B(0x19)}),
    form(IndexPair, SameIndexPair, {prefix(1), B(0x29)}),
    form(IndexPair, SP, {prefix(1), B(0x39)}),
    failure(IndexPair, Any, E2, 0),
    failure(Any, Any, E1, 0),
});

// ADC and SBC take A or HL as operand 1; anything else reaches the E1 row.
constexpr auto adc_forms = join(accumulator_forms(0x88), hl_pair_forms(0x4A),
                                std::array{failure(Any, Any, E1, 0)});
constexpr auto sbc_forms = join(accumulator_forms(0x98), hl_pair_forms(0x42),
                                std::array{failure(Any, Any, E1, 0)});

// SUB, AND, XOR, OR, CP: r / (HL) / (IX+d) / n; an unusable operand gets 2 bytes.
constexpr std::array<Form, 4> logic_forms(int b) {
    // Only operand 1 is matched, so operand 2 never selects a row. The keyword's limit of one
    // operand lets the caller warn about a second one. SUB n gives 0xD6 and CP n gives 0xFE.
    return {
        form(Reg, Any, {reg(b, 1)}),
        form(AtHL, Any, {B(b + 6)}),
        form(Indexed, Any, {prefix(1), B(b + 6), disp(1)}).on_fail1(1, 2),
        form(Any, Any, {B(b + 0x46), imm(1)}),
    };
}
constexpr auto sub_forms = logic_forms(0x90);
constexpr auto and_forms = logic_forms(0xA0);
constexpr auto xor_forms = logic_forms(0xA8);
constexpr auto or_forms = logic_forms(0xB0);
constexpr auto cp_forms = logic_forms(0xB8);

// INC (d = 0) and DEC (d = 1).
constexpr std::array<Form, 9> step_forms(int d) {
    // INC r is 0x04 plus eight times the field, and DEC r 0x05 plus it. INC BC is 0x03 and DEC BC
    // is 0x0B.
    return {
        form(Reg, Any, {reg8(0x04 + d, 1)}),
        form(AtHL, Any, {B(0x34 + d)}),
        form(Indexed, Any, {prefix(1), B(0x34 + d), disp(1)}).on_fail1(1, 0),
        form(BC, Any, {B(0x03 + 8 * d)}),
        form(DE, Any, {B(0x13 + 8 * d)}),
        form(HL, Any, {B(0x23 + 8 * d)}),
        form(SP, Any, {B(0x33 + 8 * d)}),
        form(IndexPair, Any, {prefix(1), B(0x23 + 8 * d)}),
        failure(Any, Any, E1, 0),
    };
}
constexpr auto inc_forms = step_forms(0);
constexpr auto dec_forms = step_forms(1);

// RLC, RRC, RL, RR, SLA, SRA, SRL: the displacement comes before the opcode byte.
constexpr std::array<Form, 4> rotate_forms(int b) {
    // Every form starts with 0xCB. The opcode byte is base plus the register field, or base + 6
    // for (HL) and indexed operands.
    return {
        form(Reg, Any, {B(0xCB), reg(b, 1)}),
        form(AtHL, Any, {B(0xCB), B(b + 6)}),
        form(Indexed, Any, {prefix(1), B(0xCB), disp(1), B(b + 6)}).on_fail1(1, 0),
        failure(Any, Any, E1, 0),
    };
}
constexpr auto rlc_forms = rotate_forms(0x00);
constexpr auto rrc_forms = rotate_forms(0x08);
constexpr auto rl_forms = rotate_forms(0x10);
constexpr auto rr_forms = rotate_forms(0x18);
constexpr auto sla_forms = rotate_forms(0x20);
constexpr auto sra_forms = rotate_forms(0x28);
constexpr auto srl_forms = rotate_forms(0x38);

// BIT, RES, SET k,r / k,(HL) / k,(IX+d); an unusable k keeps the form's size.
constexpr std::array<Form, 4> bit_forms(int b) {
    // Operand 2 picks the row, and the opcode is base + 8*k plus operand 2's field.
    return {
        form(Any, Reg, {B(0xCB), bit(b)}),
        form(Any, AtHL, {B(0xCB), bit(b)}),
        form(Any, Indexed, {prefix(2), B(0xCB), disp(2), bit(b)}).on_fail2(2, 0),
        failure(Any, Any, E2, 0),
    };
}
constexpr auto bit_test_forms = bit_forms(0x40);
constexpr auto res_forms = bit_forms(0x80);
constexpr auto set_forms = bit_forms(0xC0);

// (HL) and (IX)/(IY) are matched first. A condition counts only when operand 2 is present;
// otherwise operand 1 is taken as the target, and a second operand draws warning 4.
constexpr auto jp_forms = std::array{
    form(AtHL, Any, {B(0xE9)}),
    form(AtIndexPair, Any, {prefix(1), B(0xE9)}),
    form(Cond, Present, {cond8(0xC2, 1), word(2)}),
    form(Any, Any, {B(0xC3), word(1)}).warn_second(4),
};

constexpr auto call_forms = std::array{
    form(Cond, Present, {cond8(0xC4, 1), word(2)}),
    form(Any, Any, {B(0xCD), word(1)}).warn_second(4),
};

// JrCond allows only condition codes 0..3, so any other condition with a target gives E1 and two
// zero bytes.
constexpr auto jr_forms = std::array{
    form(JrCond, Present, {cond8(0x20, 1), rel(2)}),
    failure(Cond, Present, E1, 2),
    form(Any, Any, {B(0x18), rel(1)}).warn_second(2),
};

constexpr auto djnz_forms = std::array{
    form(Any, Any, {B(0x10), rel(1)}).warn_second(2),
};

// No operand gives 0xC9, and a condition gives 0xC0 + 8*cond. Anything else still emits 0xC9 but
// records E1.
constexpr auto ret_forms = std::array{
    form(Empty, Any, {B(0xC9)}),
    form(Cond, Any, {cond8(0xC0, 1)}),
    form(Any, Any, {B(0xC9)}).with_errors(E1),
};

// These rows take any operand; ItemWriter checks the value range.
constexpr auto rst_forms = std::array{form(Any, Any, {restart(1)})};
constexpr auto im_forms = std::array{form(Any, Any, {B(0xED), mode(1)})};

// IN r,(C) gives ED plus 0x40 + 8*field, and IN A,(n) gives DB n; any other pair gives both errors
// and two zero bytes.
constexpr auto in_forms = std::array{
    form(Reg, AtC, {B(0xED), reg8(0x40, 1)}),
    form(A, Any, {B(0xDB), port(2)}),
    failure(Any, Any, E1 | E2, 2),
};

// OUT (C),r gives ED plus 0x41 + 8*field, and OUT (n),A gives D3 n. An indirect operand 1 with a
// wrong operand 2 draws only E2.
constexpr auto out_forms = std::array{
    form(AtC, Reg, {B(0xED), reg8(0x41, 2)}),
    form(Indirect, A, {B(0xD3), port(1)}).on_fail1(2, 2),
    failure(Indirect, Any, E2, 2),
    failure(Any, Any, E1 | E2, 2),
};

// EX takes AF,AF', DE,HL, (SP),HL and (SP),IX/IY. Any other operand 2 after (SP) draws E2, and any
// other pair draws both errors.
constexpr auto ex_forms = std::array{
    form(AF, AFAlt, {B(0x08)}),
    form(DE, HL, {B(0xEB)}),
    form(AtSP, HL, {B(0xE3)}),
    form(AtSP, IndexPair, {prefix(2), B(0xE3)}),
    failure(AtSP, Any, E2, 0),
    failure(Any, Any, E1 | E2, 0),
};

// PUSH (b = C5) and POP (b = C1).
constexpr std::array<Form, 6> stack_forms(int b) {
    // PUSH gives C5, D5, E5, F5 for BC, DE, HL, AF; POP gives C1..F1. IX and IY use the HL opcode
    // after their prefix.
    return {
        form(BC, Any, {B(b)}),
        form(DE, Any, {B(b + 0x10)}),
        form(HL, Any, {B(b + 0x20)}),
        form(AF, Any, {B(b + 0x30)}),
        form(IndexPair, Any, {prefix(1), B(b + 0x20)}),
        failure(Any, Any, E1, 0),
    };
}
constexpr auto push_forms = stack_forms(0xC5);
constexpr auto pop_forms = stack_forms(0xC1);

// LD: the order matters ("A" before r, a lower-case "a" is only an r; (IX+d) before
// the indirect forms; a parenthesised value is indirect only where a row says so).
constexpr auto ld_forms = std::array{
    form(A, Reg, {reg(0x78, 2)}),
    form(A, AtBC, {B(0x0A)}),
    form(A, AtDE, {B(0x1A)}),
    form(A, AtHL, {B(0x7E)}),
    form(A, I, {B(0xED), B(0x57)}),
    form(A, R, {B(0xED), B(0x5F)}),
    form(A, Indexed, {prefix(2), B(0x7E), disp(2)}),
    form(A, NotIndirect, {B(0x3E), imm(2)}),
    form(A, Indirect, {B(0x3A), word_at(2)}),
    form(Reg, Reg, {regs(0x40)}),
    form(Reg, AtHL, {reg8(0x46, 1)}),
    form(Reg, NotIndexed, {reg8(0x06, 1), imm(2)}),
    form(Reg, Indexed, {prefix(2), reg8(0x46, 1), disp(2)}),
    form(AtHL, Reg, {reg(0x70, 2)}),
    form(AtHL, Any, {B(0x36), imm(2)}),
    form(Indexed, Reg, {prefix(1), reg(0x70, 2), disp(1)}),
    form(Indexed, Any, {prefix(1), B(0x36), disp(1), imm(2)}).on_fail1(1, 3),
    form(AtBC, A, {B(0x02)}),
    failure(AtBC, Any, E2, 0),
    form(AtDE, A, {B(0x12)}),
    failure(AtDE, Any, E2, 0),
    form(I, A, {B(0xED), B(0x47)}),
    failure(I, Any, E2, 0),
    form(R, A, {B(0xED), B(0x4F)}),
    failure(R, Any, E2, 0),
    form(HL, Indirect, {B(0x2A), word_at(2)}),
    form(HL, Any, {B(0x21), word(2)}),
    form(SP, HL, {B(0xF9)}),
    form(SP, IndexPair, {prefix(2), B(0xF9)}),
    form(SP, Indirect, {B(0xED), B(0x7B), word_at(2)}),
    form(SP, Any, {B(0x31), word(2)}),
    form(BC, Indirect, {B(0xED), B(0x4B), word_at(2)}),
    form(DE, Indirect, {B(0xED), B(0x5B), word_at(2)}),
    form(BC, Any, {B(0x01), word(2)}),
    form(DE, Any, {B(0x11), word(2)}),
    form(IndexPair, Indirect, {prefix(1), B(0x2A), word_at(2)}),
    form(IndexPair, Any, {prefix(1), B(0x21), word(2)}),
    form(Indirect, A, {B(0x32), word_at(1)}),
    form(Indirect, HL, {B(0x22), word_at(1)}),
    form(Indirect, BC, {B(0xED), B(0x43), word_at(1)}),
    form(Indirect, DE, {B(0xED), B(0x53), word_at(1)}),
    form(Indirect, SP, {B(0xED), B(0x73), word_at(1)}),
    form(Indirect, IndexPair, {prefix(2), B(0x22), word_at(1)}),
    failure(Indirect, Any, E2, 0),
    failure(Any, Any, E1, 0),
};

// Rows for instructions without operands; for one-byte rows only bytes[0] is used, and the second
// byte stays 0.
struct NoOperandRow {
    Keyword keyword;
    std::array<uint8_t, 2> bytes;
    uint8_t size;
};

constexpr NoOperandRow no_operand_table[] = {
    {Keyword::CCF, {0x3F}, 1},        {Keyword::CPD, {0xED, 0xA9}, 2},
    {Keyword::CPDR, {0xED, 0xB9}, 2}, {Keyword::CPI, {0xED, 0xA1}, 2},
    {Keyword::CPIR, {0xED, 0xB1}, 2}, {Keyword::CPL, {0x2F}, 1},
    {Keyword::DAA, {0x27}, 1},        {Keyword::DI, {0xF3}, 1},
    {Keyword::EI, {0xFB}, 1},         {Keyword::EXX, {0xD9}, 1},
    {Keyword::HALT, {0x76}, 1},       {Keyword::IND, {0xED, 0xAA}, 2},
    {Keyword::INDR, {0xED, 0xBA}, 2}, {Keyword::INI, {0xED, 0xA2}, 2},
    {Keyword::INIR, {0xED, 0xB2}, 2}, {Keyword::LDD, {0xED, 0xA8}, 2},
    {Keyword::LDDR, {0xED, 0xB8}, 2}, {Keyword::LDI, {0xED, 0xA0}, 2},
    {Keyword::LDIR, {0xED, 0xB0}, 2}, {Keyword::NEG, {0xED, 0x44}, 2},
    {Keyword::NOP, {0x00}, 1},        {Keyword::OTDR, {0xED, 0xBB}, 2},
    {Keyword::OTIR, {0xED, 0xB3}, 2}, {Keyword::OUTD, {0xED, 0xAB}, 2},
    {Keyword::OUTI, {0xED, 0xA3}, 2}, {Keyword::RETI, {0xED, 0x4D}, 2},
    {Keyword::RETN, {0xED, 0x45}, 2}, {Keyword::RLA, {0x17}, 1},
    {Keyword::RLCA, {0x07}, 1},       {Keyword::RLD, {0xED, 0x6F}, 2},
    {Keyword::RRA, {0x1F}, 1},        {Keyword::RRCA, {0x0F}, 1},
    {Keyword::RRD, {0xED, 0x67}, 2},  {Keyword::SCF, {0x37}, 1},
};

struct OperandRow {
    Keyword keyword;
    uint8_t max_operands;
    std::span<const Form> forms;
};

// max_operands is the largest operand count the keyword accepts.
constexpr OperandRow operand_table[] = {
    {Keyword::ADC, 2, adc_forms},     {Keyword::ADD, 2, add_forms},
    {Keyword::AND, 1, and_forms},     {Keyword::BIT, 2, bit_test_forms},
    {Keyword::CALL, 2, call_forms},   {Keyword::CP, 1, cp_forms},
    {Keyword::DEC, 1, dec_forms},     {Keyword::DJNZ, 1, djnz_forms},
    {Keyword::EX, 2, ex_forms},       {Keyword::IM, 1, im_forms},
    {Keyword::IN, 2, in_forms},       {Keyword::INC, 1, inc_forms},
    {Keyword::JP, 2, jp_forms},       {Keyword::JR, 2, jr_forms},
    {Keyword::LD, 2, ld_forms},       {Keyword::OR, 1, or_forms},
    {Keyword::OUT, 2, out_forms},     {Keyword::POP, 1, pop_forms},
    {Keyword::PUSH, 1, push_forms},   {Keyword::RES, 2, res_forms},
    {Keyword::RET, 1, ret_forms},     {Keyword::RL, 1, rl_forms},
    {Keyword::RLC, 1, rlc_forms},     {Keyword::RR, 1, rr_forms},
    {Keyword::RRC, 1, rrc_forms},     {Keyword::RST, 1, rst_forms},
    {Keyword::SBC, 2, sbc_forms},     {Keyword::SET, 2, set_forms},
    {Keyword::SLA, 1, sla_forms},     {Keyword::SRA, 1, sra_forms},
    {Keyword::SRL, 1, srl_forms},     {Keyword::SUB, 1, sub_forms},
    {Keyword::XOR, 1, xor_forms},
};

// Built at compile time and indexed by the keyword's enum value. Keywords in neither table keep a
// value-initialised entry, whose instruction flag is false.
constexpr auto by_keyword = [] {
    std::array<InstructionForms, keyword_count> table{};
    for (const NoOperandRow &row : no_operand_table) {
        InstructionForms &entry = table[static_cast<size_t>(row.keyword)];
        entry.instruction = true;
        entry.fixed = row.bytes;
        entry.fixed_size = row.size;
    }
    for (const OperandRow &row : operand_table) {
        InstructionForms &entry = table[static_cast<size_t>(row.keyword)];
        entry.instruction = true;
        entry.max_operands = row.max_operands;
        entry.forms = row.forms;
    }
    return table;
}();

// Every forms table ends in a row that takes anything, so some row always matches.
constexpr bool every_table_is_total() {
    for (const OperandRow &row : operand_table) {
        const Form &last = row.forms.back();
        if (last.first != Any || last.second != Any) return false;
    }
    return true;
}
static_assert(every_table_is_total());
// The no-operand table has 34 rows and the operand table 33, so adding or dropping a row without
// updating 67 stops the build.
static_assert(std::size(no_operand_table) + std::size(operand_table) == 67,
              "every instruction keyword has a row");

bool is_named(const Operand &operand, Named named) { return operand.named == named; }

} // namespace

// Every keyword has an entry, so the lookup needs no miss case.
const InstructionForms &instruction_forms(Keyword keyword) {
    return by_keyword[static_cast<size_t>(keyword)];
}

// first is passed so that SameIndexPair can require operand 2 to name the same index pair as
// operand 1. Empty tests the text and Present the present flag.
bool shape_matches(Shape shape, const Operand &operand, const Operand &first) {
    switch (shape) {
    case Any: return true;
    case Empty: return operand.text.empty();
    case Present: return operand.present;
    case Reg: return operand.reg >= 0;
    case Cond: return operand.cond >= 0;
    case JrCond: return operand.cond >= 0 && operand.cond <= 3;
    case Indexed: return operand.indexed;
    case NotIndexed: return !operand.indexed;
    case Indirect: return operand.indirect;
    case NotIndirect: return !operand.indirect;
    case IndexPair: return is_named(operand, Named::IX) || is_named(operand, Named::IY);
    case SameIndexPair:
        return (is_named(operand, Named::IX) || is_named(operand, Named::IY)) &&
               operand.named == first.named;
    case AtIndexPair: return is_named(operand, Named::AtIX) || is_named(operand, Named::AtIY);
    case A: return is_named(operand, Named::A);
    case I: return is_named(operand, Named::I);
    case R: return is_named(operand, Named::R);
    case BC: return is_named(operand, Named::BC);
    case DE: return is_named(operand, Named::DE);
    case HL: return is_named(operand, Named::HL);
    case SP: return is_named(operand, Named::SP);
    case AF: return is_named(operand, Named::AF);
    case AFAlt: return is_named(operand, Named::AFAlt);
    case AtBC: return is_named(operand, Named::AtBC);
    case AtDE: return is_named(operand, Named::AtDE);
    case AtHL: return is_named(operand, Named::AtHL);
    case AtSP: return is_named(operand, Named::AtSP);
    case AtC: return is_named(operand, Named::AtC);
    }
    return false;
}

// Returns the first row in table order whose two shapes both match, which is why row order decides
// between overlapping shapes, or -1 when none matches.
int select_form(std::span<const Form> forms, const Operand &first, const Operand &second) {
    for (size_t i = 0; i < forms.size(); ++i)
        if (shape_matches(forms[i].first, first, first) &&
            shape_matches(forms[i].second, second, first))
            return static_cast<int>(i);
    return -1;
}

} // namespace marlin::encoding
