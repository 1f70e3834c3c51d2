// Loading a device library with dlopen and calling its entry points.
#include "device_library.h"

#include <dlfcn.h>

namespace tallow {

namespace {
template <class T> T bind(void *handle, const char *name) {
    // A missing export comes back as a null pointer of type T, which callers test before calling.
    return reinterpret_cast<T>(dlsym(handle, name));
}
} // namespace

DeviceLibrary::~DeviceLibrary() { unload(); }

bool DeviceLibrary::load(const std::string &path) {
    // Unloading first runs the old library's CloseDevice and closes its handle before another
    // opens; path_ is set only once dlopen succeeds.
    unload();
    if (path.empty()) return false;
    // RTLD_NOW makes unresolved references fail here, not at a first call.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) return false;
    path_ = path;
    return true;
}

void DeviceLibrary::unload() {
    // Deactivation must come before dlclose, because CloseDevice lives in the library's code.
    deactivate();
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
    path_.clear();
}

bool DeviceLibrary::activate(TallowWindow *window) {
    if (!handle_) return false;
    // Activating twice does not call InitDevice again.
    if (active_) return true;
    auto init = bind<TallowInitDevice>(handle_, "InitDevice");
    if (!init) return false;
    uint32_t base = 0;
    uint16_t size = 0;
    // Results go to locals, so a failing InitDevice leaves base_ and size_ as they were.
    if (init(handle_, window, &base, &size) == 0) return false;
    base_ = base;
    size_ = size;
    // Example: base 0x40 and size 4 give 0x43.
    last_address_ = base + size - 1u;
    entry_.init = init;
    entry_.read_byte = bind<TallowReadByte>(handle_, "ReadByte");
    entry_.read_word = bind<TallowReadWord>(handle_, "ReadWord");
    entry_.read_long = bind<TallowReadLong>(handle_, "ReadLong");
    entry_.write_byte = bind<TallowWriteByte>(handle_, "WriteByte");
    entry_.write_word = bind<TallowWriteWord>(handle_, "WriteWord");
    entry_.write_long = bind<TallowWriteLong>(handle_, "WriteLong");
    entry_.reset = bind<TallowResetDevice>(handle_, "ResetDevice");
    entry_.close = bind<TallowCloseDevice>(handle_, "CloseDevice");
    active_ = true;
    return true;
}

void DeviceLibrary::deactivate() {
    if (!active_) return;
    // Forget everything first: a CloseDevice that re-enters must not find the device active.
    const TallowCloseDevice close = entry_.close;
    active_ = false;
    entry_ = {};
    if (close) close();
}

void DeviceLibrary::reset() {
    // Does nothing when inactive or when the library has no ResetDevice export.
    if (active_ && entry_.reset) entry_.reset();
}

void *DeviceLibrary::symbol(const char *name) const {
    // Works while loaded but inactive.
    return handle_ ? dlsym(handle_, name) : nullptr;
}

} // namespace tallow
