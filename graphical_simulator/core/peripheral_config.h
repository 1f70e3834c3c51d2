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

/// "%08X".
std::string format_port_address(uint32_t value);

/// Leading hexadecimal digits after optional blanks, either case; no digits gives 0.
/// Digits beyond 32 bits keep the low 32 bits.
uint32_t parse_hex_prefix(std::string_view text);

} // namespace tallow
