// Toolbar images.
#include "tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace bittern {
namespace {

// A 16 × 16 picture: a rounded square of `fill` with `glyph` on it.
QIcon drawn(const QString &glyph, QColor fill, QColor ink = Qt::white) {
    // The pixmap is 32 pixels square, and the rounded square leaves a 2-pixel transparent border
    // on each side (2 + 28 + 2).
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    QFont font = p.font();
    // Glyphs of more than one character, such as ">_" or "Z80", get 14-pixel text to fit within
    // the 28-pixel square; single characters get 20.
    font.setPixelSize(glyph.size() > 1 ? 14 : 20);
    font.setBold(true);
    p.setFont(font);
    p.setPen(ink);
    // The glyph is centred on the whole pixmap, which is also the centre of the rounded square.
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

} // namespace

QIcon tool_icon(ToolImage image, const QStyle *style) {
    using T = ToolImage;
    // Where a theme name is given, the icon theme is asked first, falling back to the style's
    // standard icon or to a drawn one when the theme has no such icon.
    switch (image) {
    case T::New: return QIcon::fromTheme(QStringLiteral("document-new"), style->standardIcon(QStyle::SP_FileIcon));
    case T::Open: return QIcon::fromTheme(QStringLiteral("document-open"), style->standardIcon(QStyle::SP_DialogOpenButton));
    case T::Save: return QIcon::fromTheme(QStringLiteral("document-save"), style->standardIcon(QStyle::SP_DialogSaveButton));
    case T::Print: return QIcon::fromTheme(QStringLiteral("document-print"), drawn(QStringLiteral("P"), QColor(0x55, 0x55, 0x55)));
    case T::Undo: return QIcon::fromTheme(QStringLiteral("edit-undo"), style->standardIcon(QStyle::SP_ArrowBack));
    case T::Cut: return QIcon::fromTheme(QStringLiteral("edit-cut"), drawn(QStringLiteral("✂"), QColor(0x70, 0x70, 0x70)));
    case T::Copy: return QIcon::fromTheme(QStringLiteral("edit-copy"), drawn(QStringLiteral("C"), QColor(0x70, 0x70, 0x70)));
    case T::Paste: return QIcon::fromTheme(QStringLiteral("edit-paste"), drawn(QStringLiteral("V"), QColor(0x70, 0x70, 0x70)));
    case T::Delete: return QIcon::fromTheme(QStringLiteral("edit-delete"), style->standardIcon(QStyle::SP_DialogDiscardButton));
    case T::Find: return QIcon::fromTheme(QStringLiteral("edit-find"), drawn(QStringLiteral("F"), QColor(0x30, 0x60, 0xa0)));
    case T::Replace: return QIcon::fromTheme(QStringLiteral("edit-find-replace"), drawn(QStringLiteral("R"), QColor(0x30, 0x60, 0xa0)));
    // The four Run images have no theme name, so they are always drawn.
    case T::Assemble: return drawn(QStringLiteral("A"), QColor(0x20, 0x50, 0x90));
    case T::Tallow: return drawn(QStringLiteral("T"), QColor(0x2e, 0x7d, 0x32));
    case T::Simulator: return drawn(QStringLiteral(">_"), QColor(0x10, 0x10, 0x10), QColor(0x60, 0xff, 0x60));
    case T::External: return drawn(QStringLiteral("Z80"), QColor(0x8a, 0x30, 0x10));
    case T::None: break;
    }
    // ToolImage::None, and any value not handled above, gives a null icon.
    return {};
}

// It uses the same fill colour as the Assemble button, with the letter "B".
QIcon application_icon() { return drawn(QStringLiteral("B"), QColor(0x20, 0x50, 0x90)); }

} // namespace bittern
