// The seven-segment display.
#include "seg7_window.h"

#include <QPainter>

namespace tallow {

namespace {
// Segment bit → cell (x, y, width, height) within a digit; bit 7 is the decimal point.
constexpr QRect segments[8] = {
    {50, 28, 32, 8}, {82, 28, 8, 36}, {82, 64, 8, 36}, {50, 92, 32, 8},
    {42, 64, 8, 36}, {42, 28, 8, 36}, {50, 60, 32, 8}, {94, 88, 16, 16},
};
} // namespace

// Builds 4 digits of 8 cells each, with each digit shifted 72 pixels to the right. Digit k = 1,
// segment 3 gets the name "id_203" and the rectangle (122, 92, 32, 8).
Seg7Window::Seg7Window(PortRouter &router, QWidget *owner)
    : PeripheralWindow(router, "SEG7", "7 segment display", QPoint(360, 100), QSize(350, 130), owner) {
    black_panel(this, QRect(16, 14, 320, 100));
    for (int k = 0; k < 4; ++k) {
        for (int s = 0; s < 8; ++s) {
            auto *cell = new PaintedCell(this, segments[s].translated(72 * k, 0),
                                         [this, k, s](QPainter &p, const QRect &r) {
                // A segment is lit when bit s of that digit's shown byte is set.
                const QColor colour = lit_colour((shown(k) >> s & 1) != 0);
                // Bit 7 is the decimal point: a circle of radius 5 centred in its 16×16 cell on
                // black. The other bits fill their whole cell.
                if (s == 7) {
                    p.fillRect(r, Qt::black);
                    p.setRenderHint(QPainter::Antialiasing);
                    p.setPen(Qt::NoPen);
                    p.setBrush(colour);
                    p.drawEllipse(QPointF(r.width() / 2.0, r.height() / 2.0), 5, 5);
                } else {
                    p.fillRect(r, colour);
                }
            });
            cell->setObjectName(QString("id_%1").arg(100 * (k + 1) + s));
            cells_[k][s] = cell;
        }
    }
}

// Repaints only the cells whose bit is set in changed; for example, 0x81 repaints segments 0 and
// 7.
void Seg7Window::repaint_bits(int digit, int changed) {
    for (int s = 0; s < 8; ++s)
        if (changed >> s & 1) cells_[digit][s]->update();
}

} // namespace tallow
