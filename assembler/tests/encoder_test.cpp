// Instruction forms and their bytes, failure diagnostics, and pass-1 sizes.
#include "encoder.h"
#include "encoder_forms.h"
#include "operand.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using marlin::Keyword;

// Evaluates numbers (decimal, or hexadecimal with H), "$", a few symbols, unary
// minus, "+", "-" and parentheses. Errors and warnings are kept apart, as the
// pending lists of a line are, and shown errors first: "E1 E2 W4".
class FakeContext : public marlin::EncodeContext {
public:
    // The address the fake reports as the line's value. "$" evaluates to it, and the jump-range
    // symbols below are placed relative to it.
    static constexpr int32_t here = 0x1000;

    // Parses the whole text as one sum. A failed term, or any character left over (pos_ short of
    // the end), makes the result nullopt. For example, "5)" stops before ")" and so fails.
    std::optional<int32_t> evaluate(std::string_view text) override {
        text_ = text;
        pos_ = 0;
        auto value = sum();
        if (!value || pos_ != text_.size()) return std::nullopt;
        return value;
    }
    // Errors and warnings go to separate strings, so diagnostics() lists every error before every
    // warning whatever order the encoder reports them in.
    void error(int code) override { errors_ += " E" + std::to_string(code); }
    void warning(int code) override { warnings_ += " W" + std::to_string(code); }
    int32_t line_value() const override { return here; }

    // Joins errors then warnings and drops the single leading blank that each appended code
    // carries. An empty result stays empty, so a case with no diagnostics compares equal to "".
    std::string diagnostics() const {
        const std::string all = errors_ + warnings_;
        return all.empty() ? all : all.substr(1);
    }

private:
    std::string errors_, warnings_;

    // Left-associative chain of "+" and "-": "1+2-4" is evaluated as (1+2)-4 = -1. A missing right
    // operand, as in "1+", makes the whole sum nullopt.
    std::optional<int32_t> sum() {
        auto value = term();
        while (value && pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
            const char op = text_[pos_++];
            auto right = term();
            if (!right) return std::nullopt;
            value = op == '+' ? *value + *right : *value - *right;
        }
        return value;
    }

    // One term: a unary minus (recursive, so "--5" is 5), "$", a parenthesised sum, a number, or a
    // name from the fixed map. Anything else, including an empty word such as the text after a
    // trailing comma, is nullopt.
    std::optional<int32_t> term() {
        if (pos_ >= text_.size()) return std::nullopt;
        const char c = text_[pos_];
        if (c == '-') {
            ++pos_;
            auto v = term();
            return v ? std::optional<int32_t>(-*v) : std::nullopt;
        }
        if (c == '$') {
            ++pos_;
            return here;
        }
        if (c == '(') {
            ++pos_;
            auto v = sum();
            // The inner sum must be followed by ")". "(1" or "(1+2" runs out of text here and
            // fails.
            if (!v || pos_ >= text_.size() || text_[pos_] != ')') return std::nullopt;
            ++pos_;
            return v;
        }
        size_t end = pos_;
        while (end < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[end])) ||
                                      text_[end] == '_'))
            ++end;
        std::string word(text_.substr(pos_, end - pos_));
        pos_ = end;
        if (word.empty()) return std::nullopt;
        // A word that starts with a digit is a number. A trailing capital H selects base 16, so
        // "0FFH" gives 255 and "38H" gives 56. If stol does not consume every remaining character,
        // the term is invalid.
        if (std::isdigit(static_cast<unsigned char>(word[0]))) {
            const bool hex = word.back() == 'H';
            if (hex) word.pop_back();
            size_t used = 0;
            const long v = std::stol(word, &used, hex ? 16 : 10);
            if (used != word.size()) return std::nullopt;
            return static_cast<int32_t>(v);
        }
        // Targets sit at offsets from here+2, the address after a two-byte relative jump. NEAR and
        // BACK are the furthest reachable displacements, +127 (7F) and -128 (80); TOOFAR and
        // TOOBACK lie one step beyond. BIG needs more than 16 bits, and only its low two bytes
        // appear in "JP BIG" (C3 45 23).
        static const std::map<std::string, int32_t> symbols = {
            {"LABEL", 0x1234},  {"FIVE", 5},            {"NEAR", here + 2 + 127},
            {"TOOFAR", here + 2 + 128}, {"BACK", here + 2 - 128}, {"TOOBACK", here + 2 - 129},
            {"BIG", 0x12345},
        };
        const auto it = symbols.find(word);
        if (it == symbols.end()) return std::nullopt;
        return it->second;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

// A source-like line: "LD A,(IX+3)" to keyword and operand fields.
struct Line {
    Keyword keyword = Keyword::None;
    std::vector<std::string> fields;
    std::vector<std::string_view> views;

    // The keyword is the text before the first blank; every case source begins with a keyword
    // find_keyword knows. The rest is split at every comma with nothing trimmed. So "LD A,B,C,D"
    // gives four fields, "JP Z," gives "Z" and an empty field, and a source with no blank gives no
    // fields.
    explicit Line(const std::string &source) {
        const size_t blank = source.find(' ');
        keyword = *marlin::find_keyword(source.substr(0, blank));
        if (blank != std::string::npos) {
            std::string rest = source.substr(blank + 1);
            size_t start = 0;
            for (;;) {
                const size_t comma = rest.find(',', start);
                fields.push_back(rest.substr(start, comma - start));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        }
        // The views point into the strings held by fields, so they are taken only after fields has
        // stopped growing. Building them during the split could leave them pointing at strings
        // moved by a reallocation.
        for (const auto &f : fields) views.push_back(f);
    }
    // The returned operands refer to this Line's strings and are valid only while the Line lives.
    marlin::Operands operands() const { return views; }
};

struct Case {
    const char *source;
    const char *bytes;       // expected code bytes, hexadecimal
    const char *diagnostics = ""; // "E1 E2 W4"
    // When left at -1, the pass-1 size must equal the encoded byte count. Otherwise it is the size
    // instruction_size must report. For example, "ADD A,(IX+300)" encodes as two zero bytes but
    // pass 1 counts three, because the shape alone is indexed.
    int pass1 = -1;          // pass-1 size where it differs (malformed indexed fields)
};

// Makes gtest print a failing case as its source text rather than as raw struct bytes.
void PrintTo(const Case &c, std::ostream *os) { *os << '"' << c.source << '"'; }

// Formats bytes as upper-case hex, one blank between bytes and none in front: {0xDD, 0x86, 0x05}
// gives "DD 86 05", and a count of 0 gives "".
std::string hex(const uint8_t *code, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        char buf[4];
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", code[i]);
        out += buf;
    }
    return out;
}

// Every row of the forms tables has at least one case here.
const Case cases[] = {
    // No operands.
    {"CCF", "3F"}, {"CPD", "ED A9"}, {"CPDR", "ED B9"}, {"CPI", "ED A1"}, {"CPIR", "ED B1"},
    {"CPL", "2F"}, {"DAA", "27"}, {"DI", "F3"}, {"EI", "FB"}, {"EXX", "D9"}, {"HALT", "76"},
    {"IND", "ED AA"}, {"INDR", "ED BA"}, {"INI", "ED A2"}, {"INIR", "ED B2"},
    {"LDD", "ED A8"}, {"LDDR", "ED B8"}, {"LDI", "ED A0"}, {"LDIR", "ED B0"},
    {"NEG", "ED 44"}, {"NOP", "00"}, {"OTDR", "ED BB"}, {"OTIR", "ED B3"},
    {"OUTD", "ED AB"}, {"OUTI", "ED A3"}, {"RETI", "ED 4D"}, {"RETN", "ED 45"},
    {"RLA", "17"}, {"RLCA", "07"}, {"RLD", "ED 6F"}, {"RRA", "1F"}, {"RRCA", "0F"},
    {"RRD", "ED 67"}, {"SCF", "37"},
    {"NOP X", "00"}, // the caller gives warning 4; the encoder ignores the operand

    // ADD.
    {"ADD A,B", "80"}, {"ADD A,a", "87"}, {"ADD A,(HL)", "86"},
    {"ADD A,(IX+5)", "DD 86 05"}, {"ADD A,(IY-2)", "FD 86 FE"},
    {"ADD A,-1", "C6 FF"}, {"ADD A,255", "C6 FF"}, {"ADD A,-128", "C6 80"},
    {"ADD A,(10)", "C6 0A"}, {"ADD A,256", "00 00", "E2"}, {"ADD A,-129", "00 00", "E2"},
    {"ADD A,UNDEF", "00 00", "E2"}, {"ADD A", "00 00", "E2"},
    {"ADD A,(IX+300)", "00 00", "E2", 3},
    {"ADD HL,BC", "09"}, {"ADD HL,DE", "19"}, {"ADD HL,HL", "29"}, {"ADD HL,SP", "39"},
    {"ADD HL,IX", "", "E2"},
    {"ADD IX,BC", "DD 09"}, {"ADD IY,DE", "FD 19"}, {"ADD IX,IX", "DD 29"},
    {"ADD IY,IY", "FD 29"}, {"ADD IX,SP", "DD 39"}, {"ADD IX,IY", "", "E2"},
    {"ADD IY,HL", "", "E2"},
    {"ADD B,C", "", "E1"}, {"ADD a,B", "", "E1"}, {"ADD hl,BC", "", "E1"}, {"ADD", "", "E1"},

    // ADC, SBC.
    {"ADC A,C", "89"}, {"ADC A,(HL)", "8E"}, {"ADC A,(IX+1)", "DD 8E 01"},
    {"ADC A,5", "CE 05"}, {"ADC A,300", "00 00", "E2"},
    {"ADC HL,BC", "ED 4A"}, {"ADC HL,DE", "ED 5A"}, {"ADC HL,HL", "ED 6A"},
    {"ADC HL,SP", "ED 7A"}, {"ADC HL,IX", "", "E2"}, {"ADC IX,BC", "", "E1"},
    {"SBC A,D", "9A"}, {"SBC A,(HL)", "9E"}, {"SBC A,(IY+0)", "FD 9E 00"},
    {"SBC A,1", "DE 01"}, {"SBC HL,BC", "ED 42"}, {"SBC HL,DE", "ED 52"},
    {"SBC HL,HL", "ED 62"}, {"SBC HL,SP", "ED 72"}, {"SBC HL,A", "", "E2"},
    {"SBC (HL),A", "", "E1"},

    // SUB, AND, XOR, OR, CP.
    {"SUB B", "90"}, {"SUB (HL)", "96"}, {"SUB (IX+7)", "DD 96 07"}, {"SUB 10", "D6 0A"},
    {"SUB 256", "00 00", "E1"}, {"SUB (IX+256)", "00 00", "E1", 3},
    {"AND A,B", "A7"}, {"AND l", "A5"}, {"AND (HL)", "A6"}, {"AND (IY-1)", "FD A6 FF"},
    {"AND 0FH", "E6 0F"},
    {"XOR A", "AF"}, {"XOR (HL)", "AE"}, {"XOR (IX)", "DD AE 00"}, {"XOR 80H", "EE 80"},
    {"OR C", "B1"}, {"OR (HL)", "B6"}, {"OR (IY+2)", "FD B6 02"}, {"OR 1", "F6 01"},
    {"CP E", "BB"}, {"CP (HL)", "BE"}, {"CP (IX-128)", "DD BE 80"}, {"CP 3", "FE 03"},
    {"CP HL", "00 00", "E1"}, {"CP (IX-129)", "00 00", "E1", 3},

    // INC, DEC.
    {"INC B", "04"}, {"INC a", "3C"}, {"INC (HL)", "34"}, {"INC (IX+3)", "DD 34 03"},
    {"INC BC", "03"}, {"INC DE", "13"}, {"INC HL", "23"}, {"INC SP", "33"},
    {"INC IX", "DD 23"}, {"INC IY", "FD 23"}, {"INC AF", "", "E1"}, {"INC hl", "", "E1"},
    {"INC (IX+256)", "", "E1", 3}, {"INC (IX+", "", "E1", 3},
    {"DEC L", "2D"}, {"DEC (HL)", "35"}, {"DEC (IY+4)", "FD 35 04"}, {"DEC BC", "0B"},
    {"DEC DE", "1B"}, {"DEC HL", "2B"}, {"DEC SP", "3B"}, {"DEC IX", "DD 2B"},
    {"DEC IY", "FD 2B"}, {"DEC 5", "", "E1"},

    // Rotates and shifts.
    {"RLC B", "CB 00"}, {"RLC (HL)", "CB 06"}, {"RLC (IX+2)", "DD CB 02 06"},
    {"RLC BC", "", "E1"},
    {"RRC C", "CB 09"}, {"RRC (HL)", "CB 0E"}, {"RRC (IY+1)", "FD CB 01 0E"},
    {"RRC 1", "", "E1"},
    {"RL D", "CB 12"}, {"RL (HL)", "CB 16"}, {"RL (IX-1)", "DD CB FF 16"}, {"RL", "", "E1"},
    {"RR E", "CB 1B"}, {"RR (HL)", "CB 1E"}, {"RR (IX)", "DD CB 00 1E"}, {"RR IX", "", "E1"},
    {"SLA H", "CB 24"}, {"SLA (HL)", "CB 26"}, {"SLA (IY+9)", "FD CB 09 26"},
    {"SLA (BC)", "", "E1"},
    {"SRA L", "CB 2D"}, {"SRA (HL)", "CB 2E"}, {"SRA (IX+10)", "DD CB 0A 2E"},
    {"SRA HL", "", "E1"},
    {"SRL A", "CB 3F"}, {"SRL (HL)", "CB 3E"}, {"SRL (IY-3)", "FD CB FD 3E"},
    {"SRL I", "", "E1"}, {"SRL (IX+999)", "", "E1", 4},

    // BIT, RES, SET.
    {"BIT 0,B", "CB 40"}, {"BIT 7,A", "CB 7F"}, {"BIT 3,(HL)", "CB 5E"},
    {"BIT 2,(IX+4)", "DD CB 04 56"}, {"BIT 8,A", "00 00", "E1"}, {"BIT -1,B", "00 00", "E1"},
    {"BIT UNDEF,(HL)", "00 00", "E1"}, {"BIT 8,(IX+1)", "00 00 00 00", "E1"},
    {"BIT 1,HL", "", "E2"}, {"BIT 9,HL", "", "E2"},
    {"BIT 1,(IX+300)", "", "E2", 4}, {"BIT 8,(IX+300)", "00 00 00 00", "E1"},
    {"RES 0,C", "CB 81"}, {"RES 5,(HL)", "CB AE"}, {"RES 6,(IY+2)", "FD CB 02 B6"},
    {"RES 1,IX", "", "E2"},
    {"SET 0,E", "CB C3"}, {"SET 7,(HL)", "CB FE"}, {"SET 4,(IX-5)", "DD CB FB E6"},
    {"SET 0,(BC)", "", "E2"},

    // JP, CALL.
    {"JP (HL)", "E9"}, {"JP (IX)", "DD E9"}, {"JP (IY)", "FD E9"},
    {"JP NZ,LABEL", "C2 34 12"}, {"JP PO,LABEL", "E2 34 12"}, {"JP M,LABEL", "FA 34 12"},
    {"JP LABEL", "C3 34 12"}, {"JP (1234H)", "C3 34 12"}, {"JP BIG", "C3 45 23"},
    {"JP LABEL,X", "C3 34 12", "W4"}, {"JP UNDEF", "00 00 00", "E1"},
    {"JP UNDEF,X", "00 00 00", "E1 W4"}, {"JP Z,UNDEF", "00 00 00", "E2"},
    {"JP Z,", "00 00 00", "E2"}, {"JP Z", "00 00 00", "E1"}, // "Z" alone is a target
    {"CALL C,LABEL", "DC 34 12"}, {"CALL P,LABEL", "F4 34 12"},
    {"CALL NZ,UNDEFINED", "00 00 00", "E2"}, {"CALL LABEL", "CD 34 12"},
    {"CALL LABEL,1", "CD 34 12", "W4"}, {"CALL UNDEF", "00 00 00", "E1"},

    // JR, DJNZ (the line is at 1000H).
    {"JR $", "18 FE"}, {"JR NEAR", "18 7F"}, {"JR BACK", "18 80"},
    {"JR $+129", "18 7F"}, {"JR $+130", "00 00", "E4"}, {"JR $-126", "18 80"},
    {"JR $-127", "00 00", "E4"},
    {"JR TOOFAR", "00 00", "E4"}, {"JR TOOBACK", "00 00", "E4"},
    {"JR UNDEF", "00 00", "E1"}, {"JR $,X", "18 FE", "W2"},
    {"JR NZ,NEAR", "20 7F"}, {"JR Z,$", "28 FE"}, {"JR NC,BACK", "30 80"},
    {"JR C,$+2", "38 00"}, {"JR C,UNDEF", "00 00", "E2"}, {"JR C,TOOFAR", "00 00", "E4"},
    {"JR PO,$", "00 00", "E1"}, {"JR M,UNDEF", "00 00", "E1"},
    {"DJNZ $", "10 FE"}, {"DJNZ TOOFAR", "00 00", "E4"}, {"DJNZ UNDEF", "00 00", "E1"},
    {"DJNZ $,1", "10 FE", "W2"},

    // RET, RST, IM.
    {"RET", "C9"}, {"RET NZ", "C0"}, {"RET Z", "C8"}, {"RET PE", "E8"}, {"RET M", "F8"},
    {"RET X", "C9", "E1"}, {"RET c", "C9", "E1"},
    {"RST 38H", "FF"}, {"RST 0", "C7"}, {"RST 8", "CF"}, {"RST 1", "00", "E1"},
    {"RST 64", "00", "E1"}, {"RST -8", "00", "E1"},
    {"IM 0", "ED 46"}, {"IM 1", "ED 56"}, {"IM 2", "ED 5E"}, {"IM 3", "00 00", "E1"},
    {"IM", "00 00", "E1"},

    // IN, OUT.
    {"IN B,(C)", "ED 40"}, {"IN a,(C)", "ED 78"}, {"IN A,(5)", "DB 05"},
    {"IN A,(255)", "DB FF"}, {"IN A,(256)", "00 00", "E2"}, {"IN A,5", "00 00", "E2"},
    {"IN B,(5)", "00 00", "E1 E2"}, {"IN HL,(C)", "00 00", "E1 E2"},
    {"OUT (C),B", "ED 41"}, {"OUT (C),a", "ED 79"}, {"OUT (5),A", "D3 05"},
    {"OUT (300),A", "00 00", "E2"}, {"OUT (5),B", "00 00", "E2"},
    {"OUT 5,A", "00 00", "E1 E2"},

    // EX, PUSH, POP.
    {"EX AF,AF'", "08"}, {"EX DE,HL", "EB"}, {"EX (SP),HL", "E3"},
    {"EX (SP),IX", "DD E3"}, {"EX (SP),IY", "FD E3"}, {"EX (SP),DE", "", "E2"},
    {"EX AF,AF", "", "E1 E2"}, {"EX HL,DE", "", "E1 E2"},
    {"PUSH BC", "C5"}, {"PUSH DE", "D5"}, {"PUSH HL", "E5"}, {"PUSH AF", "F5"},
    {"PUSH IX", "DD E5"}, {"PUSH IY", "FD E5"}, {"PUSH SP", "", "E1"},
    {"POP BC", "C1"}, {"POP DE", "D1"}, {"POP HL", "E1"}, {"POP AF", "F1"},
    {"POP IX", "DD E1"}, {"POP IY", "FD E1"}, {"POP bc", "", "E1"},

    // LD with "A" first.
    {"LD A,B", "78"}, {"LD A,b", "78"}, {"LD A,(BC)", "0A"}, {"LD A,(DE)", "1A"},
    {"LD A,(HL)", "7E"}, {"LD A,I", "ED 57"}, {"LD A,R", "ED 5F"},
    {"LD A,(IX+3)", "DD 7E 03"}, {"LD A,(IY-3)", "FD 7E FD"},
    {"LD A,(IX+300)", "00 00 00", "E2"}, {"LD A,5", "3E 05"}, {"LD A,256", "00 00", "E2"},
    {"LD A,(LABEL)", "3A 34 12"}, {"LD A,(UNDEF)", "00 00 00", "E2"},
    {"LD A,(IX)5", "00 00", "E2", 3}, // "(IX" shape in pass 1, an expression in pass 2
    // LD with r first (a lower-case "a" is only an r).
    {"LD a,b", "78"}, {"LD B,C", "41"}, {"LD h,(HL)", "66"}, {"LD a,(BC)", "00 00", "E2"},
    {"LD B,(10)", "06 0A"}, {"LD C,FIVE", "0E 05"}, {"LD E,300", "00 00", "E2"},
    {"LD B", "00 00", "E2"},
    {"LD D,(IX+1)", "DD 56 01"}, {"LD E,(IY-1)", "FD 5E FF"},
    {"LD L,(IX+256)", "00 00 00", "E2"},
    // LD with (HL), (IX+d), (BC), (DE), I, R first.
    {"LD (HL),B", "70"}, {"LD (HL),a", "77"}, {"LD (HL),5", "36 05"},
    {"LD (HL),(HL)", "00 00", "E2"},
    {"LD (IX+5),B", "DD 70 05"}, {"LD (IY-2),A", "FD 77 FE"},
    {"LD (IX+200),0", "DD 36 C8 00"}, {"LD (IX+256),0", "00 00 00", "E1", 4},
    {"LD (IX+256),B", "00 00 00", "E1"}, {"LD (IX+1),256", "00 00 00 00", "E2"},
    {"LD (BC),A", "02"}, {"LD (BC),B", "", "E2"}, {"LD (DE),A", "12"},
    {"LD (DE),a", "", "E2"},
    {"LD I,A", "ED 47"}, {"LD I,B", "", "E2"}, {"LD R,A", "ED 4F"}, {"LD R,HL", "", "E2"},
    // LD with a register pair first.
    {"LD HL,(LABEL)", "2A 34 12"}, {"LD HL,(1+2)", "2A 03 00"}, {"LD HL,LABEL", "21 34 12"},
    {"LD HL,UNDEF", "00 00 00", "E2"}, {"LD HL,(UNDEF)", "00 00 00", "E2"},
    {"LD SP,HL", "F9"}, {"LD SP,IX", "DD F9"}, {"LD SP,IY", "FD F9"},
    {"LD SP,(LABEL)", "ED 7B 34 12"}, {"LD SP,(UNDEF)", "00 00 00 00", "E2"},
    {"LD SP,LABEL", "31 34 12"}, {"LD SP,UNDEF", "00 00 00", "E2"},
    {"LD BC,(LABEL)", "ED 4B 34 12"}, {"LD DE,(LABEL)", "ED 5B 34 12"},
    {"LD DE,(UNDEF)", "00 00 00 00", "E2"},
    {"LD BC,LABEL", "01 34 12"}, {"LD DE,5", "11 05 00"}, {"LD BC,UNDEF", "00 00 00", "E2"},
    {"LD IX,(LABEL)", "DD 2A 34 12"}, {"LD IY,LABEL", "FD 21 34 12"},
    {"LD IX,UNDEF", "00 00 00 00", "E2"},
    // LD with an address first.
    {"LD (LABEL),A", "32 34 12"}, {"LD (LABEL),HL", "22 34 12"},
    {"LD (LABEL),BC", "ED 43 34 12"}, {"LD (LABEL),DE", "ED 53 34 12"},
    {"LD (LABEL),SP", "ED 73 34 12"}, {"LD (LABEL),IX", "DD 22 34 12"},
    {"LD (LABEL),IY", "FD 22 34 12"}, {"LD (LABEL),B", "", "E2"},
    {"LD (UNDEF),A", "00 00 00", "E1"}, {"LD (UNDEF),BC", "00 00 00 00", "E1"},
    // Nothing LD knows.
    {"LD hl,0", "", "E1"}, {"LD 5,A", "", "E1"}, {"LD", "", "E1"}, {"LD AF,BC", "", "E1"},
};

class EncoderForms : public testing::TestWithParam<Case> {};

TEST_P(EncoderForms, BytesDiagnosticsAndPassOneSize) {
    const Case &c = GetParam();
    const Line line(c.source);
    FakeContext context;
    // The buffer starts as AA bytes, so a byte the encoder counted but never wrote shows up as AA
    // instead of passing for a zero.
    uint8_t code[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    const int count = marlin::encode_instruction(line.keyword, line.operands(), context, code);
    // The count is bounded before hex reads that many bytes from the four-byte buffer.
    ASSERT_GE(count, 0);
    ASSERT_LE(count, 4);
    EXPECT_EQ(hex(code, count), c.bytes);
    EXPECT_EQ(context.diagnostics(), c.diagnostics);
    // instruction_size sees only the text, as pass 1 does. It must match the encoded count unless
    // the case gives its own pass-1 size.
    const int size = marlin::instruction_size(line.keyword, line.operands());
    EXPECT_EQ(size, c.pass1 < 0 ? count : c.pass1);
}

// Each name is the case index plus the source with every non-alphanumeric character turned into
// "_". The index keeps names unique when two sources differ only in punctuation, such as a "+"
// against a "-".
INSTANTIATE_TEST_SUITE_P(Table, EncoderForms, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case> &info) {
                             std::string name = std::to_string(info.index) + "_";
                             for (const char *p = info.param.source; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The table above reaches every row of every forms table and every keyword.
TEST(EncoderForms, CasesCoverEveryRow) {
    // Classifies both operand fields as the encode pass would, with a missing field passed as
    // empty text and flagged absent. select_form then says which row of the keyword's forms table
    // the case lands on. Each (keyword, row) pair is recorded.
    std::set<std::pair<int, int>> taken;
    std::set<int> keywords;
    for (const Case &c : cases) {
        const Line line(c.source);
        const auto ops = line.operands();
        const auto first = marlin::encoding::classify_operand(ops.size() > 0 ? ops[0] : "", ops.size() > 0,
                                                    marlin::encoding::Pass::Encode);
        const auto second = marlin::encoding::classify_operand(ops.size() > 1 ? ops[1] : "",
                                                     ops.size() > 1, marlin::encoding::Pass::Encode);
        const auto &entry = marlin::encoding::instruction_forms(line.keyword);
        keywords.insert(static_cast<int>(line.keyword));
        taken.insert({static_cast<int>(line.keyword), marlin::encoding::select_form(entry.forms, first, second)});
    }
    // Keywords whose forms entry is not an instruction are skipped. Every other keyword must
    // appear in the table, and each row of its forms must be hit by at least one case; the failure
    // message names the keyword and row.
    for (int k = 0; k < marlin::keyword_count; ++k) {
        const auto keyword = static_cast<Keyword>(k);
        const auto &entry = marlin::encoding::instruction_forms(keyword);
        if (!entry.instruction) continue;
        EXPECT_TRUE(keywords.count(k)) << marlin::keyword_name(keyword);
        for (size_t row = 0; row < entry.forms.size(); ++row)
            EXPECT_TRUE(taken.count({k, static_cast<int>(row)}))
                << marlin::keyword_name(keyword) << " row " << row;
    }
}

// Exactly 67 keywords count as instructions. Each directive listed is not one, and even with an
// operand "1" it sizes to 0 and encodes no bytes.
TEST(Encoder, InstructionsAndOperandCounts) {
    int instructions = 0;
    for (int k = 0; k < marlin::keyword_count; ++k)
        instructions += marlin::is_instruction(static_cast<Keyword>(k));
    EXPECT_EQ(instructions, 67);
    for (Keyword directive : {Keyword::None, Keyword::DEFB, Keyword::ORG, Keyword::END,
                              Keyword::MACRO, Keyword::ENDM, Keyword::COND, Keyword::PAGE}) {
        EXPECT_FALSE(marlin::is_instruction(directive)) << marlin::keyword_name(directive);
        const Line line(std::string(marlin::keyword_name(directive)) + " 1");
        FakeContext context;
        uint8_t code[4];
        EXPECT_EQ(marlin::instruction_size(directive, line.operands()), 0);
        EXPECT_EQ(marlin::encode_instruction(directive, line.operands(), context, code), 0);
    }
    // Maximum operand counts per keyword. Condition-taking jumps (JP, CALL, JR) allow two, while
    // RET and DJNZ allow one.
    const std::pair<Keyword, int> counts[] = {
        {Keyword::NOP, 0}, {Keyword::LDIR, 0}, {Keyword::LD, 2},  {Keyword::ADD, 2},
        {Keyword::ADC, 2}, {Keyword::SBC, 2},  {Keyword::AND, 1}, {Keyword::CP, 1},
        {Keyword::INC, 1}, {Keyword::RLC, 1},  {Keyword::BIT, 2}, {Keyword::JP, 2},
        {Keyword::CALL, 2}, {Keyword::JR, 2},  {Keyword::DJNZ, 1}, {Keyword::RET, 1},
        {Keyword::RST, 1}, {Keyword::IM, 1},   {Keyword::IN, 2},  {Keyword::OUT, 2},
        {Keyword::EX, 2},  {Keyword::PUSH, 1}, {Keyword::POP, 1},
    };
    for (const auto &[keyword, count] : counts)
        EXPECT_EQ(marlin::max_operands(keyword), count) << marlin::keyword_name(keyword);
}

// Only the first two operand fields matter; further ones are the caller's warning.
TEST(Encoder, ExtraOperandsAreIgnored) {
    // Only two fields are read: "LD A,B,C,D" encodes exactly like "LD A,B" (78) with no diagnostic
    // from the encoder. Warning 4 for the surplus fields is left to the caller.
    const Line line("LD A,B,C,D");
    FakeContext context;
    uint8_t code[4];
    ASSERT_EQ(marlin::encode_instruction(line.keyword, line.operands(), context, code), 1);
    EXPECT_EQ(code[0], 0x78);
    EXPECT_EQ(context.diagnostics(), "");
    EXPECT_EQ(marlin::instruction_size(line.keyword, line.operands()), 1);
}

// Pass 1 takes any "(IX" / "(IY" with "+", "-" or ")" in fourth place for indexed;
// pass 2 asks for "(IX)" exactly or a sign after "(IX".
TEST(Operand, IndexedShapeDependsOnThePass) {
    struct Shape {
        const char *text;
        bool size_pass;
        bool encode_pass;
    };
    // "(IX+" is indexed in both passes. "(IX)5" is indexed only in pass 1, since its fourth
    // character is ")" but it is not exactly "(IX)". Lower case, a missing "(", an unknown
    // register, a "*" in fourth place, or nothing after "(IX" is indexed in neither pass.
    const Shape shapes[] = {
        {"(IX)", true, true},    {"(IY+3)", true, true}, {"(IX-3)", true, true},
        {"(IX+", true, true},    {"(IX)5", true, false}, {"(IX*2)", false, false},
        {"(ix+3)", false, false}, {"IX+3", false, false}, {"(IZ+3)", false, false},
        {"(IX", false, false},
    };
    for (const Shape &s : shapes) {
        EXPECT_EQ(marlin::encoding::classify_operand(s.text, true, marlin::encoding::Pass::Size).indexed, s.size_pass)
            << s.text;
        EXPECT_EQ(marlin::encoding::classify_operand(s.text, true, marlin::encoding::Pass::Encode).indexed,
                  s.encode_pass)
            << s.text;
    }
}

} // namespace
