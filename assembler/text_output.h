// An output text file that turns every newline into CR LF, as text mode does.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace marlin {

/// Buffered writer; write errors are not checked, as with the listing and HEX files.
class TextOutput {
public:
    TextOutput() = default;
    TextOutput(const TextOutput &) = delete;
    TextOutput &operator=(const TextOutput &) = delete;
    ~TextOutput();

    /// Creates (truncates) the file; false when it cannot be opened for writing.
    bool create(const std::string &path);
    /// Flushes and closes; nothing happens when the file is not open.
    void close();
    bool is_open() const { return file_ != nullptr; }

    /// Appends text; each '\n' reaches the file as "\r\n".
    void write(std::string_view text);
    void put(char c) {
        if (c == '\n') buffer_ += '\r';
        buffer_ += c;
        if (buffer_.size() >= flush_size) flush();
    }
    void flush();

private:
    static constexpr size_t flush_size = 1 << 16;
    std::FILE *file_ = nullptr;
    std::string buffer_;
};

} // namespace marlin
