// The register window's fields as values: which register each id holds, what may be
// typed into it, and how its text goes into and comes out of the processor state.
#pragma once

#include "z80_state.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace tallow {

/// Byte fields take two hex digits, word fields four, flag fields 0 or 1.
enum class FieldKind { byte, word, flag };

/// One register field: its control id, label and the register behind it.
struct RegisterField {
    int id;
    const char *label;
    FieldKind kind;
    int (*get)(const z80::Z80State &);
    void (*set)(z80::Z80State &, int);
};

inline constexpr int field_a = 1000, field_pc = 1004, field_sp = 1005, field_f = 1010, field_f_alt = 1030,
                     field_i = 1036, field_flag_s = 1040, field_flag_c = 1045;

/// All 27 fields: the 26 visible ones and the hidden I.
extern const std::array<RegisterField, 27> register_fields;

/// The field of an id, or nullptr.
const RegisterField *find_field(int id);

/// Whether a typed character is kept: hex digits (either case) in byte and word fields,
/// 0 and 1 in flag fields, and control characters everywhere. Others beep.
bool field_accepts(FieldKind kind, char32_t c);

/// Leading hex digits as a number, low 32 bits kept; no digits gives 0.
uint32_t parse_field(std::string_view text);

/// "%02X", "%04X" or "%d" of the value cut to the kind's width.
std::string format_field(FieldKind kind, uint32_t value);

/// The text a field shows after Enter: its value cut to width and formatted.
std::string field_after_enter(FieldKind kind, std::string_view text);

/// Field texts by id.
using FieldTexts = std::map<int, std::string>;

/// Takes every field into the state. The main flags come from the F field when it was
/// edited since it was last shown (`f_edited`), otherwise from the six flag fields,
/// so that the field the user touched last decides.
void take_fields(const FieldTexts &texts, bool f_edited, z80::Z80State &state);

/// The text of every field for the state.
FieldTexts show_fields(const z80::Z80State &state);

} // namespace tallow
