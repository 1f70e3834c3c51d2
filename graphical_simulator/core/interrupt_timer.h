// The interrupt timer: raises one interrupt level at a fixed interval while started.
#pragma once

#include <cstdint>

#include "interrupt_line.h"

namespace tallow {

/// The logic behind the "Interrupt timer" dialog. Time comes from outside (the dialog's
/// clock), so the timer itself never waits or reads a clock.
class InterruptTimer {
public:
    static constexpr int min_level = 1, max_level = 7;
    static constexpr int min_interval = 1, max_interval = 3600;  // seconds
    static constexpr int default_level = 7, default_interval = 10;

    explicit InterruptTimer(InterruptLine &line) : line_(line) {}

    /// Starts with `level` (1 to 7) every `interval_seconds` (1 to 3600); the first request
    /// comes one interval after the start. False, and nothing changes, for values out of
    /// range. Starting again restarts the interval.
    bool start(int level, int interval_seconds);
    /// No more requests until the next start; one already raised stays with the processor.
    void stop() { running_ = false; }

    /// Lets `milliseconds` of time pass; raises the level when at least one interval has
    /// completed (once: the processor keeps one request per level). Returns the number of
    /// intervals completed.
    int advance(int64_t milliseconds);

    bool running() const { return running_; }
    int level() const { return level_; }
    int interval_seconds() const { return interval_seconds_; }
    /// Milliseconds until the next request while running.
    int64_t remaining_ms() const { return interval_ms() - elapsed_ms_; }

private:
    int64_t interval_ms() const { return int64_t{interval_seconds_} * 1000; }

    InterruptLine &line_;
    bool running_ = false;
    int level_ = default_level;
    int interval_seconds_ = default_interval;
    int64_t elapsed_ms_ = 0;
};

} // namespace tallow
