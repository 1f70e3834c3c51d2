// Buffered line reading with the assembler's line rules.
#include "source_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marlin {
namespace {
constexpr size_t buffer_size = 1 << 16;
}

SourceFile::~SourceFile() { close(); }

bool SourceFile::open(const std::string &path) {
    close();
    // Non-blocking, so that opening a pipe without a writer cannot hang.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    // Only regular files: a directory cannot be read, a device such as /dev/zero might
    // never end a line, and a pipe cannot be read a second time for pass 2.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    if (!buffer_) buffer_ = std::make_unique<char[]>(buffer_size);
    begin_ = end_ = 0;
    eof_ = false;
    line_number_ = 0;
    return true;
}

void SourceFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    begin_ = end_ = 0;
    eof_ = false;
    line_number_ = 0;
}

void SourceFile::rewind() {
    if (fd_ < 0) return;
    lseek(fd_, 0, SEEK_SET);
    begin_ = end_ = 0;
    eof_ = false;
    line_number_ = 0;
}

bool SourceFile::fill() {
    if (eof_ || fd_ < 0) return false;
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    while (end_ < buffer_size) {
        ssize_t got = ::read(fd_, buffer_.get() + end_, buffer_size - end_);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) { // an unreadable rest counts as the end of the file
            eof_ = true;
            break;
        }
        end_ += static_cast<size_t>(got);
        break;
    }
    return true;
}

int SourceFile::read_line(char *text) {
    if (fd_ < 0) return -1;
    int kept = 0;
    bool any = false;   // a character was read for this line
    bool cut = false;   // a NUL ended the kept text
    bool pending_cr = false; // a CR ended the previous chunk; it counts unless a LF follows
    for (;;) {
        if (begin_ == end_ && !fill()) break;
        if (begin_ == end_) break;
        const char *start = buffer_.get() + begin_;
        size_t avail = end_ - begin_;
        const char *lf = static_cast<const char *>(std::memchr(start, '\n', avail));
        size_t chunk = lf ? static_cast<size_t>(lf - start) : avail;
        any = true;
        // Text mode: CR LF is one line end; a CR elsewhere is an ordinary character.
        auto keep = [&](char c) {
            if (cut) return;
            if (c == '\0') { cut = true; return; }
            if (kept < max_line_length) text[kept++] = c;
        };
        if (pending_cr && chunk > 0) {
            keep('\r');
            pending_cr = false;
        }
        size_t n = chunk;
        bool ends_cr = n > 0 && start[n - 1] == '\r';
        if (ends_cr) --n;
        if (!cut && kept < max_line_length) {
            size_t room = static_cast<size_t>(max_line_length - kept);
            size_t take = n < room ? n : room;
            const void *nul = std::memchr(start, '\0', take);
            if (nul) {
                take = static_cast<size_t>(static_cast<const char *>(nul) - start);
                cut = true;
            }
            std::memcpy(text + kept, start, take);
            kept += static_cast<int>(take);
        }
        if (lf) {
            begin_ += chunk + 1;
            pending_cr = false;
            break;
        }
        begin_ += chunk;
        // The CR may belong to a CR LF split across two reads.
        pending_cr = ends_cr;
    }
    if (!any) return -1;
    (void)pending_cr; // a CR just before the end of the file is dropped as a line end
    text[kept] = '\0';
    ++line_number_;
    return kept;
}

} // namespace marlin
