// The listing parse: columns, tables, entry point, view modes and bad files.
#include "listing_loader.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "assembled_listing.h"

namespace {

using tallow::Listing;
using tallow::LoadError;
using tallow_test::TempDir;

const char *const program = R"(	ORG	0100H
START:	NOP
	LD	BC,1234H
	PUSH	BC
	POP	BC
	JP	0
VAL	EQU	1234H
TXT:	DEFM	'ABCDEFGHIJ'
	END	START
)";

struct Parsed {
    LoadError error;
    Listing listing;
    std::array<uint8_t, 0x10000> memory{};
};

Parsed parse_file(const std::string &path, bool full_view = false) {
    Parsed p;
    std::string text;
    p.error = Listing::read_file(path, text);
    if (p.error == LoadError::none) p.error = Listing::parse(text, full_view, p.memory.data(), p.listing);
    return p;
}

Parsed parse_text(const std::string &text, bool full_view = false) {
    Parsed p;
    p.error = Listing::parse(text, full_view, p.memory.data(), p.listing);
    return p;
}

const std::string banner = "Z80 MACRO ASSEMBLER    Version 2.1\r\n";

class AssembledListing : public testing::Test {
protected:
    TempDir dir;
    std::string path = tallow_test::assemble(dir, "demo", program);
};

TEST_F(AssembledListing, FillsMemoryAndFindsBeginEndEntry) {
    ASSERT_FALSE(path.empty());
    Parsed p = parse_file(path);
    ASSERT_EQ(p.error, LoadError::none);
    const uint8_t code[] = {0x00, 0x01, 0x34, 0x12, 0xC5, 0xC1, 0xC3, 0x00, 0x00, 'A', 'B', 'C',
                            'D', 'E', 'F', 'G', 'H', 'I', 'J'};
    for (size_t i = 0; i < sizeof code; ++i) EXPECT_EQ(p.memory[0x100 + i], code[i]) << i;
    EXPECT_EQ(p.memory[0x113], 0);
    EXPECT_EQ(p.listing.begin_address(), 0x0100);
    EXPECT_EQ(p.listing.end_address(), 0x0113);
    // END START is the last line with two bytes and no address; the EQU before it lost.
    EXPECT_EQ(p.listing.entry_point(), 0x0100);
}

TEST_F(AssembledListing, SourceViewHoldsNumberedLinesOnly) {
    Parsed p = parse_file(path);
    ASSERT_EQ(p.error, LoadError::none);
    EXPECT_EQ(p.listing.line_count(), 9);
    EXPECT_EQ(p.listing.display_line(0, false), "        ORG     0100H  ");
    EXPECT_EQ(p.listing.display_line(1, false), "START:  NOP  ");
    EXPECT_EQ(p.listing.line_of(0x0101), 2);
    EXPECT_EQ(p.listing.line_of(0x0109), 7);
    // The DEFM continuation bytes are loaded but are no line of the source view.
    EXPECT_FALSE(p.listing.line_of(0x010D));
    EXPECT_FALSE(p.listing.line_of(0x0102));
    EXPECT_EQ(p.listing.address_of_line(2), 0x0101);
    EXPECT_FALSE(p.listing.address_of_line(6));  // EQU: no code
    // ORG's line has an address but no code byte: no entry in the address table.
    EXPECT_FALSE(p.listing.address_of_line(0));
}

TEST_F(AssembledListing, FullViewShowsEveryLineAndContinuationAddresses) {
    Parsed p = parse_file(path, true);
    ASSERT_EQ(p.error, LoadError::none);
    EXPECT_GT(p.listing.line_count(), 20);  // headers, summary and symbol table too
    ASSERT_TRUE(p.listing.line_of(0x010D));
    const int line = *p.listing.line_of(0x010D);
    EXPECT_EQ(p.listing.display_line(line, true).substr(0, 16), "010D  45 46 47 4");
    EXPECT_EQ(p.listing.display_line(1, true).substr(0, 6), "Date: ");
}

TEST(ListingParse, EquValueIsTheEntryWhenEndHasNoOperand) {
    TempDir dir;
    const std::string path =
        tallow_test::assemble(dir, "noend", "\tORG 200H\n\tNOP\nX\tEQU 0ABCDH\n\tEND\n");
    Parsed p = parse_file(path);
    ASSERT_EQ(p.error, LoadError::none);
    EXPECT_EQ(p.listing.entry_point(), 0xABCD);
}

TEST(ListingParse, EndWithoutOperandAndNoEquGivesNoEntryWhateverTheDate) {
    TempDir dir;
    Parsed p = parse_file(tallow_test::assemble(dir, "none", "\tORG 200H\n\tNOP\n\tEND\n"));
    ASSERT_EQ(p.error, LoadError::none);
    EXPECT_EQ(p.listing.entry_point(), 0);
    // "Date: 13 Dec" has hexadecimal digits where an entry line has its bytes.
    Parsed dated = parse_text("Z80 MACRO ASSEMBLER    Version 2.1\r\n\r\n"
                              "Date: 13 Dec 2026      Time: 00:53:33       Source: x.asm\r\n"
                              "  Date: 13 Feb 2026      Time: 00:53:33\r\n");
    ASSERT_EQ(dated.error, LoadError::none);
    EXPECT_EQ(dated.listing.entry_point(), 0);
}

TEST(ListingParse, SymbolTableCellsAreNeitherCodeNorSourceLines) {
    // Names and values in the table's cells fall on the address, byte and line-number
    // columns: "AAAA       0100" and a second cell "BEEF00AB" whose fifth letter is a digit.
    TempDir dir;
    const std::string path = tallow_test::assemble(
        dir, "symbols", "\tORG 100H\nAAAA:\tNOP\nLOOP1:\tNOP\nBEEF00AB: NOP\nX2:\tJP 0\n\tEND AAAA\n");
    for (bool full : {false, true}) {
        Parsed p = parse_file(path, full);
        ASSERT_EQ(p.error, LoadError::none);
        EXPECT_EQ(p.memory[0x106], 0) << full;
        EXPECT_EQ(p.memory[0xBEEF], 0) << full;
        EXPECT_EQ(p.listing.end_address(), 0x106) << full;
        EXPECT_EQ(p.listing.entry_point(), 0x100) << full;
        EXPECT_FALSE(p.listing.line_of(0xAAAA)) << full;
    }
    EXPECT_EQ(parse_file(path, false).listing.line_count(), 6);
    // The full view still shows the table.
    Parsed full = parse_file(path, true);
    const int last = full.listing.line_count() - 1;
    bool table_shown = false;
    for (int i = 0; i <= last; ++i)
        table_shown |= full.listing.display_line(i, true).rfind("AAAA       0100", 0) == 0;
    EXPECT_TRUE(table_shown);
}

TEST(ListingParse, LineNumbersFromThousandOnStillEnterSourceView) {
    TempDir dir;
    std::string source = "\tORG 100H\n";
    for (int i = 0; i < 1005; ++i) source += "\tNOP\n";
    source += "\tEND 100H\n";
    Parsed p = parse_file(tallow_test::assemble(dir, "long", source));
    ASSERT_EQ(p.error, LoadError::none);
    EXPECT_EQ(p.listing.line_count(), 1007);
    // Line 1001 (NOP at 0100 + 999) has its text one column later; the blank before the
    // tab does not move the tab stop.
    EXPECT_EQ(p.listing.line_of(0x0100 + 999), 1000);
    EXPECT_EQ(p.listing.raw_line(1000).substr(20, 9), " 1001   \t");
    EXPECT_EQ(p.listing.display_line(1000, false), "        NOP  ");
}

TEST(ListingParse, ColumnsByHand) {
    // Lower-case hex digits count; byte 1 missing continues at the previous load address;
    // a last line without line feed is ignored.
    const std::string text = banner +
                             "0100  3e 05            1   x\r\n"
                             "      3E 07            2   y\r\n"   // no address, two bytes: entry 073E
                             "0200     11 22         3   z\r\n"   // byte 1 invalid: continues at 0102
                             "0300  99";
    Parsed p = parse_text(text);
    ASSERT_EQ(p.error, LoadError::none);
    EXPECT_EQ(p.memory[0x100], 0x3E);
    EXPECT_EQ(p.memory[0x101], 0x05);
    EXPECT_EQ(p.memory[0x102], 0x11);
    EXPECT_EQ(p.memory[0x103], 0x22);
    EXPECT_EQ(p.memory[0x300], 0);
    EXPECT_EQ(p.listing.end_address(), 0x104);
    EXPECT_EQ(p.listing.entry_point(), 0x073E);
    EXPECT_EQ(p.listing.line_count(), 3);
    EXPECT_FALSE(p.listing.line_of(0x0200));  // no valid byte 1: not in the address table
}

struct BadFile {
    const char *name;
    std::string text;
    LoadError error;
};

class BadListings : public testing::TestWithParam<BadFile> {};

TEST_P(BadListings, GiveTheirMessage) {
    Parsed p = parse_text(GetParam().text);
    EXPECT_EQ(p.error, GetParam().error);
}

std::string many_lines(int n) {
    std::string text = banner;
    for (int i = 0; i < n; ++i) text += "                       1   NOP\r\n";
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadListings,
    testing::Values(
        BadFile{"empty", "", LoadError::error_reading},
        BadFile{"banner_without_line_feed", "Z80 MACRO ASSEMBLER    Version 2.1", LoadError::error_reading},
        BadFile{"other_case", "Z80 Macro Assembler    Version 2.1\r\n", LoadError::illegal_format},
        BadFile{"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\n\xff\xfe", 14), LoadError::illegal_format},
        BadFile{"short_banner", "Z80 MACRO\n", LoadError::illegal_format},
        BadFile{"truncated_after_banner", banner + "0100  3E", LoadError::none},
        BadFile{"ten_thousand_lines", many_lines(10000), LoadError::none},
        BadFile{"twenty_thousand_lines", many_lines(20000), LoadError::too_long}),
    [](const testing::TestParamInfo<BadFile> &info) { return std::string(info.param.name); });

TEST(ListingParse, TenThousandCharacterLinesAreCutInto255) {
    std::string text = banner + "0100  3E 01            1   " + std::string(10000, 'A') + "\r\n";
    text += std::string(10000, '7') + "\n";
    Parsed p = parse_text(text, true);
    ASSERT_EQ(p.error, LoadError::none);
    EXPECT_EQ(p.memory[0x100], 0x3E);
    // Every piece of at most 255 characters is a line of its own in the full view.
    EXPECT_EQ(p.listing.line_count(), (10029 + 254) / 255 + (10001 + 254) / 255);
    EXPECT_EQ(p.listing.raw_line(0).size(), 255u);
    EXPECT_EQ(p.listing.widest_line(), 255 - 29);
    // In source view only pieces with a digit in column 23 are shown.
    Parsed source = parse_text(text, false);
    ASSERT_EQ(source.error, LoadError::none);
    EXPECT_EQ(source.listing.line_count(), 1 + (10001 + 254) / 255);
}

TEST(ListingParse, TooLongInFullViewOnlyAndNoMemoryWithoutImage) {
    // 6000 numbered lines and 6000 others: source view fits, full view does not.
    std::string text = banner;
    for (int i = 0; i < 6000; ++i)
        text += "0100  00               1   NOP\r\n"
                "\r\n";
    Listing listing;
    EXPECT_EQ(Listing::parse(text, false, nullptr, listing), LoadError::none);
    EXPECT_EQ(listing.line_count(), 6000);
    EXPECT_EQ(Listing::parse(text, true, nullptr, listing), LoadError::too_long);
}

TEST(ListingParse, DisplayExpandsTabsAndBlanksTheTerminator) {
    Parsed p = parse_text(banner + "0000  3E 01            1   \tLD\tA,1\r\n");
    ASSERT_EQ(p.error, LoadError::none);
    EXPECT_EQ(p.listing.display_line(0, false), "        LD      A,1  ");
    EXPECT_EQ(p.listing.widest_line(), int(std::string("0000  3E 01            1   \tLD\tA,1\r\n").size()) - 29);
}

TEST(ListingRead, MissingFileCannotBeOpened) {
    std::string text;
    EXPECT_EQ(Listing::read_file("/nonexistent/dir/x.lst", text), LoadError::cannot_open);
    EXPECT_STREQ(tallow::load_error_text(LoadError::cannot_open), "Cannot open file");
    EXPECT_STREQ(tallow::load_error_text(LoadError::too_long), "List file too long");
}

} // namespace
