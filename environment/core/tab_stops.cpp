// Tab stop arithmetic and the "TabSet" text.
#include "tab_stops.h"

#include <algorithm>

namespace bittern {

int next_tab_column(const TabSettings &tabs, int column) {
    if (tabs.fixed) {
        // The first stop after the column. ((w + c) / w) × w + 1 would skip the stop at
        // c + 1 when c is a multiple of w (column 8 would jump to 17, past 9).
        const int w = std::max(1, tabs.width);
        return ((std::max(column, 1) - 1) / w + 1) * w + 1;
    }
    for (int stop : tabs.stops)
        if (stop > column) return stop;
    return column;
}

int previous_tab_column(const TabSettings &tabs, int column) {
    if (tabs.fixed) {
        const int w = std::max(1, tabs.width);
        if (column <= 2) return 1;
        return ((column - 2) / w) * w + 1;
    }
    int previous = 1;
    for (int stop : tabs.stops)
        if (stop < column) previous = stop;
    return previous;
}

QString format_tabset(const TabSettings &tabs) {
    QString text = QString::number(tabs.width) + QLatin1Char(',');
    for (int stop : tabs.stops) text += QString::number(stop) + QLatin1Char(',');
    text += tabs.fixed ? QLatin1Char('F') : QLatin1Char('V');
    if (tabs.auto_indent) text += QLatin1Char('A');
    return text;
}

namespace {

// Reads decimal digits at `i`; false when there are none or the number is too large.
bool read_number(QStringView text, qsizetype &i, int &value) {
    const qsizetype start = i;
    long long n = 0;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        n = n * 10 + (text[i].unicode() - '0');
        if (n > 1000000) n = 1000000; // keeps the sum bounded; refused below
        ++i;
    }
    value = int(n);
    return i > start;
}

} // namespace

TabSettings parse_tabset(QStringView text) {
    TabSettings tabs;
    qsizetype i = 0;
    int width = 0;
    if (!read_number(text, i, width) || i >= text.size() || text[i] != QLatin1Char(','))
        return tabs;
    ++i;
    if (width >= 1 && width <= max_tab_width) tabs.width = width;
    while (i < text.size() && text[i].isDigit()) {
        int stop = 0;
        read_number(text, i, stop);
        if (i < text.size() && text[i] == QLatin1Char(',')) ++i;
        const bool ascending = tabs.stops.empty() || stop > tabs.stops.back();
        if (stop >= 1 && stop <= 10000 && ascending && int(tabs.stops.size()) < max_tab_stops)
            tabs.stops.push_back(stop);
    }
    tabs.fixed = !(i < text.size() && text[i] == QLatin1Char('V'));
    if (i < text.size()) ++i;
    tabs.auto_indent = i < text.size() && text[i] == QLatin1Char('A');
    return tabs;
}

int visual_column(QStringView line, int position, int tab_size) {
    int column = 0;
    const int end = std::min<int>(position, int(line.size()));
    for (int k = 0; k < end; ++k) {
        if (line[k] == QLatin1Char('\t')) column = (column / tab_size + 1) * tab_size;
        else ++column;
    }
    return column + 1;
}

QString auto_indent_prefix(QStringView line) {
    line = line.left(255);
    qsizetype n = 0;
    while (n < line.size() && (line[n] == QLatin1Char(' ') || line[n] == QLatin1Char('\t'))) ++n;
    if (n == line.size()) return {};
    return line.left(n).toString();
}

} // namespace bittern
