// Z80 syntax colours: each line on its own, as the assembler reads it.
#include "z80_highlighter.h"

#include "z80_syntax.h"

namespace bittern {

Z80Highlighter::Z80Highlighter() {
    auto format = [](const char *colour, bool bold = false, bool italic = false) {
        QTextCharFormat f;
        f.setForeground(QColor(colour));
        if (bold) f.setFontWeight(QFont::Bold);
        f.setFontItalic(italic);
        return f;
    };
    // Indexed by SyntaxKind.
    formats_ = {format("#7a3e9d", true),         // label
                format("#00308f", true),         // mnemonic
                format("#8a5a00", true),         // directive
                format("#006b6b"),               // register
                format("#b03000"),               // number
                format("#2e7d32"),               // string
                format("#707070", false, true)}; // comment
}

QList<QTextLayout::FormatRange> Z80Highlighter::ranges(const QString &line) const {
    QList<QTextLayout::FormatRange> out;
    for (const SyntaxSpan &span : scan_z80_line(line))
        out.push_back({span.start, span.length, formats_[size_t(span.kind)]});
    return out;
}

} // namespace bittern
