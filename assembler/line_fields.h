// A source line split into its label, opcode and operand fields.
#pragma once

#include <array>
#include <string_view>

namespace marlin {

inline constexpr int max_word_length = 10;    // label and opcode fields
inline constexpr int max_operand_length = 64;
inline constexpr int max_operands_stored = 10;

/// The fields of one line. Operand texts have their blanks dropped and doubled quotes
/// inside a quoted operand made single; `operand_count` counts every operand found,
/// also those beyond the ten slots.
struct LineFields {
    std::array<char, 16> label{};  // room for a local prefix of a macro expansion
    int label_length = 0;
    std::array<char, max_word_length + 1> opcode{};
    int opcode_length = 0;
    std::array<std::array<char, max_operand_length + 1>, max_operands_stored> operand{};
    std::array<int, max_operands_stored> operand_length{};
    int operand_count = 0;

    std::string_view label_text() const { return {label.data(), size_t(label_length)}; }
    std::string_view opcode_text() const { return {opcode.data(), size_t(opcode_length)}; }
    /// Operand i (0-based); empty when the slot is not used.
    std::string_view operand_text(int i) const {
        if (i < 0 || i >= max_operands_stored || i >= operand_count) return {};
        return {operand[i].data(), size_t(operand_length[i])};
    }
    /// How many operand slots hold operands (at most ten).
    int stored_operands() const {
        return operand_count < max_operands_stored ? operand_count : max_operands_stored;
    }
};

/// A blank for field splitting: a byte whose value as a signed 8-bit number is at most
/// 32, so control characters, the space and bytes 80 to FF.
constexpr bool is_field_blank(char c) { return static_cast<signed char>(c) <= 32; }

/// Splits one line text into fields.
void split_fields(std::string_view line, LineFields &fields);

} // namespace marlin
