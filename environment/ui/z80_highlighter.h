// Z80 syntax colours for the editor, from the assembler's keyword table.
#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <array>

namespace bittern {

class Z80Highlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit Z80Highlighter(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;

private:
    std::array<QTextCharFormat, 7> formats_;
};

} // namespace bittern
