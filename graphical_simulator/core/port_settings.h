// The simulator's persistent settings: eight port addresses and the device library path,
// with the texts they are stored as.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "peripheral_config.h"

namespace tallow {

/// One stored port address: its value name (its default is in default_port_addresses).
struct PortSetting {
    const char *name;
};

/// The eight port addresses in their stored order, that of Peripheral.
inline constexpr PortSetting port_settings[peripheral_count] = {
    {"Switches"},     {"LEDs"},         {"Slider"},       {"Bar display"},
    {"7 segment display"}, {"Drawpad"}, {"Sound device"}, {"System timer"},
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
inline std::string format_port(uint32_t address) { return format_port_address(address); }
/// Reads leading hexadecimal digits (blanks before them allowed); nothing readable, or a
/// value past 32 bits, gives no value so the caller keeps its default.
std::optional<uint32_t> parse_port(std::string_view text);

} // namespace tallow
