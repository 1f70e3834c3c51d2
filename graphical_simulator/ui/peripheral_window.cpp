// The peripheral windows' common part.
#include "peripheral_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <qdrawutil.h>
#include <QPainter>

namespace tallow {

PaintedCell::PaintedCell(QWidget *parent, const QRect &geometry, Painter painter)
    : QWidget(parent), painter_(std::move(painter)) {
    setGeometry(geometry);
}

void PaintedCell::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    painter_(p, rect());
}

// The painter captures `parent` and uses its palette for the 2-pixel sunken shade.
QWidget *black_panel(QWidget *parent, const QRect &geometry) {
    auto *panel = new PaintedCell(parent, geometry, [parent](QPainter &p, const QRect &r) {
        p.fillRect(r, Qt::black);
        qDrawShadePanel(&p, r, parent->palette(), true, 2);
    });
    panel->setObjectName("panel");
    return panel;
}

// The flags give only a title bar and a close button on a fixed-size window, and the window starts
// hidden until show_at().
PeripheralWindow::PeripheralWindow(PortRouter &router, const char *object_name,
                                   const char *title, QPoint position, QSize client,
                                   QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      router_(router) {
    setObjectName(object_name);
    setWindowTitle(title);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setFixedSize(client);
    move(position);
    hide();
}

uint8_t PeripheralWindow::latch_byte(int k) const {
    // port + k is computed in 32 bits, so it can pass FF; at k = 0 such a port keeps its byte in
    // unreachable_ so that it reads back what was written, and any other k reads 0.
    const uint32_t port = port_ + static_cast<uint32_t>(k);
    if (port > 0xFF) return k == 0 ? unreachable_ : 0;
    return router_.latch()[port];
}

void PeripheralWindow::set_latch_byte(uint8_t value, int k) {
    const uint32_t port = port_ + static_cast<uint32_t>(k);
    if (port > 0xFF) {
        if (k == 0) unreachable_ = value;
        return;
    }
    router_.latch()[port] = value;
}

void PeripheralWindow::show_at(uint32_t port) {
    port_ = port;
    // Zeroing the latch bytes and setting shown_ to -1 makes the refresh below treat every bit as
    // changed.
    for (int k = 0; k < port_count(); ++k) set_latch_byte(0, k);
    shown_.fill(-1);
    showNormal();
    refresh();
    update();
}

void PeripheralWindow::refresh() {
    for (int k = 0; k < port_count(); ++k) {
        const uint8_t value = latch_byte(k);
        if (value == shown_[k]) continue;
        // A byte never shown counts as all bits changed; otherwise the XOR gives the changed bits,
        // for example 0F shown and 0C now gives 03.
        const int changed = shown_[k] < 0 ? 0xFF : shown_[k] ^ value;
        shown_[k] = value;
        repaint_bits(k, changed);
    }
}

// Ignoring the close keeps the window object and only hides it; closed() lets the menu uncheck its
// item.
void PeripheralWindow::closeEvent(QCloseEvent *event) {
    event->ignore();
    hide();
    emit closed();
}

} // namespace tallow
