// The fixed-pitch font of the state windows and its metrics.
#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>

namespace tallow {

/// The system's fixed-pitch font, used by every numeric field and text view.
inline QFont fixed_font() { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }

/// Width of one character cell. For a fixed-pitch font every glyph advances by the same
/// amount; the font's "average" width can differ from that advance by a pixel, which
/// would shift text drawn cell by cell against text drawn as a whole.
inline int char_width(const QFont &font) { return QFontMetrics(font).horizontalAdvance(QLatin1Char('0')); }

/// Height plus external leading of the font.
inline int line_height(const QFont &font) {
    const QFontMetrics m(font);
    return m.height() + m.leading();
}

} // namespace tallow
