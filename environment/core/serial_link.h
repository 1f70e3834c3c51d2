// The serial port of the external computer, driven from a thread of its own: open, read, write, break.
#pragma once

#include "serial_settings.h"
#include "serial_transfer.h"
#include "serial_write.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

class QSerialPort;
class QTimer;

namespace bittern {

/// The texts the serial terminal shows.
QString cannot_open_text(const QString &port);
QString write_timeout_text(const QString &port);
QString port_lost_text(const QString &port);

/// How long one byte may take to leave before the write counts as failed.
inline constexpr int write_timeout_ms = 1000;
/// How long CTL-BREAK holds the line in the break state.
inline constexpr int break_duration_ms = 1000;

/// Owns the QSerialPort of one terminal session. Create it, move it to its own QThread and
/// call its slots through queued connections (or QMetaObject::invokeMethod); everything it
/// reports comes back as signals. Writes, reads, break and file transfers all happen in that
/// thread, so the user interface never waits for the line.
class SerialLink : public QObject {
    Q_OBJECT
public:
    using WriteOutcome = bittern::WriteOutcome;
    /// Writes one byte within the time limit; on `failed` sets the error text.
    using ByteWriter = std::function<WriteOutcome(unsigned char byte, int timeout_ms, QString &error)>;

    explicit SerialLink(const SerialSettings &settings, QObject *parent = nullptr);
    ~SerialLink() override;

    /// Marks the session as ending, from any thread: typed characters still queued for the
    /// port are dropped, so close() comes without waiting for their timeouts.
    void begin_closing() { closing_.store(true, std::memory_order_relaxed); }

    /// Replaces the writer that puts bytes on the port (tests simulate a stuck line with it).
    /// Call before open().
    void set_byte_writer(ByteWriter writer) { writer_override_ = std::move(writer); }

public slots:
    /// Opens the port exclusively and applies the line settings; reports opened() or openFailed().
    void open();
    /// Writes one typed character (its low byte); a failure is reported with writeFailed().
    void write_char(int ch);
    /// CTL-BREAK: discards both directions, holds the break state for one second. Writes
    /// asked for meanwhile wait until the line is back.
    void send_break();
    /// Sends an opened file, reporting transferProgress() and at the end transferFinished().
    /// FileTransfer::stop() on the caller's copy ends it early.
    void start_transfer(std::shared_ptr<bittern::FileTransfer> transfer);
    /// Releases the port (ending a transfer or a break first) and reports closed().
    void close();

signals:
    void opened();
    void openFailed(const QString &message);
    /// Bytes from the board, in the order they came.
    void received(const QByteArray &bytes);
    /// A write did not complete within the time limit; the text to show.
    void writeFailed(const QString &message);
    /// A write failed for another reason; the system's text for it.
    void writeError(const QString &message);
    /// The port went away while open (device removed, the pseudo-terminal's other end closed).
    void portLost(const QString &message);
    void breakChanged(bool on);
    void transferProgress(int percent);
    /// The transfer ended; `status` is a FileTransfer::Status.
    void transferFinished(int status);
    void closed();

private:
    WriteOutcome write_byte(unsigned char byte, QString &error);
    bool write_reporting(unsigned char byte);
    void continue_transfer();
    void finish_transfer(FileTransfer::Status status);
    void end_break();
    void on_ready_read();
    void check_port_gone();
    void lose_port();

    SerialSettings settings_;
    QString port_name_;
    QSerialPort *port_ = nullptr;
    QTimer *break_timer_;
    QTimer *slice_timer_; ///< runs the next slice of a transfer
    bool breaking_ = false;
    bool lost_ = false;
    std::deque<int> pending_chars_;
    std::shared_ptr<FileTransfer> transfer_;
    int last_percent_ = -1;
    ByteWriter writer_override_;
    std::atomic<bool> closing_{false};
};

} // namespace bittern
