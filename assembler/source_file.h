// A source file read line by line through a large buffer, as the text-mode reader sees it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace marlin {

/// The longest line text the assembler keeps; the rest of a longer line is dropped.
inline constexpr int max_line_length = 128;

/// One input file. Lines end at a line feed; a carriage return before it is dropped
/// (text mode), characters past the 128th are dropped, and a NUL byte ends the line's
/// text as it would end a C string.
class SourceFile {
public:
    SourceFile() = default;
    SourceFile(const SourceFile &) = delete;
    SourceFile &operator=(const SourceFile &) = delete;
    ~SourceFile();

    /// Opens a regular, readable file; false for anything else (directories, devices, pipes).
    bool open(const std::string &path);
    void close();
    bool is_open() const { return fd_ >= 0; }
    /// Back to the first line (pass 2 reads the main source again).
    void rewind();

    /// Reads the next line into `text` (at least max_line_length + 1 bytes) and returns
    /// its length, or -1 at the end of the file when no character was left.
    int read_line(char *text);
    /// The number of the line read last, from 1 (0 before the first).
    int line_number() const { return line_number_; }

private:
    bool fill();

    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    size_t begin_ = 0;
    size_t end_ = 0;
    bool eof_ = false;
    int line_number_ = 0;
};

} // namespace marlin
