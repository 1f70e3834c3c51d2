// The LED window "LEDS": eight LEDs showing the bits of their port.
#pragma once

#include "peripheral_window.h"

#include <array>

namespace tallow {

class LedsWindow : public PeripheralWindow {
    Q_OBJECT
public:
    LedsWindow(PortRouter &router, QWidget *owner);

protected:
    void repaint_bits(int k, int changed) override;

private:
    std::array<QWidget *, 8> cells_{}; // by bit
};

} // namespace tallow
