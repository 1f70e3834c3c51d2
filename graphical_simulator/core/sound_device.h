// The sound device: square-wave tones from a frequency and a duration written to its
// ports, queued and rendered as 16-bit samples on demand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace tallow {

/// Ports, as offsets from the configured address.
///
/// | Offset | OUT | IN |
/// |---|---|---|
/// | 0 | frequency, low byte (Hz) | tones waiting or playing (0 = silent), at most 255 |
/// | 1 | frequency, high byte | the same |
/// | 2 | duration, low byte (milliseconds) | the same |
/// | 3 | duration, high byte: queues the tone | the same |
///
/// The tone is queued by the write to offset 3, so a program writes 0, 1, 2 and then 3.
/// Frequency 0 is a rest (silence for the duration); frequencies above `max_frequency`
/// play at `max_frequency`; duration 0 queues nothing. At most `max_queued` tones wait;
/// further ones are dropped until the queue drains.
///
/// The processor's thread writes and the audio side reads, so the queue is locked.
class SoundDevice {
public:
    static constexpr int sample_rate = 44100;
    static constexpr int max_frequency = 10000;
    static constexpr int max_queued = 255;
    static constexpr int16_t amplitude = 8000;
    static constexpr int port_count = 4;

    /// OUT to offset 0 to 3 (others ignored).
    void write(int offset, uint8_t value);
    /// IN from any offset 0 to 3: the number of tones not yet fully rendered.
    uint8_t read(int offset) const;

    /// Queues a tone directly (what the write to offset 3 does).
    void queue_tone(int frequency, int duration_ms);
    /// Renders up to `count` samples into `out` (mono, signed 16-bit); `out` may be null to
    /// let the time pass without sound. Returns the number rendered, 0 when nothing waits.
    size_t render(int16_t *out, size_t count);
    /// Tones waiting or playing.
    size_t queued() const;
    /// Drops every tone (Reset).
    void clear();

    /// Samples a tone of `duration_ms` lasts.
    static size_t samples_for(int duration_ms) {
        return static_cast<size_t>(duration_ms) * sample_rate / 1000;
    }

private:
    struct Tone {
        int frequency;        // 0: rest
        size_t remaining;     // samples still to render
        double phase = 0.0;   // 0..1 within a period
    };

    mutable std::mutex mutex_;
    std::deque<Tone> tones_;
    uint16_t frequency_ = 0;
    uint16_t duration_ = 0;
};

} // namespace tallow
