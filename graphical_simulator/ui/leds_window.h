// The LED window "LEDS": eight LEDs showing the bits of their port.
#pragma once

#include "peripheral_window.h"

#include <array>

namespace tallow {

class LedsWindow : public PeripheralWindow {
    Q_OBJECT
public:
    LedsWindow(PortRouter &router, QWidget *owner);
    /// Repaints the LEDs whose bits differ from the ones shown.
    void refresh() override;
    /// The byte the LEDs show.
    uint8_t shown() const { return static_cast<uint8_t>(cached_); }

protected:
    void forget_cache() override { cached_ = -1; }

private:
    int cached_ = 0;
    std::array<QWidget *, 8> cells_{}; // by bit
};

} // namespace tallow
