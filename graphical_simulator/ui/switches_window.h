// The switches window "SWITCHES": eight rocker switches that set the bits of their port.
#pragma once

#include "peripheral_window.h"

#include <QAbstractButton>

namespace tallow {

/// One rocker switch, 30 × 48, drawn from the bit it stands for.
class SwitchButton : public QAbstractButton {
    Q_OBJECT
public:
    SwitchButton(std::function<bool()> on, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<bool()> on_;
};

class SwitchesWindow : public PeripheralWindow {
    Q_OBJECT
public:
    SwitchesWindow(PortRouter &router, QWidget *owner);
    /// Flips one bit of the switches' latch byte, as a click on its switch does.
    void toggle(int bit);

signals:
    /// The user changed the byte; memory and stack views refresh when not running.
    void changed();
};

/// Labels "7" to "0" under eight elements, at x = left + 32 × i.
void add_bit_labels(QWidget *window, int left, int width);

} // namespace tallow
