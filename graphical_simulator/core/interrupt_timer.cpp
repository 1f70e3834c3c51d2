// The interrupt timer's start, stop and passing of time.
#include "interrupt_timer.h"

namespace tallow {

bool InterruptTimer::start(int level, int interval_seconds) {
    if (level < min_level || level > max_level) return false;
    if (interval_seconds < min_interval || interval_seconds > max_interval) return false;
    level_ = level;
    interval_seconds_ = interval_seconds;
    elapsed_ms_ = 0;
    running_ = true;
    return true;
}

int InterruptTimer::advance(int64_t milliseconds) {
    if (!running_ || milliseconds <= 0) return 0;
    elapsed_ms_ += milliseconds;
    if (elapsed_ms_ < interval_ms()) return 0;
    // Requests of one level merge in the processor, so intervals that passed while the
    // caller was held up give one request, not a burst (nor a loop after a long sleep).
    const int64_t intervals = elapsed_ms_ / interval_ms();
    elapsed_ms_ %= interval_ms();
    line_.raise(level_);
    return intervals > 1000000 ? 1000000 : static_cast<int>(intervals);
}

} // namespace tallow
