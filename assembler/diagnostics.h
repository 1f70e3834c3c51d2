// Numbered errors and warnings: their texts, the pending lists of a line, the totals.
#pragma once

#include "line_origin.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace marlin {

/// Error codes recorded by the assembler (texts in error_text()).
enum ErrorCode : int {
    OpcodeIllegal = 0,
    Operand1Illegal = 1,
    Operand2Illegal = 2,
    MultipleDefinedLabel = 3,
    LabelOutOfRange = 4,
    PhasingError = 5,
    IncludeNotFound = 6,
    MacroDefinitionError = 7,
    DivisionByZero = 10, // has no text of its own: "Undefined error 10."
};

/// Warning codes.
enum WarningCode : int {
    Operand2Ignored = 2,
    LabelIgnored = 3,
    TooManyOperands = 4,
};

/// The text of an error code; unknown codes give "Undefined error %d.".
std::string error_text(int code);
/// The text of a warning code; unknown codes give "Undefined warning %d.".
std::string warning_text(int code);

/// The diagnostics of the line being assembled, and the totals of the pass.
/// A line keeps at most ten codes of each kind; further ones are only counted.
/// Each code keeps the origin of the line it was recorded on, since LIST OFF may hold it
/// back until a later line is listed.
class PendingDiagnostics {
public:
    static constexpr int max_per_line = 10;

    /// The origin that recorded codes copy (the assembly's current line); null for none.
    void set_origin(const LineOrigin *origin) { origin_ = origin; }

    void error(int code);
    void warning(int code);
    /// Empties the pending lists (the totals stay).
    void clear_pending() { error_count_ = warning_count_ = 0; }
    /// Pending lists and totals back to zero (start of pass 2).
    void reset();

    bool has_pending_errors() const { return error_count_ > 0; }
    int pending_error_count() const { return error_count_; }
    int pending_warning_count() const { return warning_count_; }
    int pending_error(int i) const { return errors_[i]; }
    int pending_warning(int i) const { return warnings_[i]; }
    const LineOrigin &pending_error_origin(int i) const { return error_origins_[size_t(i)]; }
    const LineOrigin &pending_warning_origin(int i) const { return warning_origins_[size_t(i)]; }

    int32_t total_errors() const { return total_errors_; }
    int32_t total_warnings() const { return total_warnings_; }

private:
    std::array<int, max_per_line> errors_{};
    std::array<int, max_per_line> warnings_{};
    std::array<LineOrigin, max_per_line> error_origins_{};
    std::array<LineOrigin, max_per_line> warning_origins_{};
    const LineOrigin *origin_ = nullptr;
    int error_count_ = 0;
    int warning_count_ = 0;
    int32_t total_errors_ = 0;
    int32_t total_warnings_ = 0;
};

} // namespace marlin
