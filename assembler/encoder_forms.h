// The instruction forms as data: operand shapes, byte templates and failure rules per keyword.
#pragma once

#include "keyword.h"
#include "operand.h"

#include <array>
#include <cstdint>
#include <span>

namespace marlin::encoding {

/// What a form asks of one operand.
enum class Shape : uint8_t {
    Any,          ///< anything, also a missing operand
    Empty,        ///< an empty or missing field
    Present,      ///< the line has this operand (it may be empty)
    Reg,          ///< r, either case
    Cond,         ///< any condition
    JrCond,       ///< NZ, Z, NC or C
    Indexed,      ///< (IX+d), as the pass judges it
    NotIndexed,
    Indirect,     ///< "(" ... ")"
    NotIndirect,
    IndexPair,    ///< "IX" or "IY"
    SameIndexPair,///< the same "IX" / "IY" as operand 1
    AtIndexPair,  ///< "(IX)" or "(IY)"
    A, I, R, BC, DE, HL, SP, AF, AFAlt, AtBC, AtDE, AtHL, AtSP, AtC,
};

/// How one template item becomes code bytes. Items that evaluate an expression
/// name their operand; an operand's failure rule then applies.
enum class Emit : uint8_t {
    Byte,      ///< base
    PlusReg,   ///< base + register field of the operand
    PlusReg8,  ///< base + 8 * register field of the operand
    PlusRegs,  ///< base + 8 * field of operand 1 + field of operand 2 (LD r,r')
    PlusCond8, ///< base + 8 * condition code of the operand
    Prefix,    ///< DD / FD of the operand
    Disp,      ///< displacement of the indexed operand, -128..255
    Imm,       ///< 8-bit value, -128..255
    Word,      ///< 16-bit value, low byte first (two bytes)
    WordAt,    ///< 16-bit value inside the parentheses (two bytes)
    Port,      ///< value inside the parentheses, 0..255
    Rel,       ///< relative displacement to the target, -128..127
    Restart,   ///< C7 + p, p a multiple of 8 up to 56
    Mode,      ///< IM 0 / 1 / 2 as 46 / 56 / 5E
    Bit,       ///< base + 8 * k (operand 1, 0..7) + field of operand 2
};

struct Item {
    Emit emit = Emit::Byte;
    uint8_t base = 0;
    uint8_t operand = 0; ///< 1 or 2; 0 when the item reads no operand
};

/// What an unusable value of one operand records, and how many zero bytes the
/// line then gets; `bytes` -1 means the form's own size.
struct Failure {
    uint8_t code;
    int8_t bytes;
};

inline constexpr uint8_t E1 = 1, E2 = 2; ///< bits of Form::errors

/// One row of a forms table: operand shapes, byte template, failure rules.
/// Rows are tried in order and the first whose shapes match is taken; a
/// failure row is a template of zero bytes with the errors it always records.
struct Form {
    Shape first = Shape::Any;
    Shape second = Shape::Any;
    std::array<Item, 4> items{};
    uint8_t item_count = 0;
    Failure fail_first{1, -1};
    Failure fail_second{2, -1};
    uint8_t errors = 0;         ///< E1 / E2 recorded whenever the row is taken
    uint8_t second_warning = 0; ///< warning for a second operand (JP nn,x; JR e,x)

    constexpr Form on_fail1(uint8_t code, int8_t bytes) const {
        Form f = *this;
        f.fail_first = {code, bytes};
        return f;
    }
    constexpr Form on_fail2(uint8_t code, int8_t bytes) const {
        Form f = *this;
        f.fail_second = {code, bytes};
        return f;
    }
    constexpr Form warn_second(uint8_t code) const {
        Form f = *this;
        f.second_warning = code;
        return f;
    }
    constexpr Form with_errors(uint8_t mask) const {
        Form f = *this;
        f.errors = mask;
        return f;
    }
};

/// The byte count of a form's template.
constexpr int form_size(const Form &form) {
    int size = 0;
    for (int i = 0; i < form.item_count; ++i)
        size += form.items[i].emit == Emit::Word || form.items[i].emit == Emit::WordAt ? 2 : 1;
    return size;
}

/// An instruction keyword: either fixed bytes (no operands) or a forms table.
struct InstructionForms {
    bool instruction = false;
    uint8_t max_operands = 0;
    uint8_t fixed_size = 0;
    std::array<uint8_t, 2> fixed{};
    std::span<const Form> forms;
};

/// The keyword's entry; directives and the empty opcode are no instruction.
const InstructionForms &instruction_forms(Keyword keyword);

/// Whether `operand` has `shape`; `first` is operand 1 (for SameIndexPair).
bool shape_matches(Shape shape, const Operand &operand, const Operand &first);

/// Index of the first row of `forms` that the two operands match, -1 if none.
int select_form(std::span<const Form> forms, const Operand &first, const Operand &second);

} // namespace marlin::encoding
