// The serial port of the external computer, driven from a thread of its own: open, read, write, break.
#include "serial_link.h"

#include <QSerialPort>
#include <QTimer>

#include <chrono>

#ifndef _WIN32
#include <poll.h>
#endif

namespace bittern {

QString cannot_open_text(const QString &port) { return QStringLiteral("Cannot open %1").arg(port); }

QString write_timeout_text(const QString &port) {
    return QStringLiteral("A timeout has occurred when writing to %1").arg(port);
}

QString port_lost_text(const QString &port) {
    return QStringLiteral("The port %1 has been closed or removed").arg(port);
}

namespace {

// A slice of a transfer runs this long at most before the thread looks at its events again.
constexpr auto slice_time = std::chrono::milliseconds(20);
// One `send()` call writes at most this many bytes. Calls repeat until `slice_time` is used up.
constexpr uint64_t slice_bytes = 256;


// An unknown parity code falls back to no parity.
QSerialPort::Parity to_qt_parity(int code) {
    switch (code) {
    case parity_odd: return QSerialPort::OddParity;
    case parity_even: return QSerialPort::EvenParity;
    case parity_mark: return QSerialPort::MarkParity;
    case parity_space: return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

// An unknown stop-bit code falls back to one stop bit.
QSerialPort::StopBits to_qt_stop_bits(int code) {
    switch (code) {
    case stop_one_and_half: return QSerialPort::OneAndHalfStop;
    case stop_two: return QSerialPort::TwoStop;
    default: return QSerialPort::OneStop;
    }
}

/// Applies the line settings on top of the port's state. A setting the port refuses is
/// left as the port had it, without a message.
void apply_settings(QSerialPort &port, const SerialSettings &settings) {
    port.setBaudRate(settings.baud);
    // The cast relies on `byte_size` holding the bit count itself, which is the value of each
    // `DataBits` enumerator.
    port.setDataBits(static_cast<QSerialPort::DataBits>(settings.byte_size));
    port.setParity(to_qt_parity(settings.parity));
    port.setStopBits(to_qt_stop_bits(settings.stop_bits));
    switch (settings.flow) {
    case flow_none:
        port.setFlowControl(QSerialPort::NoFlowControl);
        // Without flow control, DTR and RTS are both raised.
        port.setDataTerminalReady(true);
        port.setRequestToSend(true);
        break;
    case flow_hardware:
        // RTS follows the handshake; DTR has no handshake mode here, so it is simply on.
        port.setFlowControl(QSerialPort::HardwareControl);
        port.setDataTerminalReady(true);
        break;
    case flow_xon_xoff:
        // XON 11h and XOFF 13h are the terminal defaults.
        port.setFlowControl(QSerialPort::SoftwareControl);
        port.setDataTerminalReady(true);
        port.setRequestToSend(true);
        break;
    default:
        break;
    }
    // This clears any error left by a refused setting, so a later `error()` read in
    // `check_port_gone` does not see it.
    port.clearError();
}

} // namespace

// Both timers are children of this object, so they move to its thread with it and are deleted with
// it.
SerialLink::SerialLink(const SerialSettings &settings, QObject *parent)
    : QObject(parent), settings_(settings), port_name_(QString::fromStdString(settings.port)),
      break_timer_(new QTimer(this)), slice_timer_(new QTimer(this)) {
    break_timer_->setSingleShot(true);
    break_timer_->setTimerType(Qt::PreciseTimer); // a coarse timer may end the break 5% early
    connect(break_timer_, &QTimer::timeout, this, &SerialLink::end_break);
    slice_timer_->setSingleShot(true);
    connect(slice_timer_, &QTimer::timeout, this, &SerialLink::continue_transfer);
}

SerialLink::~SerialLink() = default;

void SerialLink::open() {
    // Opening an already open link does nothing.
    if (port_)
        return;
    port_ = new QSerialPort(this);
    // The device name comes from `serial_device`. Messages use the configured name kept in
    // `port_name_`.
    port_->setPortName(QString::fromStdString(serial_device(settings_.port)));
    if (!port_->open(QIODevice::ReadWrite)) {
        // The port is dropped on failure, so a later `open()` can try again.
        delete port_;
        port_ = nullptr;
        emit openFailed(cannot_open_text(port_name_));
        return;
    }
    apply_settings(*port_, settings_);
    connect(port_, &QSerialPort::readyRead, this, &SerialLink::on_ready_read);
    connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // Only resource and read errors lead to the check for a vanished port.
        if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError)
            check_port_gone();
    });
    emit opened();
}

void SerialLink::on_ready_read() {
    if (!port_)
        return;
    // `readAll` empties the port's buffer. An empty read emits nothing.
    QByteArray bytes = port_->readAll();
    if (!bytes.isEmpty())
        emit received(bytes);
}

void SerialLink::check_port_gone() {
    // `lost_` is only ever set, so `portLost` is reported at most once for a link.
    if (!port_ || lost_)
        return;
    bool gone = port_->error() == QSerialPort::ResourceError;
#ifndef _WIN32
    // A hung-up pseudo-terminal reads as end of file rather than as an error; poll tells.
    pollfd probe{static_cast<int>(port_->handle()), POLLIN, 0};
    // A zero timeout makes the probe non-blocking.
    if (::poll(&probe, 1, 0) > 0 && (probe.revents & (POLLHUP | POLLERR | POLLNVAL)))
        gone = true;
#endif
    if (gone)
        lose_port();
    else
        port_->clearError();
}

void SerialLink::lose_port() {
    // `lost_` is set before any signal is emitted, so writes reached from slots or from
    // `finish_transfer` see the port as gone.
    lost_ = true;
    pending_chars_.clear();
    if (breaking_) {
        break_timer_->stop();
        breaking_ = false;
        emit breakChanged(false);
    }
    // The port is only closed here; `close()` deletes it.
    port_->close();
    emit portLost(port_lost_text(port_name_));
    if (transfer_)
        finish_transfer(FileTransfer::Status::failed);
}

SerialLink::WriteOutcome SerialLink::write_byte(unsigned char byte, QString &error) {
    // A test writer replaces the real write entirely.
    if (writer_override_)
        return writer_override_(byte, write_timeout_ms, error);
#ifndef _WIN32
    std::string text;
    // The fd-level write gets the time limit and the character time for the baud rate. Its error
    // text comes back in the local 8-bit encoding.
    WriteOutcome outcome = write_byte_within(static_cast<int>(port_->handle()), byte, write_timeout_ms,
                                             character_tick(settings_.baud), text);
    error = QString::fromLocal8Bit(text.c_str());
    return outcome;
#else
    char c = static_cast<char>(byte);
    // A timeout is told apart from other failures by the port's error code.
    if (port_->write(&c, 1) == 1 && port_->waitForBytesWritten(write_timeout_ms))
        return WriteOutcome::written;
    if (port_->error() == QSerialPort::TimeoutError) {
        port_->clearError();
        return WriteOutcome::timed_out;
    }
    error = port_->errorString();
    port_->clearError();
    return WriteOutcome::failed;
#endif
}

bool SerialLink::write_reporting(unsigned char byte) {
    // Writes to a closed or lost port fail without any signal.
    if (!port_ || lost_)
        return false;
    QString error;
    switch (write_byte(byte, error)) {
    case WriteOutcome::written:
        return true;
    case WriteOutcome::timed_out:
        emit writeFailed(write_timeout_text(port_name_));
        return false;
    case WriteOutcome::failed:
        // If the failure was the port vanishing, `portLost` has already been reported, so
        // `writeError` is suppressed.
        check_port_gone();
        if (!lost_)
            emit writeError(error);
        return false;
    }
    return false;
}

void SerialLink::write_char(int ch) {
    // `closing_` may have been set from another thread, which is why the read is atomic.
    if (!port_ || lost_ || closing_.load(std::memory_order_relaxed))
        return;
    if (breaking_) {
        // Characters typed during a break wait in order until `end_break`.
        pending_chars_.push_back(ch);
        return;
    }
    // Only the low byte is sent: 0x141 goes out as 0x41.
    write_reporting(static_cast<unsigned char>(ch & 0xFF));
}

void SerialLink::send_break() {
    if (!port_ || lost_ || breaking_)
        return;
    // Unsent and unread data in both directions is discarded before the break.
    port_->clear(QSerialPort::AllDirections);
    breaking_ = true;
    port_->setBreakEnabled(true);
    port_->clearError();
    emit breakChanged(true);
    // The timer calls `end_break` after 1000 ms.
    break_timer_->start(break_duration_ms);
}

void SerialLink::end_break() {
    // This guards against a timer that fires after `close` or `lose_port` ended the break.
    if (!port_ || !breaking_)
        return;
    port_->setBreakEnabled(false);
    port_->clearError();
    breaking_ = false;
    emit breakChanged(false);
    // The loop re-checks state after each write, because a write can lose the port and
    // `begin_closing` can be called meanwhile.
    while (!pending_chars_.empty() && port_ && !lost_ && !closing_.load(std::memory_order_relaxed)) {
        int ch = pending_chars_.front();
        pending_chars_.pop_front();
        write_reporting(static_cast<unsigned char>(ch & 0xFF));
    }
    // A transfer paused by the break resumes here unless a slice is already scheduled.
    if (transfer_ && !slice_timer_->isActive())
        continue_transfer();
}

void SerialLink::start_transfer(std::shared_ptr<FileTransfer> transfer) {
    // Only one transfer runs at a time; a second is ignored without a signal.
    if (transfer_ || !transfer)
        return;
    transfer_ = std::move(transfer);
    // Progress is reported once before any byte is sent.
    last_percent_ = transfer_->percent();
    emit transferProgress(last_percent_);
    if (!port_ || lost_) {
        // Without a usable port, the transfer fails at once.
        finish_transfer(FileTransfer::Status::failed);
        return;
    }
    continue_transfer();
}

void SerialLink::continue_transfer() {
    if (!transfer_ || breaking_)
        return; // end_break() picks it up again
    // The deadline for this slice.
    const auto until = std::chrono::steady_clock::now() + slice_time;
    auto writer = [this](uint8_t byte) { return write_reporting(byte); };
    // A local copy keeps the transfer alive even if `lose_port` resets `transfer_` during `send`.
    std::shared_ptr<FileTransfer> transfer = transfer_; // lose_port() may drop ours mid-slice
    for (;;) {
        FileTransfer::Slice slice = transfer->send(writer, slice_bytes);
        if (int percent = transfer->percent(); percent != last_percent_) {
            last_percent_ = percent;
            emit transferProgress(percent);
        }
        // `transfer_` differs from the local copy only if `finish_transfer` ran inside the slice.
        if (transfer_ != transfer)
            return; // already finished: the port was lost inside the slice
        if (slice.status != FileTransfer::Status::sending) {
            finish_transfer(slice.status);
            return;
        }
        // A zero pause still restarts through the event loop, so queued slots run between slices.
        if (slice.pause_ms > 0 || std::chrono::steady_clock::now() >= until) {
            // Let the thread read the board's answers, a stop or a close in between.
            slice_timer_->start(slice.pause_ms);
            return;
        }
    }
}

void SerialLink::finish_transfer(FileTransfer::Status status) {
    // `transfer_` is cleared before the signal, so `start_transfer` accepts a new transfer from
    // then on.
    transfer_.reset();
    slice_timer_->stop();
    emit transferFinished(static_cast<int>(status));
}

void SerialLink::close() {
    if (transfer_) {
        // The transfer is stopped first, so it is reported as stopped rather than failed.
        transfer_->stop();
        finish_transfer(FileTransfer::Status::stopped);
    }
    pending_chars_.clear();
    if (port_) {
        // After a loss the port is already closed, so the break is not released on it.
        if (breaking_ && !lost_)
            port_->setBreakEnabled(false);
        break_timer_->stop();
        breaking_ = false;
        port_->close();
        // The pointer is reset so a later `open()` creates a new port.
        delete port_;
        port_ = nullptr;
    }
    // `closed` is emitted even when no port was open.
    emit closed();
}

} // namespace bittern
