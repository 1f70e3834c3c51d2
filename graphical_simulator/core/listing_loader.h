// Reads an assembler listing: memory image, entry point, and the tables that tie the
// view's lines to addresses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallow {

/// Why a listing did not load; none when it did.
enum class LoadError { none, cannot_open, cannot_allocate, error_reading, illegal_format, too_long };

/// The message box text of an error ("Cannot open file", "List file too long", ...).
const char *load_error_text(LoadError error);

/// One code line of the view: its address and its index in the line table.
struct AddressEntry {
    uint16_t address;
    uint32_t line;
};

/// A parsed listing. The text is kept whole; the view reads each row again from it by
/// the row's offset, so lines are never copied.
class Listing {
public:
    /// Capacity of the line table and of the address table.
    static constexpr int max_entries = 10000;
    /// The columns the parse relies on: source text from 27, line number's last digit at 23.
    static constexpr int source_column = 27;
    static constexpr int line_number_column = 23;
    /// Longest line the reader returns; longer lines continue as the next line.
    static constexpr int max_line = 255;

    /// Parses `text` (which the listing then owns). In full-listing view every line
    /// enters the view, otherwise only numbered source lines. When `memory` is given the
    /// code bytes are stored into it (64 KiB). On failure `out` is left half-built and
    /// must not be used.
    static LoadError parse(std::string text, bool full_view, uint8_t *memory, Listing &out);

    /// Reads the whole file; cannot_open or cannot_allocate on failure.
    static LoadError read_file(const std::string &path, std::string &text);

    /// The line of the view that holds `address`, by binary search of the address table.
    std::optional<int> line_of(uint16_t address) const;
    /// The address of a view line that carries code (a linear search, as double-clicks are rare).
    std::optional<uint16_t> address_of_line(int line) const;

    /// Number of lines in the view.
    int line_count() const { return static_cast<int>(lines_.size()); }
    /// Raw text of view line `index` as the reader returned it, terminator included.
    std::string_view raw_line(int index) const;
    /// What a row of the view shows: terminator and NULs as blanks, from column 27 in
    /// source view (from 0 in full view), tabs expanded to stops of 8.
    std::string display_line(int index, bool full_view) const;

    const std::string &text() const { return text_; }
    const std::vector<uint32_t> &line_offsets() const { return lines_; }
    const std::vector<AddressEntry> &addresses() const { return addresses_; }

    uint16_t begin_address() const { return begin_; }
    uint16_t end_address() const { return end_; }
    /// The entry point of the last END or EQU-like line (byte 2 * 256 + byte 1); 0 for none.
    uint16_t entry_point() const { return entry_; }
    /// Greatest line length (terminator included) minus 29 over the view's lines.
    int widest_line() const { return widest_; }
    bool empty() const { return text_.empty(); }

private:
    std::string text_;
    std::vector<uint32_t> lines_;
    std::vector<AddressEntry> addresses_;
    uint16_t begin_ = 0xFFFF, end_ = 0, entry_ = 0;
    int widest_ = 0;
};

} // namespace tallow
