// Print pagination.
#include "print_layout.h"

namespace bittern {

QString printed_line(QString line) {
    while (!line.isEmpty() && (line.back() == QLatin1Char('\r') || line.back() == QLatin1Char('\n')))
        line.chop(1);
    // Truncation happens before tab expansion, so a line with tabs can print wider than 120
    // columns.
    line.truncate(print_line_length);
    QString out;
    out.reserve(line.size());
    for (QChar c : line) {
        if (c == QLatin1Char('\t')) {
            // Spaces run to the next multiple of 8. After "ab" a tab adds 6 spaces, and the next
            // text starts at column 8.
            const int spaces = print_tab_size - int(out.size() % print_tab_size);
            out += QString(spaces, QLatin1Char(' '));
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<QStringList> paginate(const QStringList &lines) {
    std::vector<QStringList> pages(1);
    for (QString line : lines) {
        const bool form_feed = line.startsWith(QLatin1Char('\f'));
        // The form feed is removed before the line is printed.
        if (form_feed) line.remove(0, 1);
        QStringList &page = pages.back();
        // A new page starts when 61 lines are already on the page, or at a form feed on a
        // non-empty page.
        if (page.size() >= print_lines_per_page || (form_feed && !page.isEmpty()))
            pages.emplace_back();
        pages.back() << printed_line(line);
    }
    // No input lines gives no pages rather than one blank page.
    if (pages.size() == 1 && pages.front().isEmpty()) pages.clear();
    return pages;
}

} // namespace bittern
