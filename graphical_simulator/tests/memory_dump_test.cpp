// Memory and stack rows, and the memory window's hit test and scroll clamps.
#include "memory_dump.h"

#include <gtest/gtest.h>

#include <array>

namespace tallow {
namespace {

// Row 0xFFF starts at address 0xFFF0, 16 bytes per row. In the character column each byte loses
// bit 7 and then shows as '.' when below 0x20 or equal to 0x7F. So 0xC1 gives 'A', 0xA0 gives a
// space, 0xB0 gives '0', and 0xFF and 0x80 give '.'. The hex digits are uppercase, one blank
// between bytes and two before the characters.
TEST(MemoryDumpTest, RowShowsHexAndCharacters) {
    std::array<uint8_t, 0x10000> m{};
    const uint8_t bytes[16] = {'H', 'i', 0x00, 0x7F, 0xC1, 0x20, 0x7E, 0x1F,
                               0xFF, 0x80, '0', 'z', 0xA0, 0x41, 0x0A, 0xB0};
    std::copy(std::begin(bytes), std::end(bytes), m.begin() + 0xFFF0);
    const std::string row = memory_row_text(m.data(), 0xFFF);
    EXPECT_EQ(row, "FFF0 - 48 69 00 7F C1 20 7E 1F FF 80 30 7A A0 41 0A B0  Hi..A ~...0z A.0");
    EXPECT_EQ(row.size(), size_t(memory_row_width));
    // Byte 4 starts at column 7 + 4 * 3 = 19, after the "FFF0 - " prefix.
    EXPECT_EQ(row.substr(memory_byte_column(4), 2), "C1");
    EXPECT_EQ(memory_row_text(m.data(), 0).substr(0, 8), "0000 - 0");
}

// Each byte owns three columns: its two digits and the blank after them. Column x in 7..54 maps to
// byte (x - 7) / 3 of the row, so column 54 is still byte 15. Row r adds r * 16 to the address.
// Rows past 4095 and columns outside the hex area give no address.
TEST(MemoryDumpTest, AddressUnderThePointer) {
    EXPECT_EQ(memory_address_at(7, 0), 0x0000);
    EXPECT_EQ(memory_address_at(9, 0), 0x0000);  // blank after byte 0
    EXPECT_EQ(memory_address_at(10, 0), 0x0001);
    EXPECT_EQ(memory_address_at(54, 2), 0x002F); // last column of byte 15
    EXPECT_EQ(memory_address_at(55, 2), std::nullopt); // character column
    EXPECT_EQ(memory_address_at(6, 2), std::nullopt);  // address column
    EXPECT_EQ(memory_address_at(7, 4095), 0xFFF0);
    EXPECT_EQ(memory_address_at(7, 4096), std::nullopt);
}

// The vertical range is 4096 rows less the visible rows, for example 4096 - 20 = 4076, never below
// 0. The top row for an address is address / 16, clamped to that range: 0xFF80 gives 4088, which
// is cut to 4096 - 10 = 4086.
TEST(MemoryDumpTest, ScrollRangesAndFocus) {
    EXPECT_EQ(memory_vertical_range(20), 4076);
    EXPECT_EQ(memory_vertical_range(5000), 0);
    EXPECT_EQ(memory_horizontal_range(40), 36);
    EXPECT_EQ(memory_horizontal_range(76), 0);
    EXPECT_EQ(memory_horizontal_range(77), 0);
    EXPECT_EQ(memory_top_row_for(0x0100, 10), 0x10);
    EXPECT_EQ(memory_top_row_for(0xFF80, 10), 4086); // last page
    EXPECT_EQ(memory_top_row_for(0xFFFF, 10), 4086);
}

// A row shows the word at sp + offset + 2 * row, low byte first, with the address wrapping modulo
// 0x10000. For example 0x0002 - 4 gives 0xFFFE. The mark row is -offset / 2 only for offsets from
// 0 down to -30; any other offset gives -1.
TEST(MemoryDumpTest, StackRowsAndMark) {
    std::array<uint8_t, 0x10000> m{};
    m[0xFFFE] = 0x34;
    m[0xFFFF] = 0x12;
    m[0x0000] = 0xCD;
    EXPECT_EQ(stack_row_text(m.data(), 0xFFFE, 0, 0), "FFFE - 34 12");
    EXPECT_EQ(stack_row_text(m.data(), 0xFFFE, 0, 1), "0000 - CD 00");
    EXPECT_EQ(stack_row_text(m.data(), 0xFFFF, 0, 0), "FFFF - 12 CD"); // the word wraps
    EXPECT_EQ(stack_row_text(m.data(), 0x0002, -4, 0), "FFFE - 34 12");
    EXPECT_EQ(stack_mark_row(0), 0);
    EXPECT_EQ(stack_mark_row(-2), 1);
    EXPECT_EQ(stack_mark_row(-30), 15);
    EXPECT_EQ(stack_mark_row(-32), -1);
    EXPECT_EQ(stack_mark_row(2), -1);
    EXPECT_EQ(stack_mark_row(-32768), -1);
}

} // namespace
} // namespace tallow
