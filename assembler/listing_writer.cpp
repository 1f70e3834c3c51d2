// Formatting of the listing file, column for column.
#include "listing_writer.h"

#include <cstdio>
#include <string>

namespace marlin {
namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

} // namespace

// Values 0 to FFFF get exactly four hex digits. Any other value, a negative one included once
// taken as unsigned, prints with as many digits as it needs: 12345h as "12345" and -1 as
// "FFFFFFFF".
void ColumnText::set_address(int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    if (v <= 0xFFFF) {
        for (int i = 0; i < 4; ++i) text[i] = hex_digits[(v >> (12 - 4 * i)) & 15];
        length = 4;
    } else {
        length = static_cast<uint8_t>(std::snprintf(text, sizeof text, "%04X", v));
    }
}

// Only the low eight bits are shown, so 1FFh gives "FF".
void ColumnText::set_byte(uint32_t value) {
    text[0] = hex_digits[(value >> 4) & 15];
    text[1] = hex_digits[value & 15];
    length = 2;
}

void ListingWriter::header(std::string_view date, std::string_view time,
                           std::string_view source) {
    std::string s;
    s.append(listing_banner).append(10, ' ').append(listing_copyright).append("\n\n");
    s.append("Date: ").append(date).append("      Time: ").append(time);
    s.append("       Source: ").append(source).append("\n");
    out_.write(s);
}

void ListingWriter::page_break(std::string_view date, std::string_view time,
                               std::string_view source) {
    // Differs from header in starting with a form feed and indenting the banner and date lines by
    // two blanks.
    std::string s = "\n\f\n  ";
    s.append(listing_banner).append(10, ' ').append(listing_copyright).append("\n\n");
    s.append("  Date: ").append(date).append("      Time: ").append(time);
    s.append("       Source: ").append(source).append("\n");
    out_.write(s);
}

void ListingWriter::line_number_and_text(int line_number, char flag, std::string_view text) {
    // "% 4d%c  %s": a blank in place of the sign, at least four columns.
    char digits[16];
    int n = 0;
    // For example 7 prints "   7"; 12345 prints " 12345", six columns counting the sign blank; and
    // -12 prints " -12".
    unsigned v = static_cast<unsigned>(line_number < 0 ? -line_number : line_number);
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    digits[n++] = line_number < 0 ? '-' : ' ';
    for (int i = n; i < 4; ++i) out_.put(' ');
    while (n > 0) out_.put(digits[--n]);
    out_.put(flag);
    out_.put(' ');
    out_.put(' ');
    out_.write(text);
}

void ListingWriter::full_line(const ColumnText &address, const ColumnText bytes[4],
                              int line_number, char flag, std::string_view text) {
    continuation(address, bytes);
    out_.write("   ");
    line_number_and_text(line_number, flag, text);
}

// Every listing line begins with its own newline instead of ending with one. The row is the
// address right-aligned in four columns, a blank, then four fields of a blank plus two columns, 17
// characters in all. An empty ColumnText prints as blanks, so lines with fewer bytes keep the
// layout.
void ListingWriter::continuation(const ColumnText &address, const ColumnText bytes[4]) {
    char s[64];
    size_t n = 0;
    auto field = [&](const ColumnText &t, size_t width) {
        for (size_t i = t.length; i < width; ++i) s[n++] = ' ';
        for (size_t i = 0; i < t.length; ++i) s[n++] = t.text[i];
    };
    s[n++] = '\n';
    field(address, 4);
    s[n++] = ' ';
    for (int i = 0; i < 4; ++i) {
        s[n++] = ' ';
        field(bytes[i], 2);
    }
    out_.write({s, n});
}

void ListingWriter::error_line(int line_number, char flag, std::string_view text) {
    // The 17-character prefix fills the same columns as the address and four byte fields, and the
    // three blanks after it match full_line, so the line numbers line up.
    out_.write("\n****  ** ** ** **   ");
    line_number_and_text(line_number, flag, text);
}

void ListingWriter::error(std::string_view text) {
    out_.write("\nERROR: ");
    out_.write(text);
}

void ListingWriter::warning(std::string_view text) {
    out_.write("\nWARNING: ");
    out_.write(text);
}

void ListingWriter::summary(int32_t errors, int32_t warnings) {
    char s[96];
    int n = std::snprintf(s, sizeof s, "\n\nAssembly errors: %-4d   ", errors);
    // The warning count appears only when it is not zero.
    if (warnings != 0)
        n += std::snprintf(s + n, sizeof s - size_t(n), "Assembly warnings: %-4d   ", warnings);
    out_.write({s, size_t(n)});
}

void ListingWriter::symbol_table(const SymbolTable &symbols) {
    // Labels local to macro expansions begin with a digit, so they sort first.
    int first = 0;
    // Skips the leading run of names that begin with a digit. The headings get one column per
    // listed symbol, up to four.
    while (first < symbols.size() && symbols[first].name_length > 0 &&
           symbols[first].name[0] >= '0' && symbols[first].name[0] <= '9')
        ++first;
    int listed = symbols.size() - first;
    if (listed > 0) {
        int columns = listed < 4 ? listed : 4;
        std::string s = "\n\nSYMBOL TABLE\n\n";
        for (int i = 0; i < columns; ++i) s += "Symbol    Value    ";
        s += '\n';
        for (int i = 0; i < columns; ++i) s += "---------------    ";
        s += '\n';
        out_.write(s);
        char cell[64];
        for (int i = first, k = 1; i < symbols.size(); ++i, ++k) {
            const Symbol &sym = symbols[i];
            std::string name(sym.name_text());
            unsigned value = static_cast<uint32_t>(sym.value);
            // Both formats give a 19-character cell, the heading width, for names of up to nine
            // characters and values up to FFFF. A symbol whose definition count is not exactly one
            // gets '*' after its value.
            int n = sym.definitions != 1
                        ? std::snprintf(cell, sizeof cell, "%-9s %04X*    ", name.c_str(), value)
                        : std::snprintf(cell, sizeof cell, "%-9s  %04X    ", name.c_str(), value);
            out_.write({cell, size_t(n)});
            // k counts listed cells from 1, so a newline follows every fourth cell.
            if (k % 4 == 0) out_.put('\n');
        }
    }
    // The closing blank lines are written even when no symbol was listed.
    out_.write("\n\n");
}

void ListingWriter::macro_table(const std::vector<MacroTableRow> &macros) {
    if (!macros.empty()) {
        int columns = macros.size() < 4 ? int(macros.size()) : 4;
        std::string s = "\n\nMACRO TABLE\n\n";
        for (int i = 0; i < columns; ++i) s += "  Macro    Length  ";
        s += '\n';
        for (int i = 0; i < columns; ++i) s += "  ---------------  ";
        s += '\n';
        out_.write(s);
        char cell[64];
        int k = 0;
        for (const MacroTableRow &m : macros) {
            std::string name(m.name);
            // The cell matches the 19-character heading "  Macro    Length  " when the length fits
            // in four columns. "% 4d" right-aligns it, e.g. 12 as "  12".
            int n = std::snprintf(cell, sizeof cell, "  %-9s  % 4d  ", name.c_str(), m.length);
            out_.write({cell, size_t(n)});
            if (++k % 4 == 0) out_.put('\n');
        }
    }
    out_.write("\n\n");
}

} // namespace marlin
