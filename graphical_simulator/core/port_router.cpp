// Port input and output between the processor and the peripherals.
#include "port_router.h"

namespace tallow {

uint8_t PortRouter::port_in(uint16_t address) {
    // Only the low byte selects the port; the high byte is ignored.
    const auto port = static_cast<uint8_t>(address);
    if (port == console_port) {
        console_.show_console();
        return console_.console_in();
    }
    // The switches and slider answer with their latch byte; any other port reads FF.
    return builtin_input(config_, port) ? latch_[port] : 0xFF;
}

void PortRouter::port_out(uint16_t address, uint8_t value) {
    const auto port = static_cast<uint8_t>(address);
    if (port == console_port) {
        console_.show_console();
        console_.console_out(value);
        return;
    }
    // Every output except to the console is latched, even to an unconfigured port, so a later
    // input from a switches or slider port returns the byte the program wrote there.
    latch_[port] = value;
    PortDisplay *target = nullptr;
    // The first match wins: when the LEDs and the bar share a port, only the LEDs refresh.
    if (at(Peripheral::leds, port)) target = leds_;
    else if (at(Peripheral::bar, port)) target = bar_;
    else if (seg7_port(config_, port)) target = seg7_;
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
