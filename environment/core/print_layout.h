// How the editor's lines fall on printed pages: 61 lines a page, a form feed at a line's
// start begins a page, at most 120 characters a line, tabs expanded.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace bittern {

inline constexpr int print_lines_per_page = 61;
inline constexpr int print_line_length = 120;
inline constexpr int print_tab_size = 8;

/// Page geometry in twips: the text starts at x = 720, line k of a page stands at
/// y = 480 + 240 × k, each character 80 wide.
inline constexpr int print_left = 720;
inline constexpr int print_top = 480;
inline constexpr int print_line_height = 240;
inline constexpr int print_char_width = 80;

/// The text drawn for one line: trailing CR and LF dropped, the first 120 characters
/// taken, tabs expanded to every eighth column.
QString printed_line(QString line);

/// The pages of one copy, each the texts of its lines. A form feed that begins a line
/// starts a new page (and is not printed); on a page still empty it starts none, so no
/// blank sheet comes out.
std::vector<QStringList> paginate(const QStringList &lines);

} // namespace bittern
