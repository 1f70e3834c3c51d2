// Port routing for the devices with 16-bit addresses (draw pad, sound device, custom
// device library) in front of the built-in peripherals' router.
#pragma once

#include <cstdint>
#include <optional>

#include "device_library.h"
#include "draw_pad.h"
#include "peripheral_config.h"
#include "port_bus.h"
#include "sound_device.h"

namespace tallow {

/// Where a device configured at `base` with `count` ports is reached: a device whose base
/// is 00 to FF answers the port number (the low byte of the bus address), like the built-in
/// peripherals; a device above FF answers the whole 16-bit bus address, so a program reaches
/// it with OUT (C),r and BC, or with A as the high byte of IN A,(n). Returns the offset
/// into the device, or nothing. Ports beyond FF (or FFFF) are never reached.
std::optional<uint32_t> device_offset(uint32_t base, uint32_t count, uint16_t address);

/// The bus the processor sees. Priority when addresses overlap, first match wins:
/// 1. port 1 (the console) and the five built-in peripherals (switches and slider for
///    input; LEDs, bar and seven-segment display for output), by port number as ever;
/// 2. the draw pad; 3. the sound device; 4. the active custom device library.
/// Every output to a port other than 1 is also stored in the latch, as before.
/// A custom device without ReadByte reads FF; without WriteByte its output is only latched.
class DevicePorts final : public PortBus {
public:
    /// `builtin` is the router of the built-in peripherals and the console.
    DevicePorts(PortBus &builtin, const PeripheralConfig &config)
        : builtin_(builtin), config_(config) {}

    void set_draw_pad(DrawPad *pad) { draw_pad_ = pad; }
    void set_sound(SoundDevice *sound) { sound_ = sound; }
    void set_device(const DeviceLibrary *device) { device_ = device; }

    uint8_t port_in(uint16_t address) override;
    void port_out(uint16_t address, uint8_t value) override;

private:
    /// The address the custom device answers for `address`, if it is active and in range.
    std::optional<uint32_t> device_address(uint16_t address) const;

    PortBus &builtin_;
    const PeripheralConfig &config_;
    DrawPad *draw_pad_ = nullptr;
    SoundDevice *sound_ = nullptr;
    const DeviceLibrary *device_ = nullptr;
};

} // namespace tallow
