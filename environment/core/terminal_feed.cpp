// The bounded, batching character feed between a producing thread and a terminal window.
#include "terminal_feed.h"

#include <utility>

namespace bittern {

// A limit of 0 becomes 1, because with 0 the wait in append_locked could never be satisfied and
// the first put would block forever.
TerminalFeed::TerminalFeed(std::size_t limit) : limit_(limit == 0 ? 1 : limit) {}

void TerminalFeed::set_notify(std::function<void()> notify) {
    std::lock_guard<std::mutex> lock(mutex_);
    notify_ = std::move(notify);
}

void TerminalFeed::append_locked(std::unique_lock<std::mutex> &lock, long wparam) {
    // The wait releases the mutex, so take() and close() can run meanwhile. Both of them call
    // notify_all, and the predicate is checked again on every wakeup.
    room_.wait(lock, [this] { return closed_ || waiting_.size() < limit_; });
    if (closed_)
        return;
    waiting_.push_back(wparam);
    if (waiting_.size() > high_water_)
        high_water_ = waiting_.size();
    // Notify under the lock: close() then guarantees no call after it returns.
    if (!notified_ && notify_) {
        // notified_ stays true until take() clears it, so a burst of any length before the next
        // take produces a single notify call.
        notified_ = true;
        notify_();
    }
}

void TerminalFeed::put(long wparam) {
    std::unique_lock<std::mutex> lock(mutex_);
    append_locked(lock, wparam);
}

void TerminalFeed::put(const char *bytes, std::size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The loop also stops on closed_, so a close() while this producer is blocked drops the rest
    // of the bytes at once. The cast makes bytes 0x80-0xFF arrive as 128-255 rather than negative
    // values.
    for (std::size_t i = 0; i < count && !closed_; ++i)
        append_locked(lock, static_cast<unsigned char>(bytes[i]));
}

std::vector<long> TerminalFeed::take() {
    std::vector<long> out;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        out.swap(waiting_);
        notified_ = false;
    }
    room_.notify_all();
    return out;
}

void TerminalFeed::close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        waiting_.clear();
        notify_ = nullptr;
    }
    room_.notify_all();
}

bool TerminalFeed::closed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_;
}

std::size_t TerminalFeed::high_water() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return high_water_;
}

} // namespace bittern
