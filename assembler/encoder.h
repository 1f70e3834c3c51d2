// The instruction encoder: operand forms to Z80 machine code, and their pass-1 sizes.
#pragma once

#include "keyword.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace marlin {

/// What the encoder needs of the assembly in progress (pass 2).
class EncodeContext {
public:
    /// Evaluates an expression text (macro arguments already handled by the context).
    /// nullopt when the expression is unusable; the context itself records the
    /// division-by-zero diagnostic.
    virtual std::optional<int32_t> evaluate(std::string_view text) = 0;
    /// Records error / warning `code` for the current line.
    virtual void error(int code) = 0;
    virtual void warning(int code) = 0;
    /// The line value: the address of the instruction, what `$` denotes.
    virtual int32_t line_value() const = 0;

protected:
    ~EncodeContext() = default;
};

/// The line's operand fields; size() is the operand count.
using Operands = std::span<const std::string_view>;

/// True for the keywords that are Z80 instructions (not directives, not MACRO/ENDM).
bool is_instruction(Keyword keyword);

/// The largest operand count the instruction accepts; a line with more operands
/// gets warning 4 from the caller. 0 for keywords that are no instruction
/// (directives have their own counts).
int max_operands(Keyword keyword);

/// Pass 1: the instruction's size in bytes, judged from the operand shapes alone.
/// It equals the pass-2 byte count for every line except one whose indexed
/// operand has the (IX+d) shape but fails in pass 2 (displacement out of range).
int instruction_size(Keyword keyword, Operands operands);

/// Pass 2: fills `code` with up to four bytes and returns the byte count; records
/// the instruction's diagnostics through `context`.
int encode_instruction(Keyword keyword, Operands operands, EncodeContext &context,
                       uint8_t code[4]);

} // namespace marlin
