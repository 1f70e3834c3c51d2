// Routing of IN and OUT between the built-in peripherals and the 16-bit devices.
#include "device_ports.h"

namespace tallow {

// Example: base 0x40, count 4, address 0x1242 is seen as 0x42, offset 2; base 0x300 takes 0x0302
// as offset 2 but rejects 0x1302. Comparing seen − base with count avoids overflowing base +
// count.
std::optional<uint32_t> device_offset(uint32_t base, uint32_t count, uint16_t address) {
    const uint32_t seen = base <= 0xFF ? (address & 0xFFu) : address;
    if (seen < base || seen - base >= count) return std::nullopt;
    return seen - base;
}

std::optional<uint32_t> DevicePorts::device_address(uint16_t address) const {
    // A size of 0 counts as no device.
    if (!device_ || !device_->active() || device_->size() == 0) return std::nullopt;
    const auto offset = device_offset(device_->base(), device_->size(), address);
    if (!offset) return std::nullopt;
    // Gives the full bus address, base plus offset, which ReadByte and WriteByte receive.
    return device_->base() + *offset;
}

uint8_t DevicePorts::port_in(uint16_t address) {
    // Built-in inputs are chosen by the low byte alone, so they win over every device at any high
    // byte.
    if (builtin_input(config_, static_cast<uint8_t>(address))) return builtin_.port_in(address);
    if (draw_pad_) {
        if (auto offset = device_offset(config_[Peripheral::draw_pad], DrawPad::port_count, address))
            return draw_pad_->read(static_cast<int>(*offset));
    }
    if (sound_) {
        if (auto offset = device_offset(config_[Peripheral::sound], SoundDevice::port_count, address))
            return sound_->read(static_cast<int>(*offset));
    }
    if (auto at = device_address(address)) {
        const TallowReadByte read = device_->entry_points().read_byte;
        return read ? read(*at) : 0xFF;
    }
    // An address nothing claims goes back to the built-in router.
    return builtin_.port_in(address);
}

void DevicePorts::port_out(uint16_t address, uint8_t value) {
    const auto port = static_cast<uint8_t>(address);
    // Called before any routing, so the latch stores a write even when a device below then takes
    // it; built-in output ports stop here.
    builtin_.port_out(address, value);  // the console, or the latch and the displays
    if (builtin_output(config_, port)) return;
    if (draw_pad_) {
        if (auto offset = device_offset(config_[Peripheral::draw_pad], DrawPad::port_count, address))
            return draw_pad_->write(static_cast<int>(*offset), value);
    }
    if (sound_) {
        if (auto offset = device_offset(config_[Peripheral::sound], SoundDevice::port_count, address))
            return sound_->write(static_cast<int>(*offset), value);
    }
    if (auto at = device_address(address)) {
        // Without WriteByte the value reaches only the built-in router's call above.
        if (const TallowWriteByte write = device_->entry_points().write_byte) write(*at, value);
    }
}

} // namespace tallow
