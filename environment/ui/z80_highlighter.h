// Z80 syntax colours for the editor, from the assembler's keyword table. Lines are
// coloured independently of each other, so the editor colours only the lines it shows.
#pragma once

#include <QTextCharFormat>
#include <QTextLayout>
#include <array>

namespace bittern {

class Z80Highlighter {
public:
    Z80Highlighter();
    /// The colour ranges of one line.
    QList<QTextLayout::FormatRange> ranges(const QString &line) const;

private:
    std::array<QTextCharFormat, 7> formats_;
};

} // namespace bittern
