// What the five peripheral windows share: a small fixed window owned by the main window,
// shown at its configured port and hidden by its close box, and owner-drawn cells.
#pragma once

#include "peripheral_config.h"
#include "port_router.h"

#include <QWidget>
#include <array>
#include <functional>

namespace tallow {

/// A cell drawn by a function of the window that owns it.
class PaintedCell : public QWidget {
public:
    using Painter = std::function<void(QPainter &, const QRect &)>;
    PaintedCell(QWidget *parent, const QRect &geometry, Painter painter);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Painter painter_;
};

/// A black, sunken panel behind the LEDs and the digits.
QWidget *black_panel(QWidget *parent, const QRect &geometry);

/// Red for a lit element, dark grey for a dark one.
inline QColor lit_colour(bool lit) { return lit ? QColor(255, 0, 0) : QColor(Qt::darkGray); }

class PeripheralWindow : public QWidget, public PortDisplay {
    Q_OBJECT
public:
    /// A hidden window at `position` on the screen whose client area is `client`.
    PeripheralWindow(PortRouter &router, const char *object_name, const char *title,
                     QPoint position, QSize client, QWidget *owner);

    /// The menu shows the window: it takes `port` as its own, its latch bytes become 0.
    void show_at(uint32_t port);
    /// The port given when the window was last shown.
    uint32_t port() const { return port_; }
    /// Repaints what shows a latch byte that differs from the byte shown.
    void refresh() override;
    /// The byte shown from port + k.
    uint8_t shown(int k = 0) const { return static_cast<uint8_t>(shown_[k]); }

signals:
    /// The close box hid the window.
    void closed();

protected:
    /// Latch bytes the window shows from its port: 1, or 4 for the seven-segment display.
    virtual int port_count() const { return 1; }
    /// The latch byte of port + k; 0 for a port above FF, which the processor cannot reach.
    uint8_t latch_byte(int k = 0) const;
    void set_latch_byte(uint8_t value, int k = 0);
    /// Repaints the parts showing byte k whose bits are set in `changed`; nothing by
    /// default (the switches and the slider only write).
    virtual void repaint_bits(int /*k*/, int /*changed*/) {}
    void closeEvent(QCloseEvent *event) override;

    PortRouter &router_;

private:
    uint32_t port_ = 0;
    uint8_t unreachable_ = 0;
    std::array<int, 4> shown_{}; // by k; -1 until the next refresh repaints all
};

} // namespace tallow
