// The LED window "LEDS": eight LEDs showing the bits of their port.
#pragma once

#include "peripheral_window.h"

namespace tallow {

class LedsWindow : public PeripheralWindow {
    Q_OBJECT
public:
    LedsWindow(PortRouter &router, QWidget *owner);
    /// Repaints the eight cells when the latch byte differs from the one shown.
    void refresh() override;
    /// The byte the LEDs show.
    uint8_t shown() const { return static_cast<uint8_t>(cached_); }

protected:
    void forget_cache() override { cached_ = -1; }

private:
    int cached_ = 0;
};

} // namespace tallow
