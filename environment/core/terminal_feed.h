// Carries a terminal's output characters from the thread that produces them (the
// simulator, a serial reader) to the window that draws them, in batches and in order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace bittern {

/// A bounded first-in first-out buffer of TM_PUTCHAR parameters. The producer never
/// posts one event per character: the window is told once when the buffer stops being
/// empty and then takes everything that has gathered. When `limit` characters wait,
/// the producer blocks until the window has taken them, so a program that prints
/// without pause neither floods the window's event queue nor grows memory.
class TerminalFeed {
public:
    explicit TerminalFeed(std::size_t limit = 16384);
    TerminalFeed(const TerminalFeed &) = delete;
    TerminalFeed &operator=(const TerminalFeed &) = delete;

    /// Called, from the producing thread, each time characters arrive in an empty
    /// feed (or in one that was not taken since). It must only post and return.
    void set_notify(std::function<void()> notify);

    /// Appends one character; may block while the feed is full. Ignored once closed.
    void put(long wparam);
    /// Appends bytes in order, as put() would one by one.
    void put(const char *bytes, std::size_t count);

    /// Everything waiting, oldest first; wakes a blocked producer.
    std::vector<long> take();

    /// Drops what waits, ignores further characters, wakes a blocked producer and
    /// stops notifying. After it returns the notify function is never called again.
    void close();
    bool closed() const;

    /// The most characters that ever waited at once (for tests and benchmarks).
    std::size_t high_water() const;

private:
    void append_locked(std::unique_lock<std::mutex> &lock, long wparam);

    mutable std::mutex mutex_;
    std::condition_variable room_;
    std::vector<long> waiting_;
    std::function<void()> notify_;
    std::size_t limit_;
    std::size_t high_water_ = 0;
    bool notified_ = false;
    bool closed_ = false;
};

} // namespace bittern
