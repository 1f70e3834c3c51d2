// Port input and output between the processor and the peripherals.
#include "port_router.h"

namespace tallow {

namespace {
constexpr uint8_t console_port = 1;
constexpr uint32_t seg7_ports = 4;
} // namespace

uint8_t PortRouter::port_in(uint16_t address) {
    const auto port = static_cast<uint8_t>(address);
    if (port == console_port) {
        console_.show_console();
        return console_.console_in();
    }
    if (at(Peripheral::switches, port) || at(Peripheral::slider, port)) return latch_[port];
    return 0xFF;
}

void PortRouter::port_out(uint16_t address, uint8_t value) {
    const auto port = static_cast<uint8_t>(address);
    if (port == console_port) {
        console_.show_console();
        console_.console_out(value);
        return;
    }
    latch_[port] = value;
    PortDisplay *target = nullptr;
    const uint32_t seg7 = config_[Peripheral::seg7];
    if (at(Peripheral::leds, port)) target = leds_;
    else if (at(Peripheral::bar, port)) target = bar_;
    else if (port >= seg7 && port - seg7 < seg7_ports) target = seg7_;
    if (target) target->refresh();
}

void PortRouter::set_display(Peripheral which, PortDisplay *display) {
    switch (which) {
    case Peripheral::leds: leds_ = display; break;
    case Peripheral::bar: bar_ = display; break;
    case Peripheral::seg7: seg7_ = display; break;
    default: break;
    }
}

} // namespace tallow
