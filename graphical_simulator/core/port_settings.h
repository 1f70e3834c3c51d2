// The simulator's persistent settings: eight port addresses and the device library path,
// with the texts they are stored as.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "peripheral_config.h"

namespace tallow {

/// One stored port address: its value name and its default.
struct PortSetting {
    const char *name;
    uint32_t default_address;
};

/// The eight port addresses in their stored order, that of Peripheral.
inline constexpr PortSetting port_settings[8] = {
    {"Switches", 0x2},       {"LEDs", 0x3},           {"Slider", 0x4},
    {"Bar display", 0x5},    {"7 segment display", 0xA}, {"Drawpad", 0xE021},
    {"Sound device", 0xE031}, {"System timer", 0xE040},
};

/// Value name of the device library path.
inline constexpr const char *device_library_name = "Device library";
/// The longest library path kept.
inline constexpr size_t device_library_max = 260;

/// What the simulator keeps between sessions.
struct Settings {
    /// Indexed as port_settings (and as Peripheral).
    PeripheralConfig ports;
    std::string device_library;
};

/// "%08X".
std::string format_port(uint32_t address);
/// Reads leading hexadecimal digits (blanks before them allowed); nothing readable, or a
/// value past 32 bits, gives no value so the caller keeps its default.
std::optional<uint32_t> parse_port(std::string_view text);

} // namespace tallow
