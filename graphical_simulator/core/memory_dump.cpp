// Memory and stack rows as text.
#include "memory_dump.h"

#include <algorithm>
#include <cstdio>

namespace tallow {

std::string memory_row_text(const uint8_t *memory, int row) {
    // Masking with FFF keeps base at FFF0 or below, so base + 15 stays inside 64 KiB; row 4096
    // shows row 0 again.
    const int base = (row & 0xFFF) * 16;
    // The 72 characters are 6 for the address, 48 for the bytes, 2 blanks and 16 characters; no
    // terminating NUL is needed because the string is built from n.
    char text[memory_row_width + 8];
    int n = std::snprintf(text, sizeof text, "%04X -", base);
    for (int k = 0; k < 16; ++k) n += std::snprintf(text + n, sizeof text - n, " %02X", memory[base + k]);
    text[n++] = ' ';
    text[n++] = ' ';
    for (int k = 0; k < 16; ++k) {
        const int c = memory[base + k] & 0x7F;
        text[n++] = c >= 32 && c <= 126 ? static_cast<char>(c) : '.';
    }
    return std::string(text, static_cast<size_t>(n));
}

std::optional<uint16_t> memory_address_at(int text_column, int text_row) {
    // Byte k takes columns 7 + 3k to 9 + 3k: column 10 gives c 3, byte 1, and the blank at column
    // 9 still counts as byte 0.
    const int c = text_column - 7;
    if (c < 0 || c >= 48 || text_row < 0 || text_row >= memory_rows) return std::nullopt;
    return static_cast<uint16_t>(text_row * 16 + c / 3);
}

int memory_top_row_for(uint16_t address, int visible_rows) {
    // Address FFF0 with 20 rows visible asks for row 4095 but gets 4076.
    return std::clamp(address / 16, 0, memory_vertical_range(visible_rows));
}

std::string stack_row_text(const uint8_t *memory, uint16_t sp, int16_t offset, int i) {
    // The 16-bit cast wraps past the top of memory: SP FFFE with offset 0 gives 0000 for row 1.
    const auto a = static_cast<uint16_t>(sp + offset + 2 * i);
    char text[32];
    std::snprintf(text, sizeof text, "%04X - %02X %02X", a, memory[a],
                  memory[static_cast<uint16_t>(a + 1)]);
    return text;
}

int stack_mark_row(int16_t offset) {
    // Offset -4 puts the mark on row 2; a positive offset or one of -32 or below gives -1.
    const int row = -offset / 2;
    return row >= 0 && row < stack_rows ? row : -1;
}

} // namespace tallow
