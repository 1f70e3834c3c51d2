// The sound device: tones written to its ports become square waves of the right
// frequency and length; rests, clamping, the queue limit.
#include "sound_device.h"

#include <gtest/gtest.h>

#include <vector>

namespace tallow {
namespace {

void write_tone(SoundDevice &sound, int frequency, int duration_ms) {
    sound.write(0, static_cast<uint8_t>(frequency));
    sound.write(1, static_cast<uint8_t>(frequency >> 8));
    sound.write(2, static_cast<uint8_t>(duration_ms));
    sound.write(3, static_cast<uint8_t>(duration_ms >> 8));
}

std::vector<int16_t> render_all(SoundDevice &sound) {
    std::vector<int16_t> all, chunk(1000);
    while (size_t n = sound.render(chunk.data(), chunk.size())) all.insert(all.end(), chunk.begin(), chunk.begin() + n);
    return all;
}

/// Rising edges (from low to high), i.e. whole periods started after the first.
int rising_edges(const std::vector<int16_t> &samples, size_t from, size_t to) {
    int edges = 0;
    for (size_t i = from + 1; i < to; ++i) edges += samples[i - 1] < 0 && samples[i] > 0;
    return edges;
}

TEST(SoundDevice, ToneHasItsFrequencyAndLength) {
    struct Row { int frequency, duration_ms; };
    const Row rows[] = {{440, 1000}, {1000, 250}, {262, 500}, {3000, 100}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.frequency);
        SoundDevice sound;
        write_tone(sound, row.frequency, row.duration_ms);
        EXPECT_EQ(1, sound.read(0));
        const std::vector<int16_t> samples = render_all(sound);
        ASSERT_EQ(SoundDevice::samples_for(row.duration_ms), samples.size());
        const int periods = row.frequency * row.duration_ms / 1000;
        EXPECT_NEAR(periods, rising_edges(samples, 0, samples.size()), 1);
        for (int16_t s : samples) ASSERT_EQ(SoundDevice::amplitude, s < 0 ? -s : s);
        EXPECT_EQ(0, sound.read(3));                 // played out
    }
}

/// Frequency 0 is silence of the full length; 65535 plays at the clamp, not above it.
TEST(SoundDevice, RestAndClampedFrequency) {
    SoundDevice sound;
    write_tone(sound, 0, 200);
    write_tone(sound, 65535, 1000);
    EXPECT_EQ(2, sound.read(1));
    const std::vector<int16_t> samples = render_all(sound);
    const size_t rest = SoundDevice::samples_for(200);
    ASSERT_EQ(rest + SoundDevice::samples_for(1000), samples.size());
    for (size_t i = 0; i < rest; ++i) ASSERT_EQ(0, samples[i]);
    EXPECT_NEAR(SoundDevice::max_frequency, rising_edges(samples, rest, samples.size()), 2);
}

TEST(SoundDevice, DurationZeroAndTheQueueLimit) {
    SoundDevice sound;
    write_tone(sound, 440, 0);
    EXPECT_EQ(0, sound.read(0));
    for (int i = 0; i < SoundDevice::max_queued + 10; ++i) write_tone(sound, 440, 10);
    EXPECT_EQ(SoundDevice::max_queued, sound.read(2));
    EXPECT_EQ(0xFF, sound.read(4));
    // Time passing without a speaker drains the queue just the same.
    EXPECT_EQ(SoundDevice::samples_for(10) * 2, sound.render(nullptr, SoundDevice::samples_for(10) * 2));
    EXPECT_EQ(SoundDevice::max_queued - 2, sound.read(0));
    sound.clear();
    EXPECT_EQ(0, sound.read(0));
}

/// Only the write to the duration's high byte queues; the other registers keep their values.
TEST(SoundDevice, HighDurationByteQueues) {
    SoundDevice sound;
    sound.write(0, 0xB8);
    sound.write(1, 0x01);    // 440 Hz
    sound.write(2, 100);
    EXPECT_EQ(0, sound.read(0));
    sound.write(3, 0);
    sound.write(3, 0);       // the same tone again
    EXPECT_EQ(2, sound.read(0));
    EXPECT_EQ(2 * SoundDevice::samples_for(100), render_all(sound).size());
}

} // namespace
} // namespace tallow
