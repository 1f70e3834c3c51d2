// Operand classification: registers, conditions, named operands, indexed and indirect shapes.
#include "operand.h"

#include <array>
#include <utility>

namespace marlin::encoding {
namespace {

// The texts are upper case and compared exactly, so "hl" or "(hl)" classify as Named::None. "AF'"
// keeps its apostrophe.
constexpr std::array<std::pair<std::string_view, Named>, 18> named_operands = {{
    {"A", Named::A},      {"I", Named::I},        {"R", Named::R},
    {"BC", Named::BC},    {"DE", Named::DE},      {"HL", Named::HL},
    {"SP", Named::SP},    {"AF", Named::AF},      {"AF'", Named::AFAlt},
    {"IX", Named::IX},    {"IY", Named::IY},      {"(BC)", Named::AtBC},
    {"(DE)", Named::AtDE}, {"(HL)", Named::AtHL}, {"(SP)", Named::AtSP},
    {"(C)", Named::AtC},  {"(IX)", Named::AtIX},  {"(IY)", Named::AtIY},
}};

// Condition codes are the encoding's cc field (0xC2 + 8 * cc and so on).
constexpr std::array<std::string_view, 8> conditions = {"NZ", "Z", "NC", "C",
                                                        "PO", "PE", "P", "M"};

// Code 6 is never returned here; Operand::field supplies it for (HL) and (IX+d), which have no
// reg.
int8_t register_code(std::string_view text) {
    if (text.size() != 1) return -1;
    switch (text[0]) {
    case 'B': case 'b': return 0;
    case 'C': case 'c': return 1;
    case 'D': case 'd': return 2;
    case 'E': case 'e': return 3;
    case 'H': case 'h': return 4;
    case 'L': case 'l': return 5;
    case 'A': case 'a': return 7;
    default: return -1;
    }
}

// Only one- or two-character texts are scanned. The index is the cc field, so "PE" gives 5 and a
// conditional jump on it encodes 0xC2 + 8 * 5 = 0xEA.
int8_t condition_code(std::string_view text) {
    if (text.empty() || text.size() > 2) return -1;
    for (size_t i = 0; i < conditions.size(); ++i)
        if (conditions[i] == text) return static_cast<int8_t>(i);
    return -1;
}

// Every table entry has at most four characters, so longer text is rejected before the scan.
Named named_operand(std::string_view text) {
    if (text.empty() || text.size() > 4) return Named::None;
    for (const auto &[name, named] : named_operands)
        if (name == text) return named;
    return Named::None;
}

// 0xDD / 0xFD when the text starts with "(IX" / "(IY", else 0.
uint8_t index_prefix(std::string_view text) {
    if (text.size() < 3 || text[0] != '(' || text[1] != 'I') return 0;
    return text[2] == 'X' ? 0xDD : text[2] == 'Y' ? 0xFD : 0;
}

// "(IX)" and "(IX+5)" are indexed in both passes. "(IX)+1" is indexed only when sizing, because
// the encode pass accepts ")" in fourth place only when it is also the last character.
bool is_indexed(std::string_view text, Pass pass) {
    if (text.size() < 4 || index_prefix(text) == 0) return false;
    const char fourth = text[3];
    if (pass == Pass::Size) return fourth == '+' || fourth == '-' || fourth == ')';
    if (fourth == ')') return text.size() == 4;
    return fourth == '+' || fourth == '-';
}

} // namespace

// Each field is worked out on its own, so one text can set several. "C" gets reg 1 and cond 3 but
// no named value. "(IX)" is named AtIX, indexed and indirect, with prefix 0xDD.
Operand classify_operand(std::string_view text, bool present, Pass pass) {
    Operand op;
    op.text = text;
    op.present = present;
    op.reg = register_code(text);
    op.cond = condition_code(text);
    op.named = named_operand(text);
    op.indexed = is_indexed(text, pass);
    op.indirect = text.size() >= 2 && text.front() == '(' && text.back() == ')';
    // The indexed and (IX)/(IY) forms read the prefix from the third character; plain IX and IY
    // map directly. Anything else keeps prefix 0.
    if (op.indexed || op.named == Named::AtIX || op.named == Named::AtIY)
        op.prefix = index_prefix(text);
    else if (op.named == Named::IX)
        op.prefix = 0xDD;
    else if (op.named == Named::IY)
        op.prefix = 0xFD;
    return op;
}

// "(IX+5)" yields text "5" with negate false. "(IY-12)" yields "12" with negate true, the sign
// coming from the fourth character. Text shorter than four characters yields all defaults.
DisplacementText displacement_text(const Operand &operand) {
    const std::string_view text = operand.text;
    if (text.size() < 4) return {};
    if (text[3] == ')') return {{}, false, true}; // "(IX)" / "(IY)"
    // The last character is taken to be the closing parenthesis, whatever it is, so
    // "(IX+" leaves nothing to evaluate.
    const std::string_view after_sign = text.size() > 5 ? text.substr(4, text.size() - 5) : "";
    return {after_sign, text[3] == '-', false};
}

} // namespace marlin::encoding
