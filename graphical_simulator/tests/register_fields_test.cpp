// Register fields: what may be typed, Enter's normalisation, and F against the flags.
#include "register_fields.h"

#include <gtest/gtest.h>

#include <set>

namespace tallow {
namespace {

// Byte and word fields take hex digits of either case, plus backspace and 0x7F for editing. Flag
// fields take '0' or '1' and the carriage return. Blanks, non-hex letters and non-ASCII characters
// are refused.
TEST(RegisterFieldsTest, TypedCharacters) {
    struct Case {
        FieldKind kind;
        char32_t c;
        bool accepted;
    };
    const Case cases[] = {
        {FieldKind::byte, 'G', false}, {FieldKind::byte, 'f', true}, {FieldKind::byte, '9', true},
        {FieldKind::byte, ' ', false}, {FieldKind::byte, '\b', true}, {FieldKind::byte, 0x7F, true},
        {FieldKind::word, 'x', false}, {FieldKind::word, 'A', true}, {FieldKind::word, 0xE9, false},
        {FieldKind::flag, '1', true},  {FieldKind::flag, '2', false}, {FieldKind::flag, 'A', false},
        {FieldKind::flag, '\r', true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(field_accepts(c.kind, c.c), c.accepted) << int(c.kind) << " " << char(c.c);
}

// The text's leading hex value is cut to the field's width and printed as uppercase, zero padded
// digits. So "1FF" gives 0x1FF & 0xFF = FF, "12345" gives 2345, and text with no leading hex digit
// gives zeros.
TEST(RegisterFieldsTest, EnterKeepsTheLowBitsOfTheHexValue) {
    struct Case {
        FieldKind kind;
        const char *text, *shown;
    };
    const Case cases[] = {
        {FieldKind::byte, "1FF", "FF"}, {FieldKind::byte, "a", "0A"}, {FieldKind::byte, "", "00"},
        {FieldKind::byte, "zz", "00"},  {FieldKind::byte, "12zz", "12"},
        {FieldKind::word, "12345", "2345"}, {FieldKind::word, "ffff", "FFFF"},
        {FieldKind::flag, "1", "1"}, {FieldKind::flag, "", "0"},
    };
    for (const Case &c : cases) EXPECT_EQ(field_after_enter(c.kind, c.text), c.shown) << c.text;
}

TEST(RegisterFieldsTest, TableHasEveryIdOnce) {
    std::set<int> ids;
    for (const RegisterField &f : register_fields) ids.insert(f.id);
    // A duplicate id would collapse in the set and make it smaller than the table.
    EXPECT_EQ(ids.size(), register_fields.size());
    EXPECT_EQ(find_field(1036)->kind, FieldKind::byte);
    EXPECT_EQ(find_field(1043)->label, std::string("P/V"));
    EXPECT_EQ(find_field(999), nullptr);
}

// C3 is 1100 0011: S (bit 7), Z (bit 6), N (bit 1) and C (bit 0) set, H (bit 4) and P/V (bit 2)
// clear. With the edited flag set to true, F overrides the individual flag fields.
TEST(RegisterFieldsTest, EditedFSetsTheSixFlags) {
    z80::Z80State s;
    FieldTexts texts = show_fields(s);
    texts[field_f] = "C3";
    take_fields(texts, true, s);
    EXPECT_EQ((std::array{s.flag_s, s.flag_z, s.flag_h, s.flag_pv, s.flag_n, s.flag_c}),
              (std::array{1, 1, 0, 0, 1, 1}));
    const FieldTexts shown = show_fields(s);
    EXPECT_EQ(shown.at(field_f), "C3");
    EXPECT_EQ(shown.at(1040), "1");
    EXPECT_EQ(shown.at(1042), "0");
}

TEST(RegisterFieldsTest, FlagFieldsWinWhenFWasNotEdited) {
    z80::Z80State s;
    FieldTexts texts = show_fields(s);
    // Flag fields 1040 and 1044 are S and N, as the loop's own comment gives.
    for (int id : {1040, 1044}) texts[id] = std::string(1, '1'); // S and N
    take_fields(texts, false, s);
    // With F not edited the flag fields win: S and N are bits 7 and 1, giving 0x80 | 0x02 = 82.
    EXPECT_EQ(show_fields(s).at(field_f), "82");
}

TEST(RegisterFieldsTest, EveryFieldReachesItsRegister) {
    z80::Z80State s;
    FieldTexts texts = show_fields(s);
    // Paired byte fields combine into register pairs, for example 1001 "22" and 1011 "33" give BC
    // = 0x2233. The alternate F, 1030, gets D7 = 1101 0111, which sets all six alternate flags.
    const std::pair<int, std::string_view> edits[] = {
        {1000, "11"}, {1001, "22"}, {1011, "33"}, {1002, "44"}, {1012, "55"},
        {1003, "66"}, {1013, "77"}, {1004, "1234"}, {1005, "FFFE"}, {1014, "ABCD"},
        {1015, "BCDE"}, {1020, "88"}, {1030, "D7"}, {1021, "99"}, {1031, "AA"},
        {1022, "BB"}, {1032, "CC"}, {1023, "DD"}, {1033, "EE"}, {1036, "3F"}};
    for (const auto &[id, text] : edits) texts[id].assign(text.begin(), text.end());
    take_fields(texts, false, s);
    EXPECT_EQ(s.a, 0x11); EXPECT_EQ(s.bc(), 0x2233); EXPECT_EQ(s.de(), 0x4455);
    EXPECT_EQ(s.hl(), 0x6677); EXPECT_EQ(s.pc, 0x1234); EXPECT_EQ(s.sp, 0xFFFE);
    EXPECT_EQ(s.ix, 0xABCD); EXPECT_EQ(s.iy, 0xBCDE); EXPECT_EQ(s.alt_a, 0x88);
    EXPECT_EQ(s.alt_b, 0x99); EXPECT_EQ(s.alt_c, 0xAA); EXPECT_EQ(s.alt_d, 0xBB);
    EXPECT_EQ(s.alt_e, 0xCC); EXPECT_EQ(s.alt_h, 0xDD); EXPECT_EQ(s.alt_l, 0xEE);
    EXPECT_EQ(s.i, 0x3F);
    EXPECT_EQ(show_fields(s).at(field_f_alt), "D7");
    EXPECT_EQ((std::array{s.alt_flag_s, s.alt_flag_z, s.alt_flag_h, s.alt_flag_pv,
                          s.alt_flag_n, s.alt_flag_c}),
              (std::array{1, 1, 1, 1, 1, 1}));
    // Bits 5 and 3 have no flag: FF shows as D7.
    texts[field_f_alt] = "FF";
    take_fields(texts, false, s);
    EXPECT_EQ(show_fields(s).at(field_f_alt), "D7");
}

} // namespace
} // namespace tallow
