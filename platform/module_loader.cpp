// Loads a shared module with dlopen, from the program's own directory first.
#include "module_loader.h"

#include "app_paths.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <utility>

namespace platform {

// The exchange leaves `other` holding a null handle, so when `other` is destroyed its unload does
// not dlclose the handle that now belongs to this object.
Module::Module(Module &&other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_)),
      tried_(std::move(other.tried_)), error_(std::move(other.error_)) {}

Module &Module::operator=(Module &&other) noexcept {
    if (this != &other) {
        // This object's own handle is released before it takes over `other`'s. The self-check
        // above keeps a self-move from closing the very handle it would then keep.
        unload();
        handle_ = std::exchange(other.handle_, nullptr);
        path_ = std::move(other.path_);
        tried_ = std::move(other.tried_);
        error_ = std::move(other.error_);
    }
    return *this;
}

Module::~Module() { unload(); }

namespace {
// dlerror gives null when no error is pending, and that becomes an empty reason.
std::string last_dl_error() {
    const char *text = dlerror();
    return text ? text : "";
}
} // namespace

bool Module::load(const std::string &file_name) {
    unload();
    tried_.clear();
    error_.clear();
    // A bare name is first looked for in each module directory in order. A name with a slash goes
    // straight to dlopen, and `tried_` then holds just that path.
    if (file_name.find('/') == std::string::npos) {
        for (const std::string &dir : module_directories(executable_directory())) {
            std::string candidate = dir + "/" + file_name;
            tried_.push_back(dir);
            // Only a readable file reaches dlopen, so only a file that is there but fails can set
            // `error_`.
            if (access(candidate.c_str(), R_OK) != 0) continue;
            handle_ = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle_) {
                path_ = candidate;
                // After any successful load `tried()` is empty.
                tried_.clear();
                return true;
            }
            error_ = last_dl_error(); // there but unusable: worth more than a later miss
        }
        tried_.push_back("the library search path");
    } else {
        tried_.push_back(file_name);
    }
    // This is the last try: dlopen with the name as given, so the dynamic linker searches its own
    // paths.
    handle_ = dlopen(file_name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_) {
        path_ = file_name;
        tried_.clear();
        error_.clear();
        return true;
    }
    std::string reason = last_dl_error();
    // An earlier reason from a file that was found but unusable takes precedence over the
    // fallback's not-found text.
    if (error_.empty()) error_ = reason;
    return false;
}

std::string Module::tried_text() const { return Located{"", tried_}.tried_text(); }

void *Module::symbol(const char *name) const {
    return handle_ ? dlsym(handle_, name) : nullptr;
}

void Module::unload() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
    // `tried_` and `error_` survive unload; load clears them itself.
    path_.clear();
}

std::string executable_directory() {
    char buffer[PATH_MAX];
    // readlink does not NUL-terminate, so the string is built from `n`. For example,
    // "/opt/suite/bin/kestrel" gives "/opt/suite/bin". A failure gives ".".
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    std::string path(buffer, static_cast<size_t>(n));
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

} // namespace platform
