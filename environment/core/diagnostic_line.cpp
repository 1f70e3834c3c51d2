// Parsing of the dialog's diagnostic entries and the summary line of an assembly.
#include "diagnostic_line.h"

#include <climits>

namespace bittern {

DiagnosticLine parse_diagnostic_line(std::string_view entry) {
    DiagnosticLine result;
    std::size_t tab = entry.find('\t');
    if (tab == std::string_view::npos)
        return result;
    std::size_t i = tab + 1;
    long long number = 0;
    while (i < entry.size() && entry[i] >= '0' && entry[i] <= '9') {
        number = number * 10 + (entry[i] - '0');
        if (number > INT_MAX)
            number = INT_MAX;
        ++i;
    }
    result.line = static_cast<int>(number);
    if (i < entry.size())
        ++i; // the TAB after the number
    while (i < entry.size() && entry[i] == ' ')
        ++i;
    result.message = std::string(entry.substr(i));
    return result;
}

namespace {
std::string counted(long n, const char *word) {
    // "%d error%c" with 's', or the terminator for exactly one.
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}
} // namespace

std::string assembly_summary(long errors, long warnings) {
    std::string text = errors > 0 ? counted(errors, "error") : "No errors";
    if (warnings > 0)
        text += ", " + counted(warnings, "warning");
    return text;
}

} // namespace bittern
