// The expression evaluator: numbers, character constants, "$", symbols and C operators.
#pragma once

#include "symbol_table.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace marlin {

/// What an expression can refer to.
struct ExpressionScope {
    const SymbolTable *symbols = nullptr;
    int32_t line_value = 0;      // what "$" denotes
    std::string_view local_prefix; // the current expansion's prefix; empty outside macros
};

/// The outcome of one evaluation.
struct ExpressionResult {
    bool valid = false;
    int32_t value = 0;           // 0 when invalid
    bool division_by_zero = false; // the caller records error 10 for it (pass 2)
};

/// Evaluates an operand text (macro arguments already substituted). Tokens left over
/// after a complete expression are ignored.
ExpressionResult evaluate_expression(std::string_view text, const ExpressionScope &scope);

} // namespace marlin
