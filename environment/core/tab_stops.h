// Tab key behaviour of the editor: fixed-width stops or a list of stop columns, the
// "TabSet" text they are stored as, and the indent repeated by auto-indent.
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace bittern {

inline constexpr int max_tab_stops = 16;
/// Widths beyond this are refused: a stop further away is no use in a source line.
inline constexpr int max_tab_width = 255;
inline constexpr int default_tab_width = 8;

/// Fixed width w (stops at columns 1, w+1, 2w+1, ...) or a list of stop columns.
struct TabSettings {
    int width = default_tab_width;
    std::vector<int> stops; ///< ascending column numbers from 1, at most 16
    bool fixed = true;
    bool auto_indent = false;

    bool operator==(const TabSettings &) const = default;
};

/// The column (from 1) the Tab key moves to from `column`; `column` itself when the tab
/// list has no stop beyond it.
int next_tab_column(const TabSettings &tabs, int column);

/// The column Shift+Tab goes back to from `column`; never below 1.
int previous_tab_column(const TabSettings &tabs, int column);

/// The "TabSet" value: "%d," with w, "%d," per stop, then "F" or "V", then "A" for
/// auto-indent; e.g. "8,F" or "4,5,12,VA".
QString format_tabset(const TabSettings &tabs);

/// Reads a "TabSet" value. An empty or unusable value gives the defaults; stops out of
/// order, repeated, beyond 16 or out of range are dropped, so the Tab key always works.
TabSettings parse_tabset(QStringView text);

/// The visual column (from 1) of character position `position` in `line`, with tab
/// characters already in the text expanded to every `tab_size` columns.
int visual_column(QStringView line, int position, int tab_size = 8);

/// What auto-indent repeats after Enter: the leading blanks and tabs of the line's first
/// 255 characters, or nothing when the line holds only blanks and tabs.
QString auto_indent_prefix(QStringView line);

} // namespace bittern
