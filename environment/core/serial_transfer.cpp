// Sending a file over the serial line byte by byte, with progress and optional pauses; no Qt.
#include "serial_transfer.h"

#include <sys/stat.h>

namespace bittern {

FileTransfer::~FileTransfer() {
    if (file_)
        std::fclose(file_);
}

bool FileTransfer::open(const std::string &path) {
    if (file_)
        return false;
    // "rb": the bytes go exactly as stored, line ends included.
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_)
        return false;
    struct stat info {};
    if (fstat(fileno(file_), &info) != 0 || !S_ISREG(info.st_mode)) {
        // A directory or a device has no size to show and no end to reach.
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    size_ = static_cast<uint64_t>(info.st_size);
    return true;
}

bool FileTransfer::fill() {
    if (position_ < buffered_)
        return true;
    if (at_end_ || !file_)
        return false;
    buffered_ = std::fread(buffer_, 1, sizeof buffer_, file_);
    position_ = 0;
    if (buffered_ < sizeof buffer_)
        at_end_ = true;
    return buffered_ > 0;
}

FileTransfer::Slice FileTransfer::send(const Writer &write, uint64_t budget) {
    for (uint64_t n = 0; n < budget; ++n) {
        if (stop_requested_.load(std::memory_order_relaxed))
            return {Status::stopped, 0};
        if (!fill())
            return {Status::done, 0};
        unsigned char byte = buffer_[position_];
        if (!write(byte))
            return {Status::failed, 0};
        ++position_;
        ++sent_;
        int pause = char_delay_ms_ + (byte == '\n' ? line_delay_ms_ : 0);
        if (pause > 0)
            return {Status::sending, pause};
    }
    return {Status::sending, 0};
}

std::string FileTransfer::size_text(uint64_t size) {
    return std::to_string((size + 512) / 1024) + " Kb";
}

} // namespace bittern
