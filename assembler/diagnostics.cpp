// Diagnostic texts and the per-line pending lists.
#include "diagnostics.h"

#include <array>

namespace marlin {
namespace {

// Maps error and warning codes to their texts and keeps the diagnostics of the current line.
// error() and warning() copy the current origin beside each code while fewer than ten of that kind
// are pending, and raise the total in every case. Codes outside a table get a generated text, so
// code 10 reads "Undefined error 10.".
constexpr std::array<std::string_view, 8> error_texts = {
    "Opcode illegal.",          // 0
    "Operand 1 illegal.",       // 1
    "Operand 2 illegal.",       // 2
    "Multiple defined label.",  // 3
    "Label out of range.",      // 4
    "Assembler phasing error.", // 5
    "Include file not found.",  // 6
    "Macro definition error.",  // 7
};

// Warnings 0 and 1 are never recorded; they keep their slots so codes index the table.
constexpr std::array<std::string_view, 5> warning_texts = {
    "", "", "Operand 2 illegal, ignored.", "Label illegal, ignored.", "Too many operands.",
};

} // namespace

std::string error_text(int code) {
    if (code >= 0 && code < static_cast<int>(error_texts.size()))
        return std::string(error_texts[code]);
    return "Undefined error " + std::to_string(code) + ".";
}

std::string warning_text(int code) {
    // The check starts at 2, so warnings 0 and 1 read "Undefined warning 0." and "Undefined
    // warning 1.".
    if (code >= 2 && code < static_cast<int>(warning_texts.size()))
        return std::string(warning_texts[code]);
    return "Undefined warning " + std::to_string(code) + ".";
}

void PendingDiagnostics::error(int code) {
    if (error_count_ < max_per_line) {
        // With no origin set, a default LineOrigin is recorded.
        error_origins_[size_t(error_count_)] = origin_ ? *origin_ : LineOrigin{};
        errors_[size_t(error_count_++)] = code;
    }
    ++total_errors_;
}

void PendingDiagnostics::warning(int code) {
    if (warning_count_ < max_per_line) {
        warning_origins_[size_t(warning_count_)] = origin_ ? *origin_ : LineOrigin{};
        warnings_[size_t(warning_count_++)] = code;
    }
    ++total_warnings_;
}

void PendingDiagnostics::reset() {
    clear_pending();
    total_errors_ = total_warnings_ = 0;
}

} // namespace marlin
