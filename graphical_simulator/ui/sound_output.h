// Plays the sound device's tones through Qt Multimedia, or lets them pass in silence.
#pragma once

#include <QIODevice>
#include <QObject>
#include <QTimer>

#include <memory>

#include "sound_device.h"

class QAudioSink;

namespace tallow {

/// Pulls samples from a SoundDevice into the default audio output. Without an audio device
/// (a server without sound, the offscreen platform of the tests) or when the sink fails,
/// it drains the tones at the pace they would have played, so a program that waits for
/// the queue to empty still goes on.
class SoundOutput : public QObject {
    Q_OBJECT
public:
    explicit SoundOutput(SoundDevice &device, QObject *parent = nullptr);
    ~SoundOutput() override;

    /// Whether tones reach a speaker.
    bool audible() const { return sink_ != nullptr; }

private:
    void drain();
    void fall_back_to_silence();

    SoundDevice &device_;
    std::unique_ptr<QIODevice> source_;
    QAudioSink *sink_ = nullptr;
    QTimer drain_timer_;
};

} // namespace tallow
