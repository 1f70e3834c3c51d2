// Port writes of the sound device and the square waves they become.
#include "sound_device.h"

#include <algorithm>

namespace tallow {

// Offsets 0 to 2 only latch halves, and the latches persist. Writing 0xB8, 0x01, 0xF4, 0x01 queues
// 440 Hz for 500 ms. Rewriting offset 3 alone repeats the last frequency.
void SoundDevice::write(int offset, uint8_t value) {
    switch (offset) {
    case 0: frequency_ = static_cast<uint16_t>((frequency_ & 0xFF00) | value); break;
    case 1: frequency_ = static_cast<uint16_t>((frequency_ & 0x00FF) | value << 8); break;
    case 2: duration_ = static_cast<uint16_t>((duration_ & 0xFF00) | value); break;
    case 3:
        duration_ = static_cast<uint16_t>((duration_ & 0x00FF) | value << 8);
        queue_tone(frequency_, duration_);
        break;
    default: break;
    }
}

// Offsets outside 0 to 3 read 0xFF; the count is capped at 255.
uint8_t SoundDevice::read(int offset) const {
    if (offset < 0 || offset >= port_count) return 0xFF;
    return static_cast<uint8_t>(std::min<size_t>(queued(), 255));
}

// Zero or negative durations and a full queue drop the tone; 12000 Hz is clamped to 10000.
void SoundDevice::queue_tone(int frequency, int duration_ms) {
    if (duration_ms <= 0) return;
    const size_t samples = samples_for(duration_ms);
    if (samples == 0) return;
    std::lock_guard lock(mutex_);
    if (tones_.size() >= static_cast<size_t>(max_queued)) return;
    tones_.push_back({std::clamp(frequency, 0, max_frequency), samples});
}

// Consumes tones front to back, crossing tone boundaries within one call. Time still passes with a
// null out.
size_t SoundDevice::render(int16_t *out, size_t count) {
    std::lock_guard lock(mutex_);
    size_t done = 0;
    while (done < count && !tones_.empty()) {
        Tone &tone = tones_.front();
        const size_t n = std::min(count - done, tone.remaining);
        if (out) {
            // A phase accumulator keeps the frequency exact on average even when a period
            // is not a whole number of samples.
            const double step = static_cast<double>(tone.frequency) / sample_rate;
            for (size_t i = 0; i < n; ++i) {
                out[done + i] = tone.frequency == 0 ? 0
                                : tone.phase < 0.5  ? amplitude
                                                    : static_cast<int16_t>(-amplitude);
                tone.phase += step;
                if (tone.phase >= 1.0) tone.phase -= 1.0;
            }
        }
        done += n;
        tone.remaining -= n;
        // A tone leaves the queue only after its last sample, so queued() counts it while it
        // plays.
        if (tone.remaining == 0) tones_.pop_front();
    }
    return done;
}

size_t SoundDevice::queued() const {
    std::lock_guard lock(mutex_);
    return tones_.size();
}

void SoundDevice::clear() {
    std::lock_guard lock(mutex_);
    tones_.clear();
}

} // namespace tallow
