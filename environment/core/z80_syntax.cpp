// Source line scanning for syntax colours.
#include "z80_syntax.h"

#include "encoder.h"
#include "file_text.h"
#include "keyword.h"

#include <QString>
#include <array>
#include <optional>
#include <string_view>

namespace bittern {
namespace {

// The assembler's field blank: control characters, the space and bytes 80 to FF.
bool is_blank(QChar c) {
    // A negative char_to_byte result (a character with no byte in the file's character set) also
    // counts as blank, as do control characters, the space and the bytes from 0x80 up.
    const int b = char_to_byte(c);
    return b < 0 || b <= 32 || b >= 0x80;
}

bool takes_condition(marlin::Keyword k) {
    using K = marlin::Keyword;
    // A condition name is coloured only in the first operand after one of these four keywords. "C"
    // is already in the register list, so it is coloured everywhere, while "NZ" or "PO" are
    // coloured only here.
    return k == K::JP || k == K::JR || k == K::CALL || k == K::RET;
}

constexpr std::array<const char *, 17> registers = {"A",  "B",  "C",  "D",   "E",  "H",
                                                    "L",  "I",  "R",  "AF",  "BC", "DE",
                                                    "HL", "SP", "IX", "IY", "AF'"};
constexpr std::array<const char *, 8> conditions = {"NZ", "Z", "NC", "C", "PO", "PE", "P", "M"};

// The comparison is exact and case-sensitive. Lower-case registers are caught only for single
// letters, through the toUpper path in scan_z80_line, so "a" matches but "hl" does not.
bool in_list(QStringView word, const auto &list) {
    for (const char *name : list)
        if (word == QLatin1String(name)) return true;
    return false;
}

// The keyword of an opcode field, looked up without copying the line: every keyword is
// short and plain ASCII, so a longer field or one with a wider character is none.
std::optional<marlin::Keyword> opcode_keyword(QStringView field) {
    std::array<char, 10> bytes{};
    // A field longer than 10 characters cannot be a keyword. Rejecting it here also keeps the copy
    // inside the buffer.
    if (field.size() > qsizetype(bytes.size())) return std::nullopt;
    for (qsizetype k = 0; k < field.size(); ++k) {
        if (field[k].unicode() >= 0x80) return std::nullopt;
        bytes[size_t(k)] = char(field[k].unicode());
    }
    // The view covers exactly field.size() bytes, so the zeroed tail of the buffer is never read.
    return marlin::find_keyword(std::string_view(bytes.data(), size_t(field.size())));
}

bool is_ident_char(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
           c == QLatin1Char('.') || c == QLatin1Char('?') || c == QLatin1Char('@');
}

} // namespace

std::vector<SyntaxSpan> scan_z80_line(QStringView line) {
    std::vector<SyntaxSpan> spans;
    const int n = int(line.size());
    int i = 0;
    auto skip_blanks = [&] {
        while (i < n && is_blank(line[i])) ++i;
    };
    auto comment_here = [&] {
        if (i < n && line[i] == QLatin1Char(';')) {
            spans.push_back({i, n - i, SyntaxKind::Comment});
            return true;
        }
        return false;
    };
    auto read_word = [&](bool colon_ends) {
        while (i < n && !is_blank(line[i]) && line[i] != QLatin1Char(';') &&
               !(colon_ends && line[i] == QLatin1Char(':')))
            ++i;
    };

    skip_blanks();
    if (i >= n || comment_here()) return spans;
    int start = i;
    read_word(true);
    const bool colon = i < n && line[i] == QLatin1Char(':');
    int opcode_start = start, opcode_end = i;
    // The first word is a label when the line does not start with a blank, or when it ends with a
    // colon even though it is indented. For "START:  LD A,B" the span is 0..6 with the colon
    // included, because i steps past the colon before the push. For "  LD A,B" the first word is
    // taken as the opcode.
    if (!is_blank(line[0]) || colon) {
        if (colon) ++i;
        spans.push_back({start, i - start, SyntaxKind::Label});
        skip_blanks();
        if (i >= n || comment_here()) return spans;
        opcode_start = i;
        // The opcode field does not stop at a colon; only the label field does.
        read_word(false);
        opcode_end = i;
    }
    const std::optional<marlin::Keyword> keyword = opcode_keyword(line.mid(opcode_start, opcode_end - opcode_start));
    // The keyword is nullopt for a field that is too long or not ASCII, and Keyword::None counts
    // as no keyword too; neither case gets a span.
    if (keyword && *keyword != marlin::Keyword::None)
        spans.push_back({opcode_start, opcode_end - opcode_start,
                         marlin::is_instruction(*keyword) ? SyntaxKind::Mnemonic : SyntaxKind::Directive});

    // operand counts the commas seen so far, so 0 means the first operand.
    int operand = 0;
    while (i < n) {
        const QChar c = line[i];
        if (c == QLatin1Char(';')) {
            comment_here();
            break;
        }
        if (c == QLatin1Char('\'')) {
            start = i++;
            while (i < n) {
                if (line[i] == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote inside the string, so 'it''s' becomes
                    // one span of 7 characters. A string with no closing quote runs to the end of
                    // the line.
                    if (i + 1 < n && line[i + 1] == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            spans.push_back({start, i - start, SyntaxKind::String});
            continue;
        }
        if (c == QLatin1Char(',')) {
            ++operand;
            ++i;
            continue;
        }
        // A leading digit takes in the letters after it, so 0FFH or 10B form one Number span.
        if (c.isDigit()) {
            start = i;
            while (i < n && line[i].isLetterOrNumber()) ++i;
            spans.push_back({start, i - start, SyntaxKind::Number});
            continue;
        }
        if (is_ident_char(c)) {
            start = i;
            while (i < n && is_ident_char(line[i])) ++i;
            // Only an exact upper-case "AF" takes the quote as part of the word. Otherwise the
            // quote would start a String span, as in "EX AF,AF'".
            if (i < n && line[i] == QLatin1Char('\'') && line.mid(start, i - start) == QLatin1String("AF"))
                ++i; // AF'
            const QStringView word = line.mid(start, i - start);
            const QChar upper = word.size() == 1 ? word[0].toUpper() : QChar();
            const bool reg = in_list(word, registers) ||
                             (word.size() == 1 && in_list(QStringView(&upper, 1), registers)) ||
                             (operand == 0 && keyword && takes_condition(*keyword) && in_list(word, conditions));
            if (reg) spans.push_back({start, i - start, SyntaxKind::Register});
            continue;
        }
        // Any other character, such as an operator or a parenthesis, is passed over without a
        // colour.
        ++i;
    }
    return spans;
}

} // namespace bittern
