// The sound device's audio path: a QAudioSink pulling 16-bit mono samples.
#include "sound_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <algorithm>

namespace tallow {

namespace {

/// The sink's view of the device: an endless sequential stream, silence between tones.
class ToneStream : public QIODevice {
public:
    explicit ToneStream(SoundDevice &device) : device_(device) {}
    bool isSequential() const override { return true; }
    // Always reports 4096 bytes more than are buffered, so the sink never sees the stream end and
    // keeps pulling.
    qint64 bytesAvailable() const override { return 4096 + QIODevice::bytesAvailable(); }

protected:
    // Uses only whole 16-bit samples: max = 1001 gives count = 500. Samples that render does not
    // supply are zeroed as silence, and the full 1000 bytes are always returned.
    qint64 readData(char *data, qint64 max) override {
        const size_t count = static_cast<size_t>(max) / sizeof(int16_t);
        auto *samples = reinterpret_cast<int16_t *>(data);
        const size_t n = device_.render(samples, count);
        std::fill(samples + n, samples + count, int16_t{0});
        return static_cast<qint64>(count * sizeof(int16_t));
    }
    // The stream is read-only, so writing is refused with -1.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    SoundDevice &device_;
};

// The tick length of the silent drain, in milliseconds.
constexpr int drain_ms = 50;

} // namespace

SoundOutput::SoundOutput(SoundDevice &device, QObject *parent)
    : QObject(parent), device_(device) {
    drain_timer_.setInterval(drain_ms);
    connect(&drain_timer_, &QTimer::timeout, this, &SoundOutput::drain);

    // Asks for 16-bit mono at the device's sample rate. With no output device, or a format it
    // rejects, the tones are drained in silence.
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(SoundDevice::sample_rate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (output.isNull() || !output.isFormatSupported(format)) {
        fall_back_to_silence();
        return;
    }
    source_ = std::make_unique<ToneStream>(device_);
    source_->open(QIODevice::ReadOnly);
    sink_ = new QAudioSink(output, format, this);
    // Any state change that carries an error switches to silent draining for the rest of the run.
    connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State) {
        if (sink_ && sink_->error() != QAudio::NoError) fall_back_to_silence();
    });
    sink_->start(source_.get());
}

SoundOutput::~SoundOutput() {
    if (sink_) sink_->stop();
}

// Disconnects before stop, so the state change that stop causes does not come back here. Clearing
// sink_ makes audible() false.
void SoundOutput::fall_back_to_silence() {
    if (sink_) {
        sink_->disconnect(this);
        sink_->stop();
        sink_->deleteLater();
        sink_ = nullptr;
    }
    drain_timer_.start();
}

// Each tick discards the samples of drain_ms; at 8000 Hz that would be 400 samples every 50 ms.
void SoundOutput::drain() {
    device_.render(nullptr, static_cast<size_t>(SoundDevice::sample_rate) * drain_ms / 1000);
}

} // namespace tallow
