// The bar display.
#include "bar_window.h"

#include <QFrame>
#include <QPainter>

namespace tallow {

BarWindow::BarWindow(PortRouter &router, QWidget *owner)
    : PeripheralWindow(router, "BAR", "Bar display", QPoint(480, 300), QSize(100, 200), owner) {
    auto *frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(2);
    frame->setGeometry(40, 20, 20, 160);
    // The owner-drawn part is the cell's client area inside its sunken edge.
    cell_ = new PaintedCell(frame, frame->contentsRect(), [this](QPainter &p, const QRect &r) {
        const int v = shown();
        const int grey = r.height() * (255 - v) / 255;
        p.fillRect(QRect(0, 0, r.width(), grey), Qt::darkGray);
        p.fillRect(QRect(0, grey, r.width(), r.height() - grey), QColor(255, 0, 0));
    });
    cell_->setObjectName("bar_cell");
}

void BarWindow::repaint_bits(int, int) { cell_->update(); }

} // namespace tallow
