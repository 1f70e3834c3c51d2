// The processor's view of the outside: ports on a bus, and the console behind port 1.
#pragma once

#include <cstdint>

namespace tallow {

/// The I/O window's side of port 1: the keyboard buffer and the text screen.
class ConsolePort {
public:
    virtual ~ConsolePort() = default;
    /// Oldest typed character with bit 7 cleared, or FF when none waits. Never blocks.
    virtual uint8_t console_in() = 0;
    /// One byte to the screen; does not show the window.
    virtual void console_out(uint8_t value) = 0;
    /// Shows the I/O window if it is hidden (the first use of port 1 does this).
    virtual void show_console() = 0;
};

/// What IN and OUT reach. The address is the full 16 bits the instruction puts on the bus,
/// the port number in its low byte (the high byte is 0 while the processor passes 8 bits).
class PortBus {
public:
    virtual ~PortBus() = default;
    virtual uint8_t port_in(uint16_t address) = 0;
    virtual void port_out(uint16_t address, uint8_t value) = 0;
};

/// The smallest bus: port 1 is the console (shown on first use), every other port reads
/// FF and ignores writes. The program uses it until a fuller router is attached.
class ConsoleOnlyBus final : public PortBus {
public:
    explicit ConsoleOnlyBus(ConsolePort &console) : console_(console) {}
    uint8_t port_in(uint16_t address) override {
        if ((address & 0xFF) != 1) return 0xFF;
        console_.show_console();
        return console_.console_in();
    }
    void port_out(uint16_t address, uint8_t value) override {
        if ((address & 0xFF) != 1) return;
        console_.show_console();
        console_.console_out(value);
    }

private:
    ConsolePort &console_;
};

} // namespace tallow
