// The register fields' table and their conversions.
#include "register_fields.h"

#include "peripheral_config.h"

#include <cstdio>

namespace tallow {

using z80::Z80State;

namespace {

// Reads an int register through the member pointer given as the template argument; put keeps only
// the low byte, so writing 0x1FF stores 0xFF.
template <int Z80State::*R> int get(const Z80State &s) { return s.*R; }
template <int Z80State::*R> void put(Z80State &s, int v) { s.*R = v & 0xFF; }
// The 16-bit pair to get and put: the cast keeps the low 16 bits, so 0x12345 becomes 0x2345.
template <uint16_t Z80State::*R> int get16(const Z80State &s) { return s.*R; }
template <uint16_t Z80State::*R> void put16(Z80State &s, int v) {
    s.*R = static_cast<uint16_t>(v);
}
// Any nonzero value stores 1, so a flag field holding 7 sets the flag to 1.
template <int Z80State::*R> void put_flag(Z80State &s, int v) { s.*R = v != 0; }

int get_f(const Z80State &s) { return s.f(); }
void put_f(Z80State &s, int v) { s.set_f(v); }
// Packs the alternate flags in F's bit layout (S 7, Z 6, H 4, P/V 2, N 1, C 0), leaving bits 5 and
// 3 at 0; S and C set give 0x81.
int get_alt_f(const Z80State &s) {
    return s.alt_flag_s << 7 | s.alt_flag_z << 6 | s.alt_flag_h << 4 | s.alt_flag_pv << 2 |
           s.alt_flag_n << 1 | s.alt_flag_c;
}
// Unpacks the same layout, dropping bits 5 and 3: 0x28 clears all six alternate flags.
void put_alt_f(Z80State &s, int v) {
    s.alt_flag_s = v >> 7 & 1;
    s.alt_flag_z = v >> 6 & 1;
    s.alt_flag_h = v >> 4 & 1;
    s.alt_flag_pv = v >> 2 & 1;
    s.alt_flag_n = v >> 1 & 1;
    s.alt_flag_c = v & 1;
}

// Short names that keep the table rows below on one line each.
constexpr FieldKind B = FieldKind::byte, W = FieldKind::word, F = FieldKind::flag;

} // namespace

// Rows of the window: main, second, alternate, alternate second, flag.
const std::array<RegisterField, 27> register_fields = {{
    {1000, "A", B, get<&Z80State::a>, put<&Z80State::a>},
    {1001, "B", B, get<&Z80State::b>, put<&Z80State::b>},
    {1002, "D", B, get<&Z80State::d>, put<&Z80State::d>},
    {1003, "H", B, get<&Z80State::h>, put<&Z80State::h>},
    {1004, "PC", W, get16<&Z80State::pc>, put16<&Z80State::pc>},
    {1005, "SP", W, get16<&Z80State::sp>, put16<&Z80State::sp>},
    {1010, "F", B, get_f, put_f},
    {1011, "C", B, get<&Z80State::c>, put<&Z80State::c>},
    {1012, "E", B, get<&Z80State::e>, put<&Z80State::e>},
    {1013, "L", B, get<&Z80State::l>, put<&Z80State::l>},
    {1014, "IX", W, get16<&Z80State::ix>, put16<&Z80State::ix>},
    {1015, "IY", W, get16<&Z80State::iy>, put16<&Z80State::iy>},
    {1020, "A'", B, get<&Z80State::alt_a>, put<&Z80State::alt_a>},
    {1021, "B'", B, get<&Z80State::alt_b>, put<&Z80State::alt_b>},
    {1022, "D'", B, get<&Z80State::alt_d>, put<&Z80State::alt_d>},
    {1023, "H'", B, get<&Z80State::alt_h>, put<&Z80State::alt_h>},
    {1030, "F'", B, get_alt_f, put_alt_f},
    {1031, "C'", B, get<&Z80State::alt_c>, put<&Z80State::alt_c>},
    {1032, "E'", B, get<&Z80State::alt_e>, put<&Z80State::alt_e>},
    {1033, "L'", B, get<&Z80State::alt_l>, put<&Z80State::alt_l>},
    {1036, "I", B, get<&Z80State::i>, put<&Z80State::i>},
    {1040, "S", F, get<&Z80State::flag_s>, put_flag<&Z80State::flag_s>},
    {1041, "Z", F, get<&Z80State::flag_z>, put_flag<&Z80State::flag_z>},
    {1042, "H", F, get<&Z80State::flag_h>, put_flag<&Z80State::flag_h>},
    {1043, "P/V", F, get<&Z80State::flag_pv>, put_flag<&Z80State::flag_pv>},
    {1044, "N", F, get<&Z80State::flag_n>, put_flag<&Z80State::flag_n>},
    {1045, "C", F, get<&Z80State::flag_c>, put_flag<&Z80State::flag_c>},
}};

// Linear search over the 27 rows, whose ids are all distinct; an unknown id gives nullptr.
const RegisterField *find_field(int id) {
    for (const RegisterField &f : register_fields)
        if (f.id == id) return &f;
    return nullptr;
}

bool field_accepts(FieldKind kind, char32_t c) {
    // Control characters and DEL pass in every kind before the digit checks.
    if (c < 32 || c == 127) return true;
    if (kind == FieldKind::flag) return c == '0' || c == '1';
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Delegates to parse_hex_prefix, so trailing non-hex text is ignored.
uint32_t parse_field(std::string_view text) { return parse_hex_prefix(text); }

// The value is masked to the kind's width before formatting: byte 0x1AB gives "AB", word 0x12345
// gives "2345", and flag 7 gives "1". The 16-byte buffer holds the longest of these.
std::string format_field(FieldKind kind, uint32_t value) {
    char text[16];
    switch (kind) {
    case FieldKind::byte: std::snprintf(text, sizeof text, "%02X", value & 0xFF); break;
    case FieldKind::word: std::snprintf(text, sizeof text, "%04X", value & 0xFFFF); break;
    case FieldKind::flag: std::snprintf(text, sizeof text, "%d", value != 0 ? 1 : 0); break;
    }
    return text;
}

// Normalises typed text in a round trip through parse and format: "1ab" in a byte field becomes
// "AB".
std::string field_after_enter(FieldKind kind, std::string_view text) {
    return format_field(kind, parse_field(text));
}

// Ids missing from texts leave their registers untouched. The loop writes every field but F,
// including the six flag fields, which set the main flags. When f_edited, F is applied afterwards
// and its bits overwrite those flags; otherwise F's text is ignored. find_field(field_f) cannot be
// null because 1010 is in the table.
void take_fields(const FieldTexts &texts, bool f_edited, Z80State &state) {
    auto take = [&](const RegisterField &f) {
        auto it = texts.find(f.id);
        // The setter does the width masking, so an over-long entry keeps only its low bits.
        if (it != texts.end()) f.set(state, static_cast<int>(parse_field(it->second)));
    };
    for (const RegisterField &f : register_fields)
        if (f.id != field_f) take(f);
    // F last when it was the one edited, so that its bits replace the flag fields.
    if (f_edited) take(*find_field(field_f));
}

// Fills all 27 ids from one state, so F and the six flag fields always agree after a show.
FieldTexts show_fields(const Z80State &state) {
    FieldTexts texts;
    for (const RegisterField &f : register_fields)
        texts[f.id] = format_field(f.kind, static_cast<uint32_t>(f.get(state)));
    return texts;
}

} // namespace tallow
