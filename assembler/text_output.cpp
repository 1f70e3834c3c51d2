// Text-mode output with explicit CR LF line ends.
#include "text_output.h"

#include <cstring>

namespace marlin {

TextOutput::~TextOutput() { close(); }

// Any file already open is flushed and closed first, so one object can write several files in
// turn.
bool TextOutput::create(const std::string &path) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    // The reserve is only an initial capacity, because write checks the threshold after appending
    // all of its text.
    if (file_) buffer_.reserve(flush_size + 512);
    return file_ != nullptr;
}

void TextOutput::close() {
    if (!file_) return;
    flush();
    std::fclose(file_);
    file_ = nullptr;
}

void TextOutput::write(std::string_view text) {
    while (!text.empty()) {
        const void *nl = std::memchr(text.data(), '\n', text.size());
        // The text is split at each '\n' and CR LF is appended in its place, so "A\nB" is buffered
        // as "A\r\nB".
        size_t n = nl ? static_cast<size_t>(static_cast<const char *>(nl) - text.data())
                      : text.size();
        buffer_.append(text.data(), n);
        if (!nl) break;
        buffer_.append("\r\n", 2);
        text.remove_prefix(n + 1);
    }
    // The check runs once per call, so one long write can leave the buffer above flush_size until
    // this flush.
    if (buffer_.size() >= flush_size) flush();
}

void TextOutput::flush() {
    if (file_ && !buffer_.empty()) std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
    // The buffer is cleared even when no file is open, so text written before create is dropped.
    buffer_.clear();
}

} // namespace marlin
