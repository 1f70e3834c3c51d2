// Fuzzes the expression evaluator alone on an operand text, with a few symbols defined.
//
// Input: one byte that picks "$" and whether a macro's local prefix is in force, then
// the operand text.
#include "expression.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

const marlin::SymbolTable &symbols() {
    static const marlin::SymbolTable table = [] {
        marlin::SymbolTable t;
        // Plain names, one past the eight significant characters, and the prefixed
        // names that an expansion's locals get.
        for (auto [name, value] : {std::pair<const char *, int32_t>{"START", 0x100},
                                   {"COUNTER1", 11}, {"COUNTER12", 12}, {"_x9", 7},
                                   {"LOOP", 0x66}, {"011LOOP", 0x55}, {"0112END", -1},
                                   {"MAXINT", INT32_MAX}, {"MININT", INT32_MIN}})
            t.define(name, value, false, true);
        return t;
    }();
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);

    static constexpr int32_t line_values[] = {0, 0x100, 0xFFFF, INT32_MAX};
    marlin::ExpressionScope scope{&symbols(), line_values[mode & 3], {}};
    if (mode & 4)
        scope.local_prefix = (mode & 8) ? "0112" : "011";

    const marlin::ExpressionResult first = marlin::evaluate_expression(text, scope);
    if (!first.valid && first.value != 0)
        std::abort(); // an invalid result reads as 0
    if (first.division_by_zero && first.valid && first.value != 0)
        std::abort();
    // No hidden state: the same text gives the same result.
    const marlin::ExpressionResult second = marlin::evaluate_expression(text, scope);
    if (second.valid != first.valid || second.value != first.value ||
        second.division_by_zero != first.division_by_zero)
        std::abort();
    return 0;
}
