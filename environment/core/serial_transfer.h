// Sending a file over the serial line byte by byte, with progress and optional pauses; no Qt.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace bittern {

/// One file sent byte by byte, in slices, through a caller's write function.
/// Bytes go exactly as stored; the first failed write ends the transfer.
class FileTransfer {
public:
    enum class Status { sending, done, failed, stopped };

    /// What a slice ended with: the status, and a pause due before the next slice.
    struct Slice {
        Status status;
        int pause_ms;
    };

    /// Writes one byte; false when the write failed (the transfer ends).
    using Writer = std::function<bool(uint8_t)>;

    FileTransfer() = default;
    FileTransfer(const FileTransfer &) = delete;
    FileTransfer &operator=(const FileTransfer &) = delete;
    ~FileTransfer();

    /// Opens `path` for reading without line-end translation; false if it cannot be opened.
    bool open(const std::string &path);
    /// The size of the file in bytes.
    uint64_t size() const { return size_; }
    /// Bytes written so far.
    uint64_t sent() const { return sent_; }
    /// The progress bar's value before the next byte: sent * 100 / size (0 for an empty file).
    int percent() const {
        // A file that grew while it was sent stops at 100.
        return size_ == 0 ? 0 : sent_ >= size_ ? 100 : static_cast<int>(sent_ * 100 / size_);
    }

    /// Pauses after each byte, and additionally after each LF (0: none).
    void set_pacing(int char_delay_ms, int line_delay_ms) {
        char_delay_ms_ = char_delay_ms;
        line_delay_ms_ = line_delay_ms;
    }

    /// Sends at most `budget` bytes; returns early when a pause is due, at the end of the
    /// file, at a failed write or when stop() was called.
    Slice send(const Writer &write, uint64_t budget);

    /// Asks a running transfer to end before its next byte; callable from any thread.
    void stop() { stop_requested_.store(true, std::memory_order_relaxed); }

    /// The size shown in the dialog: "%d Kb" with (size + 512) / 1024.
    static std::string size_text(uint64_t size);

private:
    bool fill();

    std::FILE *file_ = nullptr;
    uint64_t size_ = 0;
    uint64_t sent_ = 0;
    unsigned char buffer_[65536];
    size_t buffered_ = 0, position_ = 0;
    bool at_end_ = false;
    int char_delay_ms_ = 0, line_delay_ms_ = 0;
    std::atomic<bool> stop_requested_{false};
};

} // namespace bittern
