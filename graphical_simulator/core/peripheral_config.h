// The port addresses of the peripherals and their text forms in the configuration dialog.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tallow {

/// The configurable peripherals, in the order of the settings and of the dialog's fields.
enum class Peripheral { switches, leds, slider, bar, seg7, draw_pad, sound, timer };
inline constexpr int peripheral_count = 8;

/// Addresses of a fresh installation.
inline constexpr std::array<uint32_t, peripheral_count> default_port_addresses = {
    0x2, 0x3, 0x4, 0x5, 0xA, 0xE021, 0xE031, 0xE040};

/// The eight configured port addresses. Only values up to FF can ever match a port.
struct PeripheralConfig {
    std::array<uint32_t, peripheral_count> address = default_port_addresses;

    uint32_t operator[](Peripheral p) const { return address[static_cast<int>(p)]; }
    uint32_t &operator[](Peripheral p) { return address[static_cast<int>(p)]; }
};

/// Port of the console (the I/O window), fixed.
inline constexpr uint8_t console_port = 1;
/// Ports of the seven-segment display, from its configured address on.
inline constexpr uint32_t seg7_port_count = 4;

/// Whether input from `port` is answered by the console or a built-in peripheral
/// (switches, slider).
inline bool builtin_input(const PeripheralConfig &config, uint8_t port) {
    return port == console_port || config[Peripheral::switches] == port ||
           config[Peripheral::slider] == port;
}

/// Whether `port` is one of the seven-segment display's ports.
inline bool seg7_port(const PeripheralConfig &config, uint8_t port) {
    const uint32_t seg7 = config[Peripheral::seg7];
    return port >= seg7 && port - seg7 < seg7_port_count;
}

/// Whether output to `port` goes to the console or a built-in display (LEDs, bar,
/// seven-segment display).
inline bool builtin_output(const PeripheralConfig &config, uint8_t port) {
    return port == console_port || config[Peripheral::leds] == port ||
           config[Peripheral::bar] == port || seg7_port(config, port);
}

/// "%08X".
std::string format_port_address(uint32_t value);

/// Leading hexadecimal digits after optional blanks, either case; no digits gives 0.
/// Digits beyond 32 bits keep the low 32 bits.
uint32_t parse_hex_prefix(std::string_view text);

} // namespace tallow
