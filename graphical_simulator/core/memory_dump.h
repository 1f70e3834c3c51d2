// Text of the memory window's rows and the stack window's rows, and the memory
// window's geometry in characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tallow {

inline constexpr int memory_rows = 4096;
/// Characters in a row: "%04X -", 16 × " %02X", two blanks, 16 characters.
inline constexpr int memory_row_width = 72;
inline constexpr int stack_rows = 16;

/// Row `row` (0..4095) of the dump; bytes with bit 7 cleared show as characters when
/// printable, else ".".
std::string memory_row_text(const uint8_t *memory, int row);

/// Column of byte k (0..15) of a row.
constexpr int memory_byte_column(int k) { return 7 + 3 * k; }

/// The address under a point given as text column (x / char width + left column) and
/// text row (y / line height + top row); none outside the 48 hex columns.
std::optional<uint16_t> memory_address_at(int text_column, int text_row);

/// Scroll ranges: top rows 0..max, left columns 0..max.
constexpr int memory_vertical_range(int visible_rows) {
    return visible_rows >= memory_rows ? 0 : memory_rows - visible_rows;
}
constexpr int memory_horizontal_range(int visible_columns) {
    return visible_columns >= 77 ? 0 : 76 - visible_columns;
}

/// Top row that brings `address` to the top, clamped to the range: high addresses
/// scroll to the last page.
int memory_top_row_for(uint16_t address, int visible_rows);

/// Stack row i: "%04X - %02X %02X" of the word at SP + offset + 2i.
std::string stack_row_text(const uint8_t *memory, uint16_t sp, int16_t offset, int i);

/// The row that SP stands on for an offset, or -1 when it is outside the 16 rows.
int stack_mark_row(int16_t offset);

} // namespace tallow
