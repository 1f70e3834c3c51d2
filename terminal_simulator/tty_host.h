// A terminal host for a person at a real terminal: raw keyboard, the screen drawn with ANSI codes.
#pragma once

#include "message_queue.h"
#include "terminal_host.h"
#include "screen_drawing.h"
#include "terminal_screen.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace kestrel {

/// Puts the terminal in raw mode for its lifetime and restores it on every way out,
/// also after a fatal signal. A reader thread turns keys into messages: Ctrl+C is
/// CTL-BREAK, Backspace is BS, the end of input is quit. Output goes through a
/// TerminalScreen, which is drawn onto the real terminal when it changed.
class TtyHost final : public TerminalHost {
public:
    TtyHost();
    ~TtyHost() override;
    TtyHost(const TtyHost &) = delete;
    TtyHost &operator=(const TtyHost &) = delete;

    void put_char(int ch) override;
    bool peek(KestrelMessage &out) override;
    void wait(KestrelMessage &out) override;
    void message_box(const char *text) override;

private:
    void read_keys();
    void draw();

    TerminalScreen screen_;
    ShownCells shown_;
    bool dirty_ = true;
    std::chrono::steady_clock::time_point last_draw_{};
    platform::MessageQueue keys_;
    std::atomic<bool> stop_{false};
    std::thread reader_;
};

} // namespace kestrel
