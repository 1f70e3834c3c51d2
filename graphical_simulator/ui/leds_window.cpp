// The LED window.
#include "leds_window.h"

#include "switches_window.h"

#include <QPainter>

namespace tallow {

LedsWindow::LedsWindow(PortRouter &router, QWidget *owner)
    : PeripheralWindow(router, "LEDS", "LED's", QPoint(40, 300), QSize(280, 80), owner) {
    black_panel(this, QRect(8, 10, 264, 40));
    for (int i = 0; i < 8; ++i) {
        // Cells run left to right from bit 7 down to bit 0, so the leftmost LED shows the high
        // bit; cells_ is indexed by bit, not by position, and the object names run from id_107 on
        // the left to id_100 on the right.
        const int bit = 7 - i;
        auto *cell = new PaintedCell(this, QRect(16 + 32 * i, 18, 24, 24), [this, bit](QPainter &p, const QRect &r) {
            p.fillRect(r, Qt::black);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(lit_colour((shown() >> bit & 1) != 0));
            p.drawEllipse(QPointF(r.width() / 2.0, r.height() / 2.0), 10, 10);
        });
        cell->setObjectName(QString("id_%1").arg(100 + bit));
        cells_[bit] = cell;
    }
    add_bit_labels(this, 12, 32);
}

// Repaints only the cells whose bit is set in changed; the port number is not needed because the
// window shows a single port.
void LedsWindow::repaint_bits(int, int changed) {
    for (int bit = 0; bit < 8; ++bit)
        if (changed >> bit & 1) cells_[bit]->update();
}

} // namespace tallow
