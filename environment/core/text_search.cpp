// Searching and replacing text.
#include "text_search.h"

namespace bittern {
namespace {

bool is_word_char(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// `before_from` stands for the character before `from` when the text there has been
// replaced (Replace All builds its result apart from the text it searches).
qsizetype find_from(QStringView text, QStringView needle, qsizetype from, SearchOptions options,
                    const QChar *before_from) {
    if (needle.isEmpty() || from < 0) return -1;
    const Qt::CaseSensitivity cs = options.match_case ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (qsizetype at = from; at <= text.size() - needle.size();) {
        at = text.indexOf(needle, at, cs);
        if (at < 0) return -1;
        if (!options.whole_word) return at;
        const qsizetype end = at + needle.size();
        const bool starts = (at == from && before_from) ? !is_word_char(*before_from)
                                                        : at == 0 || !is_word_char(text[at - 1]);
        const bool ends = end == text.size() || !is_word_char(text[end]);
        if (starts && ends) return at;
        ++at;
    }
    return -1;
}

} // namespace

qsizetype find_forward(QStringView text, QStringView needle, qsizetype from, SearchOptions options) {
    return find_from(text, needle, from, options, nullptr);
}

std::vector<Replacement> replace_all(QString &text, QStringView needle, QStringView replacement,
                                     SearchOptions options) {
    // Built in one pass: the search goes on in the original after each match, which is
    // where the next search of the replaced text starts.
    std::vector<Replacement> done;
    QString out;
    qsizetype from = 0;
    for (;;) {
        QChar before;
        const bool replaced_before = !out.isEmpty() && !done.empty() && from > 0;
        if (replaced_before) before = out.back();
        const qsizetype at = find_from(text, needle, from, options, replaced_before ? &before : nullptr);
        if (at < 0) break;
        out += text.mid(from, at - from);
        done.push_back({out.size(), needle.size(), replacement.size()});
        out += replacement;
        from = at + needle.size();
    }
    if (done.empty()) return done;
    out += text.mid(from);
    text = out;
    return done;
}

std::optional<int> goto_line_index(const QString &field, int caret_line, int line_count) {
    long long number = 0;
    for (QChar c : field) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        number = number * 10 + (c.unicode() - '0');
        if (number > line_count) return std::nullopt;
    }
    const int index = number == 0 ? caret_line : int(number - 1);
    if (index < 0 || index >= line_count) return std::nullopt;
    return index;
}

} // namespace bittern
