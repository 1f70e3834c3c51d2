// The sorted keyword table and its binary search.
#include "keyword.h"

#include <algorithm>
#include <array>

namespace marlin {
namespace {

// Index i holds the spelling of Keyword value i, so this order must match the enum. "" sorts below
// every name, which puts it at index 0 and makes the empty field map to Keyword::None.
constexpr std::array<std::string_view, keyword_count> names = {
    "",
    "ADC", "ADD", "AND", "BIT", "CALL", "CCF", "COND", "CP", "CPD", "CPDR", "CPI", "CPIR",
    "CPL", "DAA", "DEC", "DEFB", "DEFL", "DEFM", "DEFS", "DEFW", "DI", "DJNZ", "EI", "END",
    "ENDC", "ENDM", "EQU", "EX", "EXX", "HALT", "IM", "IN", "INC", "INCL", "IND", "INDR",
    "INI", "INIR", "JP", "JR", "LD", "LDD", "LDDR", "LDI", "LDIR", "LIST", "MACRO", "MEXP",
    "NEG", "NOP", "OR", "ORG", "OTDR", "OTIR", "OUT", "OUTD", "OUTI", "PAGE", "POP", "PUSH",
    "RES", "RET", "RETI", "RETN", "RL", "RLA", "RLC", "RLCA", "RLD", "RR", "RRA", "RRC",
    "RRCA", "RRD", "RST", "SBC", "SCF", "SET", "SLA", "SRA", "SRL", "SUB", "XOR",
};

static_assert(std::is_sorted(names.begin(), names.end()),
              "the keyword table must stay sorted for the binary search");

} // namespace

std::optional<Keyword> find_keyword(std::string_view field) {
    // lower_bound finds the first name not less than field. Only an exact match counts, so "L" or
    // "LDX", which fall between names, give nullopt.
    auto it = std::lower_bound(names.begin(), names.end(), field);
    if (it == names.end() || *it != field) return std::nullopt;
    return static_cast<Keyword>(it - names.begin());
}

std::string_view keyword_name(Keyword keyword) {
    // keyword must be below Keyword::Count, since the table is indexed directly.
    return names[static_cast<size_t>(keyword)];
}

} // namespace marlin
