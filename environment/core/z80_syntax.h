// Splits a source line into the parts the editor colours, by the assembler's own rules:
// its keyword table decides what is a mnemonic or a directive.
#pragma once

#include <QStringView>
#include <vector>

namespace bittern {

enum class SyntaxKind { Label, Mnemonic, Directive, Register, Number, String, Comment };

struct SyntaxSpan {
    int start;
    int length;
    SyntaxKind kind;
    bool operator==(const SyntaxSpan &) const = default;
};

/// The coloured parts of one line, in order.
std::vector<SyntaxSpan> scan_z80_line(QStringView line);

} // namespace bittern
