// One user device library: loading by path, activation, Reset, deactivation.
#pragma once

#include "tallow_device.h"

#include <cstdint>
#include <string>

namespace tallow {

/// Messages shown for a library that fails.
inline constexpr const char *cannot_load_device_message = "Cannot load device library";
inline constexpr const char *device_init_failed_message = "Device initialisation failed";

/// Entry points bound at activation; any of them may be missing.
struct DeviceEntryPoints {
    TallowInitDevice init = nullptr;
    TallowReadByte read_byte = nullptr;
    TallowReadWord read_word = nullptr;
    TallowReadLong read_long = nullptr;
    TallowWriteByte write_byte = nullptr;
    TallowWriteWord write_word = nullptr;
    TallowWriteLong write_long = nullptr;
    TallowResetDevice reset = nullptr;
    TallowCloseDevice close = nullptr;
};

/// No library → loaded → active → loaded … → unloaded. Everything is called on the
/// thread that calls these methods.
class DeviceLibrary {
public:
    DeviceLibrary() = default;
    DeviceLibrary(const DeviceLibrary &) = delete;
    DeviceLibrary &operator=(const DeviceLibrary &) = delete;
    /// Unloads (with CloseDevice when active).
    ~DeviceLibrary();

    /// Unloads any library, then opens `path` exactly as given. False when it cannot be
    /// opened as a shared library; nothing is loaded then.
    bool load(const std::string &path);
    /// Deactivates, then releases the library.
    void unload();

    /// Calls InitDevice with the module handle, `window` and the two result variables.
    /// False when InitDevice is missing or returns 0; the device stays inactive then.
    bool activate(TallowWindow *window);
    /// Calls CloseDevice if bound and forgets every entry point; the library stays loaded.
    void deactivate();
    /// ResetDevice, while active.
    void reset();

    bool loaded() const { return handle_ != nullptr; }
    bool active() const { return active_; }
    const std::string &path() const { return path_; }
    uint32_t base() const { return base_; }
    uint16_t size() const { return size_; }
    /// base + size − 1.
    uint32_t last_address() const { return last_address_; }
    /// Valid while active.
    const DeviceEntryPoints &entry_points() const { return entry_; }
    /// An export of the loaded library, or nullptr.
    void *symbol(const char *name) const;

private:
    void *handle_ = nullptr;
    std::string path_;
    bool active_ = false;
    DeviceEntryPoints entry_;
    uint32_t base_ = 0;
    uint16_t size_ = 0;
    uint32_t last_address_ = 0;
};

} // namespace tallow
