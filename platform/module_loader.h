// Loads a shared module (libmarlin.so, libkestrel.so) and binds one export by name.
#pragma once

#include <string>
#include <vector>

namespace platform {

/// A loaded module; unloaded when the object goes away.
class Module {
public:
    Module() = default;
    Module(const Module &) = delete;
    Module &operator=(const Module &) = delete;
    Module(Module &&other) noexcept;
    Module &operator=(Module &&other) noexcept;
    ~Module();

    /// Looks beside the running program first, then in the installed tree's module
    /// folder (<prefix>/lib/z80suite), then along the usual search path.
    bool load(const std::string &file_name);
    /// The export's address, or nullptr when it is missing.
    void *symbol(const char *name) const;
    bool loaded() const { return handle_ != nullptr; }
    /// The path that was actually loaded.
    const std::string &path() const { return path_; }
    /// After a failed load: every place looked at, in order ("the library search path"
    /// last), and the loader's own reason for the last file that was there but failed.
    const std::vector<std::string> &tried() const { return tried_; }
    const std::string &error() const { return error_; }
    /// "a, b and c" of the places tried, for messages such as
    /// "Cannot load libmarlin.so (looked in a, b and the library search path)".
    std::string tried_text() const;
    void unload();

private:
    void *handle_ = nullptr;
    std::string path_;
    std::vector<std::string> tried_;
    std::string error_;
};

/// The directory of the running program, without a trailing separator.
std::string executable_directory();

} // namespace platform
