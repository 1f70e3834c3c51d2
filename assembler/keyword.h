// The assembler's keyword table: mnemonics and directives, sorted by byte value.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace marlin {

/// Keywords in table order; the value is the index in the sorted table, and
/// `None` (index 0) is the empty opcode field.
enum class Keyword : uint8_t {
    None,
    ADC, ADD, AND, BIT, CALL, CCF, COND, CP, CPD, CPDR, CPI, CPIR, CPL, DAA, DEC, DEFB,
    DEFL, DEFM, DEFS, DEFW, DI, DJNZ, EI, END, ENDC, ENDM, EQU, EX, EXX, HALT, IM, IN,
    INC, INCL, IND, INDR, INI, INIR, JP, JR, LD, LDD, LDDR, LDI, LDIR, LIST, MACRO, MEXP,
    NEG, NOP, OR, ORG, OTDR, OTIR, OUT, OUTD, OUTI, PAGE, POP, PUSH, RES, RET, RETI, RETN,
    RL, RLA, RLC, RLCA, RLD, RR, RRA, RRC, RRCA, RRD, RST, SBC, SCF, SET, SLA, SRA, SRL,
    SUB, XOR,
    Count
};

inline constexpr int keyword_count = static_cast<int>(Keyword::Count); // 84

/// Binary search with an exact, case-sensitive comparison ("ld" is not "LD").
/// The empty field gives Keyword::None; a field that is no keyword gives nullopt.
std::optional<Keyword> find_keyword(std::string_view field);

/// The keyword's spelling ("" for Keyword::None).
std::string_view keyword_name(Keyword keyword);

} // namespace marlin
