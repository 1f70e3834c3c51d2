// The instruction encoder: picks the first matching form and fills in its bytes.
#include "encoder.h"

#include "encoder_forms.h"
#include "operand.h"

#include <algorithm>

namespace marlin {
namespace {

using namespace encoding;

// Classifies the line's first two operands once for the chosen pass. A missing operand is
// classified from empty text with present set to false.
struct LineOperands {
    Operand first;
    Operand second;

    LineOperands(Operands operands, Pass pass)
        : first(classify_operand(operands.size() > 0 ? operands[0] : std::string_view{},
                                 operands.size() > 0, pass)),
          second(classify_operand(operands.size() > 1 ? operands[1] : std::string_view{},
                                  operands.size() > 1, pass)) {}

    // Number 1 selects the first operand and any other number the second; items built with operand
    // 0, such as plain bytes, do not read it.
    const Operand &operator[](int number) const { return number == 1 ? first : second; }
};

// Both bounds are inclusive.
bool in_range(int64_t value, int64_t low, int64_t high) { return value >= low && value <= high; }

// Fills one template item at `out`. Returns 0 on success, else the error code the
// failure takes instead of the operand's own (4 for a relative target out of
// range), or -1 for the operand's own failure code.
class ItemWriter {
public:
    ItemWriter(const LineOperands &ops, EncodeContext &context) : ops_(ops), context_(context) {}

    // Writes one item at out; Word and WordAt write two bytes, all others one.
    int write(const Item &item, uint8_t *out) {
        const Operand &op = ops_[item.operand];
        switch (item.emit) {
        case Emit::Byte: *out = item.base; return 0;
        // Register items add the operand's field to base, and PlusReg8 adds eight times the field;
        // PlusRegs packs the first operand's field into bits 3..5 and the second's into bits 0..2.
        case Emit::PlusReg: *out = byte(item.base + op.field()); return 0;
        case Emit::PlusReg8: *out = byte(item.base + 8 * op.field()); return 0;
        case Emit::PlusRegs:
            *out = byte(item.base + 8 * ops_.first.field() + ops_.second.field());
            return 0;
        // For example, a JP condition adds 8 * cond to 0xC2.
        case Emit::PlusCond8: *out = byte(item.base + 8 * op.cond); return 0;
        case Emit::Prefix: *out = op.prefix; return 0;
        case Emit::Disp: return displacement(op, out) ? 0 : -1;
        case Emit::Imm: return value8(op.text, -128, 255, out) ? 0 : -1;
        case Emit::Word: return value16(op.text, out) ? 0 : -1;
        case Emit::WordAt: return value16(op.inner(), out) ? 0 : -1;
        // A port must be written in parentheses, and the value inside must lie in 0..255.
        case Emit::Port: return op.indirect && value8(op.inner(), 0, 255, out) ? 0 : -1;
        case Emit::Rel: return relative(op.text, out);
        case Emit::Restart: {
            const auto p = context_.evaluate(op.text);
            // Only the multiples of 8 from 0 to 56 are accepted, and the opcode is 0xC7 plus that
            // value: 8 gives 0xCF and 56 gives 0xFF.
            if (!p || !in_range(*p, 0, 56) || *p % 8 != 0) return -1;
            *out = byte(0xC7 + *p);
            return 0;
        }
        case Emit::Mode: {
            // Mode 0, 1 or 2 indexes this table to give the byte after 0xED.
            static constexpr uint8_t modes[] = {0x46, 0x56, 0x5E};
            const auto m = context_.evaluate(op.text);
            if (!m || !in_range(*m, 0, 2)) return -1;
            *out = modes[*m];
            return 0;
        }
        case Emit::Bit: {
            const auto k = context_.evaluate(op.text);
            if (!k || !in_range(*k, 0, 7)) return -1;
            *out = byte(item.base + 8 * *k + ops_.second.field());
            return 0;
        }
        }
        return -1;
    }

private:
    // Keeps the low 8 bits, so negative values wrap: -1 becomes 0xFF.
    static uint8_t byte(int64_t value) { return static_cast<uint8_t>(value & 0xFF); }

    bool value8(std::string_view text, int64_t low, int64_t high, uint8_t *out) {
        const auto v = context_.evaluate(text);
        if (!v || !in_range(*v, low, high)) return false;
        *out = byte(*v);
        return true;
    }

    // Stores the value low byte first with no range check, so a value outside 16 bits is cut to
    // its low 16 bits.
    bool value16(std::string_view text, uint8_t *out) {
        const auto v = context_.evaluate(text);
        if (!v) return false;
        out[0] = byte(*v);
        out[1] = byte(*v >> 8);
        return true;
    }

    // A displacement that displacement_text marks as zero needs no evaluation; otherwise the value
    // is negated when marked, then range-checked as -128..255.
    bool displacement(const Operand &op, uint8_t *out) {
        const DisplacementText d = displacement_text(op);
        if (d.zero) {
            *out = 0;
            return true;
        }
        const auto v = context_.evaluate(d.text);
        if (!v) return false;
        const int64_t value = d.negate ? -int64_t{*v} : int64_t{*v};
        if (!in_range(value, -128, 255)) return false;
        *out = byte(value);
        return true;
    }

    int relative(std::string_view text, uint8_t *out) {
        const auto target = context_.evaluate(text);
        if (!target) return -1;
        // The offset counts from the end of the two-byte instruction. At 0x100, target 0x105 gives
        // 3 and target 0x100 gives -2 (0xFE). Outside -128..127 the result is 4, the error code
        // the caller records instead of the operand's own.
        const int64_t e = int64_t{*target} - context_.line_value() - 2;
        if (!in_range(e, -128, 127)) return 4;
        *out = byte(e);
        return 0;
    }

    const LineOperands &ops_;
    EncodeContext &context_;
};

// Items that evaluate an expression are written in the sweep of the operand they belong to; all
// other items are written in sweep 0.
bool reads_expression(Emit emit) {
    switch (emit) {
    case Emit::Disp: case Emit::Imm: case Emit::Word: case Emit::WordAt: case Emit::Port:
    case Emit::Rel: case Emit::Restart: case Emit::Mode: case Emit::Bit:
        return true;
    default:
        return false;
    }
}

// Only the two word items take two bytes; every other item takes one.
int item_size(const Item &item) {
    return item.emit == Emit::Word || item.emit == Emit::WordAt ? 2 : 1;
}

} // namespace

using encoding::instruction_forms;

bool is_instruction(Keyword keyword) { return instruction_forms(keyword).instruction; }

int max_operands(Keyword keyword) { return instruction_forms(keyword).max_operands; }

// Pass 1 classifies operands with Pass::Size and returns the size of the first matching row.
// Keywords without forms return their fixed size, and non-instructions return 0.
int instruction_size(Keyword keyword, Operands operands) {
    const InstructionForms &entry = instruction_forms(keyword);
    if (!entry.instruction) return 0;
    if (entry.forms.empty()) return entry.fixed_size;
    const LineOperands ops(operands, Pass::Size);
    const int row = select_form(entry.forms, ops.first, ops.second);
    // Every forms table ends in an Any,Any row, so row is negative only for an empty table.
    return row < 0 ? 0 : form_size(entry.forms[row]);
}

int encode_instruction(Keyword keyword, Operands operands, EncodeContext &context,
                       uint8_t code[4]) {
    const InstructionForms &entry = instruction_forms(keyword);
    if (!entry.instruction) return 0;
    if (entry.forms.empty()) {
        std::copy_n(entry.fixed.begin(), entry.fixed_size, code);
        return entry.fixed_size;
    }

    const LineOperands ops(operands, Pass::Encode);
    const int row = select_form(entry.forms, ops.first, ops.second);
    if (row < 0) return 0;
    const Form &form = entry.forms[row];
    // Errors a row always carries, such as those of the failure rows, are recorded before any
    // value is evaluated.
    if (form.errors & E1) context.error(1);
    if (form.errors & E2) context.error(2);
    if (form.second_warning != 0 && ops.second.present) context.warning(form.second_warning);

    // Fixed parts first, then the expressions of operand 1 before those of operand 2,
    // so that with two bad values the first operand's diagnostic is the one recorded.
    int offset[4];
    // offset[i] is the running sum of the earlier item sizes; for LD A,(nn) the items 0x3A and
    // word_at give offsets 0 and 1 and a size of 3.
    for (int i = 0, at = 0; i < form.item_count; at += item_size(form.items[i]), ++i)
        offset[i] = at;
    ItemWriter writer(ops, context);
    // Sweep 0 writes the fixed items, sweep 1 operand 1's expressions, and sweep 2 operand 2's.
    for (int sweep = 0; sweep <= 2; ++sweep) {
        for (int i = 0; i < form.item_count; ++i) {
            const Item &item = form.items[i];
            const int owner = reads_expression(item.emit) ? item.operand : 0;
            if (owner != sweep) continue;
            const int result = writer.write(item, code + offset[i]);
            if (result == 0) continue;
            // Only the first failing item counts. Its code is the writer's positive code, or else
            // the row's failure code for that operand. The output is then replaced by
            // failure.bytes zero bytes, or by the full form size when that is negative, and that
            // count is returned.
            const Failure failure = item.operand == 1 ? form.fail_first : form.fail_second;
            context.error(result > 0 ? result : failure.code);
            const int zeros = failure.bytes < 0 ? form_size(form) : failure.bytes;
            std::fill_n(code, zeros, uint8_t{0});
            return zeros;
        }
    }
    return form_size(form);
}

} // namespace marlin
