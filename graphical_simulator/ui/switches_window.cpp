// The switches window and its rocker switches.
#include "switches_window.h"

#include <QLabel>
#include <QPainter>
#include <QPolygon>

namespace tallow {

namespace {

// Geometry of one drawn state in the button's own 30×48 space: three white faces, a dark wedge
// that gives the tilt, and the knob's bounding box with its fill colour.
struct Rocker {
    QPolygon white[3];
    QPolygon shade;
    QRect knob;
    QColor knob_colour;
};

// Both shapes are function-local statics, built on the first call and shared by every button. In
// `set` the wedge spans y 4 to 23 and the knob is red; in `clear` the wedge spans y 23 to 43 and
// the knob is white.
const Rocker &rocker(bool on) {
    static const Rocker set{{QPolygon({QPoint(8, 4), QPoint(26, 4), QPoint(20, 12), QPoint(2, 12)}),
                             QPolygon({QPoint(2, 12), QPoint(20, 12), QPoint(26, 23), QPoint(8, 23)}),
                             QPolygon({QPoint(8, 23), QPoint(26, 23), QPoint(26, 43), QPoint(8, 43)})},
                            QPolygon({QPoint(26, 4), QPoint(26, 23), QPoint(20, 12)}),
                            QRect(QPoint(14, 29), QPoint(22, 37)), QColor(255, 0, 0)};
    static const Rocker clear{{QPolygon({QPoint(8, 4), QPoint(26, 4), QPoint(26, 23), QPoint(8, 23)}),
                               QPolygon({QPoint(8, 23), QPoint(26, 23), QPoint(20, 35), QPoint(2, 35)}),
                               QPolygon({QPoint(2, 35), QPoint(20, 35), QPoint(26, 43), QPoint(8, 43)})},
                              QPolygon({QPoint(26, 23), QPoint(26, 43), QPoint(20, 35)}),
                              QRect(QPoint(10, 27), QPoint(19, 32)), QColor(Qt::white)};
    return on ? set : clear;
}

} // namespace

SwitchButton::SwitchButton(std::function<bool()> on, QWidget *parent)
    : QAbstractButton(parent), on_(std::move(on)) {
    setFocusPolicy(Qt::NoFocus);
}

// Steps are drawn back to front: background, white outer frame, faces, then wedge and knob on top.
// The state comes from on_() on every paint, so the drawing follows the latch bit, not any checked
// state of the button.
void SwitchButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({QPoint(6, 2), QPoint(28, 2), QPoint(28, 45), QPoint(6, 45)}));
    const Rocker &r = rocker(on_());
    for (const QPolygon &poly : r.white) p.drawPolygon(poly);
    p.setBrush(Qt::darkGray);
    p.drawPolygon(r.shade);
    p.setBrush(r.knob_colour);
    p.drawEllipse(r.knob);
}

// Label i shows bit 7 - i, so bit 7 is leftmost. For example, left 12 and i 2 give label "5" at x
// 76.
void add_bit_labels(QWidget *window, int left, int width) {
    for (int i = 0; i < 8; ++i) {
        auto *label = new QLabel(QString::number(7 - i), window);
        label->setObjectName(QString("label_%1").arg(7 - i));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setGeometry(left + 32 * i, 58, width, 18);
    }
}

SwitchesWindow::SwitchesWindow(PortRouter &router, QWidget *owner)
    : PeripheralWindow(router, "SWITCHES", "Switches", QPoint(40, 420), QSize(280, 80), owner) {
    for (int i = 0; i < 8; ++i) {
        const int bit = 7 - i;
        // `>>` binds tighter than `&`, so this reads (latch >> bit) & 1. For example, latch 0x05
        // and bit 2 give on.
        auto *button = new SwitchButton([this, bit] { return (latch_byte() >> bit & 1) != 0; }, this);
        // The name id_(100+bit) is how toggle() finds this button again.
        button->setObjectName(QString("id_%1").arg(100 + bit));
        button->setGeometry(10 + 32 * i, 6, 30, 48);
        connect(button, &QAbstractButton::clicked, this, [this, bit] { toggle(bit); });
    }
    add_bit_labels(this, 12, 30);
}

void SwitchesWindow::toggle(int bit) {
    // `<<` binds tighter than `^`, so the latch becomes latch ^ (1 << bit). For example, 0x05 with
    // bit 3 gives 0x0D. The button paints from the latch, so it is repainted by name here to show
    // the new bit.
    set_latch_byte(static_cast<uint8_t>(latch_byte() ^ 1 << bit));
    if (auto *button = findChild<QWidget *>(QString("id_%1").arg(100 + bit))) button->update();
    emit changed();
}

} // namespace tallow
