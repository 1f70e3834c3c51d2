// The interrupt timer: its level every interval while started, nothing after Stop, and
// the values it refuses.
#include "interrupt_timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace tallow {
namespace {

struct RecordingLine : InterruptLine {
    std::vector<int> raised;
    void raise(int level) override { raised.push_back(level); }
};

TEST(InterruptTimer, RaisesItsLevelEveryIntervalUntilStopped) {
    RecordingLine line;
    InterruptTimer timer(line);
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(0, timer.advance(60000));          // not started: nothing
    ASSERT_TRUE(timer.start(3, 2));
    EXPECT_EQ(0, timer.advance(1999));
    EXPECT_TRUE(line.raised.empty());
    EXPECT_EQ(1, timer.advance(1));              // 2 s reached
    EXPECT_EQ(1, timer.advance(2500));           // 4.5 s
    EXPECT_EQ(1500, timer.remaining_ms());     // the next at 6 s
    EXPECT_EQ(std::vector<int>({3, 3}), line.raised);
    timer.stop();
    EXPECT_EQ(0, timer.advance(10000));
    EXPECT_EQ(2u, line.raised.size());
    ASSERT_TRUE(timer.start(5, 1));              // a restart begins a fresh interval
    EXPECT_EQ(0, timer.advance(999));
    EXPECT_EQ(1, timer.advance(1));
    EXPECT_EQ(5, line.raised.back());
}

/// A caller held up for many intervals gets one request, not a burst.
TEST(InterruptTimer, LateTickRaisesOnce) {
    RecordingLine line;
    InterruptTimer timer(line);
    ASSERT_TRUE(timer.start(7, 1));
    EXPECT_EQ(3, timer.advance(3400));
    EXPECT_EQ(1u, line.raised.size());
    EXPECT_EQ(600, timer.remaining_ms());
    timer.advance(int64_t{1} << 50);             // a very long sleep: bounded, one request
    EXPECT_EQ(2u, line.raised.size());
}

TEST(InterruptTimer, RefusesLevelsAndIntervalsOutOfRange) {
    RecordingLine line;
    InterruptTimer timer(line);
    const int bad[][2] = {{0, 10}, {8, 10}, {-1, 10}, {7, 0}, {7, -5}, {7, 3601}};
    for (const auto &b : bad) {
        EXPECT_FALSE(timer.start(b[0], b[1])) << b[0] << " " << b[1];
        EXPECT_FALSE(timer.running());
    }
    EXPECT_EQ(InterruptTimer::default_level, timer.level());
    EXPECT_EQ(InterruptTimer::default_interval, timer.interval_seconds());
}

} // namespace
} // namespace tallow
