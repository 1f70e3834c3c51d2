// Reads an error or warning entry of the message dialog back into its line number and text.
#pragma once

#include <string>
#include <string_view>

namespace bittern {

/// The line number and message text of one entry "file<TAB>line<TAB>text".
struct DiagnosticLine {
    int line = 0;        ///< counted from 1; 0 when the entry carries no number
    std::string message;
};

/// Skips everything up to the first TAB, takes the decimal digits after it as the line
/// number, skips the character after the digits and any blanks, and keeps the rest as
/// the message. Numbers too large for an int are held at the largest int.
DiagnosticLine parse_diagnostic_line(std::string_view entry);

/// The summary line after an assembly: "No errors", "1 error", "2 errors, 1 warning".
std::string assembly_summary(long errors, long warnings);

} // namespace bittern
