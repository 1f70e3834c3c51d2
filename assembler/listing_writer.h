// The listing file's layout: headers, line columns, diagnostics, summary and tables.
#pragma once

#include "symbol_table.h"
#include "text_output.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace marlin {

/// The banner of every page header; the copyright line follows it after ten blanks.
inline constexpr std::string_view listing_banner = "Z80 MACRO ASSEMBLER    Version 2.1";
inline constexpr std::string_view listing_copyright = "Copyright (c) 2026 the Z80 suite developers";

/// A short text of the address or byte columns ("" prints as blanks).
struct ColumnText {
    char text[12] = {};
    uint8_t length = 0;

    void clear() { length = 0; }
    bool empty() const { return length == 0; }
    std::string_view view() const { return {text, length}; }
    /// "%04X" of a 32-bit value (more digits above FFFF, eight for a negative one).
    void set_address(int32_t value);
    /// "%02X" of the low 8 bits.
    void set_byte(uint32_t value);
};

/// One row of the macro table.
struct MacroTableRow {
    std::string_view name;
    int length;
};

/// Writes the pieces of the listing; which piece is written when is the driver's.
class ListingWriter {
public:
    explicit ListingWriter(TextOutput &out) : out_(out) {}

    void header(std::string_view date, std::string_view time, std::string_view source);
    void page_break(std::string_view date, std::string_view time, std::string_view source);
    /// "\n%4s  %2s %2s %2s %2s   % 4d%c  %s"
    void full_line(const ColumnText &address, const ColumnText bytes[4], int line_number,
                   char flag, std::string_view text);
    /// "\n%4s  %2s %2s %2s %2s"
    void continuation(const ColumnText &address, const ColumnText bytes[4]);
    /// "\n****  ** ** ** **   % 4d%c  %s"
    void error_line(int line_number, char flag, std::string_view text);
    void error(std::string_view text);
    void warning(std::string_view text);
    void summary(int32_t errors, int32_t warnings);
    /// The symbol table (labels local to expansions left out), then "\n\n".
    void symbol_table(const SymbolTable &symbols);
    /// The macro table (when not empty), then "\n\n".
    void macro_table(const std::vector<MacroTableRow> &macros);

private:
    void line_number_and_text(int line_number, char flag, std::string_view text);

    TextOutput &out_;
};

} // namespace marlin
