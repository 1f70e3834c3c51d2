// One byte to a serial device within a time limit: taken and sent, held by the device
// (a board holding CTS off), never taken (a full queue), or failed.
#include "serial_write.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace bittern {
namespace {

/// A pipe stands for the device: its write end is what the byte goes to.
class SerialWriteTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pipe(fds_), 0);
        fcntl(fds_[1], F_SETFL, fcntl(fds_[1], F_GETFL) | O_NONBLOCK);
        fcntl(fds_[0], F_SETFL, fcntl(fds_[0], F_GETFL) | O_NONBLOCK);
    }
    void TearDown() override {
        close(fds_[0]);
        close(fds_[1]);
    }
    std::string arrived() {
        std::string got;
        char buffer[65536];
        ssize_t n;
        while ((n = read(fds_[0], buffer, sizeof buffer)) > 0)
            got.append(buffer, static_cast<size_t>(n));
        return got;
    }
    /// A device whose queue holds the byte for `checks` looks, or for ever (-1).
    OutputQueue queue_holding(int checks) {
        return {[this, checks](int) { return checks < 0 || looks_++ < checks ? 1 : 0; },
                [this](int) { ++discards_; }};
    }

    int fds_[2] = {-1, -1};
    int looks_ = 0;
    int discards_ = 0;
    std::string error_;
    const std::chrono::microseconds tick_{100};
};

TEST_F(SerialWriteTest, ByteSentAtOnceOrOnceTheDeviceHasSentIt) {
    EXPECT_EQ(write_byte_within(fds_[1], 'A', 1000, tick_, error_, queue_holding(0)), WriteOutcome::written);
    EXPECT_EQ(write_byte_within(fds_[1], 0xFF, 1000, tick_, error_, queue_holding(3)), WriteOutcome::written);
    EXPECT_EQ(looks_, 4) << "the queue is looked at until it is empty";
    EXPECT_EQ(discards_, 0);
    EXPECT_EQ(arrived(), "A\xff");
}

TEST_F(SerialWriteTest, ByteHeldByTheDeviceIsDiscardedAtTheTimeout) {
    EXPECT_EQ(write_byte_within(fds_[1], 'B', 30, tick_, error_, queue_holding(-1)), WriteOutcome::timed_out);
    EXPECT_EQ(discards_, 1);
}

TEST_F(SerialWriteTest, ByteTheDeviceNeverTakesIsNotWritten) {
    std::string full(1 << 20, 'x');
    while (write(fds_[1], full.data(), full.size()) > 0) {
    }
    EXPECT_EQ(write_byte_within(fds_[1], 'C', 30, tick_, error_, queue_holding(0)), WriteOutcome::timed_out);
    EXPECT_EQ(discards_, 0) << "nothing of ours is in the device to discard";
    std::string got = arrived();
    EXPECT_EQ(got.find('C'), std::string::npos);
}

TEST_F(SerialWriteTest, FailureGivesTheSystemsText) {
    EXPECT_EQ(write_byte_within(-1, 'D', 1000, tick_, error_, queue_holding(0)), WriteOutcome::failed);
    EXPECT_EQ(error_, "Bad file descriptor");
}

TEST(CharacterTick, AboutOneCharacterTime) {
    EXPECT_EQ(character_tick(9600).count(), 1041);
    EXPECT_EQ(character_tick(115200).count(), 86);
    EXPECT_EQ(character_tick(300).count(), 2000);
    EXPECT_EQ(character_tick(4000000).count(), 50);
    EXPECT_EQ(character_tick(0).count(), 2000);
}

} // namespace
} // namespace bittern
