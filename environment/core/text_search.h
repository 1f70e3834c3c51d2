// Find and replace over plain text, with the match-case and whole-word options, and the
// line number of the Goto line dialog.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace bittern {

inline constexpr int max_search_text = 256;

struct SearchOptions {
    bool match_case = false;
    bool whole_word = false;
};

/// The first occurrence of `needle` starting at or after `from`; -1 when there is none
/// (also for an empty needle).
qsizetype find_forward(QStringView text, QStringView needle, qsizetype from, SearchOptions options);

/// One replacement of Replace All, at `position` of the text as it stands after the
/// replacements before it.
struct Replacement {
    qsizetype position;
    qsizetype removed;
    qsizetype inserted;
};

/// Replace All: each search starts after the previous replacement, so a replacement that
/// contains the searched text is not searched again. Changes `text` and returns the
/// replacements in the order made.
std::vector<Replacement> replace_all(QString &text, QStringView needle, QStringView replacement,
                                     SearchOptions options);

/// The zero-based line the Goto line field asks for: the number minus 1, or the caret's
/// line for 0 or an empty field; nothing when that line does not exist.
std::optional<int> goto_line_index(const QString &field, int caret_line, int line_count);

} // namespace bittern
