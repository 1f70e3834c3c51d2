// Operand classification: what one operand field of an instruction can stand for.
#pragma once

#include <cstdint>
#include <string_view>

namespace marlin::encoding {

/// Which pass looks at the operand. Pass 1 sizes lines from shapes alone, so it
/// takes any "(IX"/"(IY" field with "+", "-" or ")" in fourth place for an indexed
/// operand; pass 2 asks for the exact indexed forms and evaluates the displacement.
enum class Pass : uint8_t { Size, Encode };

/// Named operands, compared exactly (upper case only).
enum class Named : uint8_t {
    None,
    A, I, R, BC, DE, HL, SP, AF, AFAlt, IX, IY,
    AtBC, AtDE, AtHL, AtSP, AtC, AtIX, AtIY,
};

/// One operand field, classified once per line.
struct Operand {
    std::string_view text;
    bool present = false;   ///< the line has this many operands (an empty field counts)
    int8_t reg = -1;        ///< r: B 0, C 1, D 2, E 3, H 4, L 5, A 7 (either case); else -1
    int8_t cond = -1;       ///< cc: NZ 0, Z 1, NC 2, C 3, PO 4, PE 5, P 6, M 7; else -1
    Named named = Named::None;
    bool indexed = false;   ///< an (IX+d) form, judged as the pass requires
    bool indirect = false;  ///< "(" ... ")": an (nn) or port field
    uint8_t prefix = 0;     ///< DD for IX, FD for IY (indexed, IX/IY, (IX)/(IY))

    /// The 3-bit register field of the opcode: r, or 6 for (HL) and (IX+d).
    int field() const { return reg >= 0 ? reg : 6; }
    /// The expression inside an indirect field.
    std::string_view inner() const {
        return text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string_view{};
    }
};

/// Classifies one field; `present` says whether the line has this operand at all.
Operand classify_operand(std::string_view text, bool present, Pass pass);

/// Displacement of a pass-2 indexed operand: the text to evaluate and whether the
/// value is negated. "(IX)" and "(IY)" have an empty text and mean displacement 0.
struct DisplacementText {
    std::string_view text;
    bool negate = false;
    bool zero = false;
};
DisplacementText displacement_text(const Operand &operand);

} // namespace marlin::encoding
