// A thread-safe queue of terminal messages, and the KestrelWindow built on top of it.
#include "message_queue.h"

#include <chrono>
#include <utility>

namespace platform {

// count_ changes only under the lock, so it matches the deque whenever the lock is free. The
// notify comes after unlocking, so the woken reader does not block at once on the mutex.
void MessageQueue::post(const KestrelMessage &message) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.push_back(message);
        count_.store(messages_.size(), std::memory_order_release);
    }
    ready_.notify_one();
}

// The fast path may see a stale count, so emptiness is checked again under the lock. A post that
// races with this call is simply taken by a later poll.
bool MessageQueue::peek(KestrelMessage &out) {
    // The simulator polls this every few instructions: stay off the lock when empty.
    if (count_.load(std::memory_order_acquire) == 0)
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (messages_.empty())
        return false;
    out = messages_.front();
    messages_.pop_front();
    count_.store(messages_.size(), std::memory_order_release);
    return true;
}

void MessageQueue::wait(KestrelMessage &out) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate absorbs spurious wakeups. Each removal also updates count_, which keeps peek's
    // fast path accurate.
    ready_.wait(lock, [this] { return !messages_.empty(); });
    out = messages_.front();
    messages_.pop_front();
    count_.store(messages_.size(), std::memory_order_release);
}

bool MessageQueue::wait_for(KestrelMessage &out, int timeout_ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    // On timeout with the queue still empty, `out` is left untouched.
    if (!ready_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                         [this] { return !messages_.empty(); }))
        return false;
    out = messages_.front();
    messages_.pop_front();
    count_.store(messages_.size(), std::memory_order_release);
    return true;
}

// The captureless lambdas convert to the C function pointers Kestrel expects. `context` carries
// this object's address, so the structure is valid only while this object stays where it is.
TerminalLink::TerminalLink(Output output, MessageBox message_box)
    : output_(std::move(output)), message_box_(std::move(message_box)) {
    window_.context = this;
    window_.post = [](void *context, unsigned message, long wparam, long lparam) {
        auto *self = static_cast<TerminalLink *>(context);
        // An empty output or message_box callback drops the call silently.
        if (self->output_)
            self->output_(message, wparam, lparam);
    };
    window_.peek = [](void *context, KestrelMessage *out) -> int {
        return static_cast<TerminalLink *>(context)->input_.peek(*out) ? 1 : 0;
    };
    window_.wait = [](void *context, KestrelMessage *out) {
        static_cast<TerminalLink *>(context)->input_.wait(*out);
    };
    window_.message_box = [](void *context, const char *text) {
        auto *self = static_cast<TerminalLink *>(context);
        if (self->message_box_)
            self->message_box_(text);
    };
}

} // namespace platform
