// A thread-safe queue of terminal messages, and the KestrelWindow built on top of it.
#pragma once

#include "kestrel_api.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace platform {

/// First-in first-out queue of KestrelMessage, safe to post from any thread.
/// peek() looks at an atomic count before it takes the lock, so polling an
/// empty queue costs one load.
class MessageQueue {
public:
    /// Appends a message and wakes a waiting reader.
    void post(const KestrelMessage &message);
    /// Takes the oldest message if there is one; never blocks.
    bool peek(KestrelMessage &out);
    /// Blocks until a message is there and takes it.
    void wait(KestrelMessage &out);
    /// Blocks at most timeout_ms; true if a message was taken.
    bool wait_for(KestrelMessage &out, int timeout_ms);
    /// The number of messages waiting (a snapshot).
    std::size_t size() const { return count_.load(std::memory_order_acquire); }

    /// Shorthands for the three kinds.
    void post_char(int ch) { post({KMSG_CHAR, ch}); }
    void post_break() { post({KMSG_BREAK, 0}); }
    void post_quit() { post({KMSG_QUIT, 0}); }

private:
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<KestrelMessage> messages_;
    std::atomic<std::size_t> count_{0};
};

/// Stands for a terminal window: messages posted to the window go to `output`,
/// and the simulator thread's keyboard, break and quit messages come from `input`.
/// window() gives the C structure that Kestrel takes.
class TerminalLink {
public:
    using Output = std::function<void(unsigned message, long wparam, long lparam)>;
    using MessageBox = std::function<void(const char *text)>;

    explicit TerminalLink(Output output, MessageBox message_box = {});
    TerminalLink(const TerminalLink &) = delete;
    TerminalLink &operator=(const TerminalLink &) = delete;

    /// The simulator thread's queue: the window posts keys, break and quit here.
    MessageQueue &input() { return input_; }
    /// The structure to hand to Kestrel; valid as long as this object lives.
    KestrelWindow *window() { return &window_; }

private:
    Output output_;
    MessageBox message_box_;
    MessageQueue input_;
    KestrelWindow window_{};
};

} // namespace platform
