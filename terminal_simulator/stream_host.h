// A terminal host for scripts: keys come from a byte stream, characters go to another.
#pragma once

#include "terminal_host.h"

#include <functional>
#include <utility>

namespace kestrel {

/// Feeds keys from a script and writes output as it comes. Input is handed over only
/// when the monitor waits for a key, or when a running program reads the console and
/// finds nothing typed; the rest waits for the next prompt. A line feed is Enter
/// (CR LF counts once), byte 03 is CTL-BREAK, and the end of input is quit once the
/// monitor waits for a key.
class StreamHost final : public TerminalHost {
public:
    /// read_byte returns the next byte (0..255) or a negative value at the end of input.
    StreamHost(std::function<int()> read_byte, std::function<void(int)> write_byte,
               std::function<void()> before_wait = {})
        : read_byte_(std::move(read_byte)), write_byte_(std::move(write_byte)),
          before_wait_(std::move(before_wait)) {}

    void put_char(int ch) override { write_byte_(ch); }
    bool peek(KestrelMessage &) override { return false; }
    void wait(KestrelMessage &out) override {
        if (before_wait_)
            before_wait_();
        if (!next(out))
            out = {KMSG_QUIT, 0};
    }
    /// At the end of input the program goes on reading FF: it is not cut short.
    bool console_key(KestrelMessage &out) override { return next(out); }
    void message_box(const char *text) override {
        while (*text)
            write_byte_(static_cast<unsigned char>(*text++));
        write_byte_('\n');
    }

private:
    bool next(KestrelMessage &out);

    std::function<int()> read_byte_;
    std::function<void(int)> write_byte_;
    std::function<void()> before_wait_;
    bool ended_ = false;
    bool after_cr_ = false;
};

} // namespace kestrel
