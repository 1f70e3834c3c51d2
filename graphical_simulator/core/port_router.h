// The processor's port traffic: the 256-byte latch, the console on port 1 and the
// built-in peripherals at their configured addresses.
#pragma once

#include "peripheral_config.h"
#include "port_bus.h"

#include <array>
#include <cstdint>

namespace tallow {

/// A display that shows latch bytes; told after each output to its address.
class PortDisplay {
public:
    virtual ~PortDisplay() = default;
    /// Re-reads the latch and repaints what changed.
    virtual void refresh() = 0;
};

/// Routes IN and OUT. Addresses are compared with the configured values, so a
/// configured value above FF never matches the 8-bit port.
class PortRouter : public PortBus {
public:
    PortRouter(const PeripheralConfig &config, ConsolePort &console)
        : config_(config), console_(console) {}

    /// Input from `address` (its low byte is the port).
    uint8_t port_in(uint16_t address) override;
    /// Output to `address` (its low byte is the port).
    void port_out(uint16_t address, uint8_t value) override;

    /// The display refreshed by output to the LEDs', bar's or seven-segment display's
    /// address; other peripherals are ignored.
    void set_display(Peripheral which, PortDisplay *display);

    /// One byte per port, 0 at start; never cleared by a load or Reset.
    std::array<uint8_t, 256> &latch() { return latch_; }
    const std::array<uint8_t, 256> &latch() const { return latch_; }

private:
    bool at(Peripheral p, uint8_t port) const { return config_[p] == port; }

    const PeripheralConfig &config_;
    std::array<uint8_t, 256> latch_{};
    ConsolePort &console_;
    PortDisplay *leds_ = nullptr;
    PortDisplay *bar_ = nullptr;
    PortDisplay *seg7_ = nullptr;
};

} // namespace tallow
