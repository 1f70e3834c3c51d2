// What the monitor needs of its terminal: put a character, peek or wait for a message.
#pragma once

#include "kestrel_api.h"

namespace kestrel {

/// The terminal window as the monitor sees it. All calls come from the simulator thread.
class TerminalHost {
public:
    virtual ~TerminalHost() = default;
    /// Posts TM_PUTCHAR with one character (0..255) to the window.
    virtual void put_char(int ch) = 0;
    /// Takes the next message if one waits; never blocks.
    virtual bool peek(KestrelMessage &out) = 0;
    /// Blocks until a message comes.
    virtual void wait(KestrelMessage &out) = 0;
    /// A program read the console port and found nothing typed. A host that feeds
    /// keys from a script hands the next one over here; a window has none to give.
    virtual bool console_key(KestrelMessage &) { return false; }
    /// Shows a message box ("KESTREL: insufficient memory").
    virtual void message_box(const char *text) = 0;
};

/// The host behind the C structure that the Kestrel export receives.
class WindowHost final : public TerminalHost {
public:
    explicit WindowHost(KestrelWindow *window) : window_(window) {}
    void put_char(int ch) override { window_->post(window_->context, TM_PUTCHAR, ch, 0); }
    bool peek(KestrelMessage &out) override { return window_->peek(window_->context, &out) != 0; }
    void wait(KestrelMessage &out) override { window_->wait(window_->context, &out); }
    void message_box(const char *text) override {
        if (window_->message_box)
            window_->message_box(window_->context, text);
    }

private:
    KestrelWindow *window_;
};

} // namespace kestrel
