// A fake Z80 board for the serial tests: a pseudo-terminal pair made by socat, the board at one end.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace serial_test {

/// socat joins two pseudo-terminals: the program under test opens port(), the board reads
/// and writes the other end. stop_reading() freezes socat, so nothing the program writes
/// is taken off the line any more: its output queue fills up as with a board that holds CTS.
class FakeBoard {
public:
    FakeBoard() = default;
    FakeBoard(const FakeBoard &) = delete;
    FakeBoard &operator=(const FakeBoard &) = delete;
    ~FakeBoard() {
        if (fd_ >= 0)
            ::close(fd_);
        if (stopped_)
            resume_reading();
        if (socat_.state() != QProcess::NotRunning) {
            socat_.kill();
            socat_.waitForFinished(2000);
        }
    }

    static bool socat_available() { return !QStandardPaths::findExecutable("socat").isEmpty(); }

    /// Starts socat and opens the board's end; false (with a reason) when that fails.
    bool start(QString *why) {
        if (!dir_.isValid()) {
            *why = "no temporary folder";
            return false;
        }
        port_ = dir_.filePath("a");
        board_ = dir_.filePath("b");
        socat_.start("socat", {"-d", "-d", "pty,raw,echo=0,link=" + port_, "pty,raw,echo=0,link=" + board_});
        if (!socat_.waitForStarted(3000)) {
            *why = "socat does not start";
            return false;
        }
        QElapsedTimer clock;
        clock.start();
        while (!(QFile::exists(port_) && QFile::exists(board_)) && clock.elapsed() < 3000)
            QThread::msleep(10);
        if (!QFile::exists(board_)) {
            *why = "socat made no pseudo-terminals";
            return false;
        }
        fd_ = ::open(board_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd_ < 0) {
            *why = "cannot open the board's end";
            return false;
        }
        termios t{};
        if (tcgetattr(fd_, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(fd_, TCSANOW, &t);
        }
        return true;
    }

    /// The device the program opens.
    QString port() const { return port_; }

    /// Reads until `count` bytes came or `timeout_ms` passed.
    std::string read(size_t count, int timeout_ms = 2000) {
        std::string got;
        QElapsedTimer clock;
        clock.start();
        while (got.size() < count && clock.elapsed() < timeout_ms) {
            // The test's own thread keeps taking the signals of the code under test meanwhile.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
                char buffer[4096];
                ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, count - got.size()));
                if (n > 0)
                    got.append(buffer, static_cast<size_t>(n));
            }
        }
        return got;
    }

    /// Whatever arrives within `quiet_ms`.
    std::string read_available(int quiet_ms = 100) { return read(1 << 20, quiet_ms); }

    /// The board sends bytes; false when the line did not take them all within `timeout_ms`.
    bool write(const std::string &bytes, int timeout_ms = 2000) {
        size_t done = 0;
        QElapsedTimer clock;
        clock.start();
        while (done < bytes.size() && clock.elapsed() < timeout_ms) {
            ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += static_cast<size_t>(n);
            else
                QThread::msleep(2);
        }
        return done == bytes.size();
    }

    /// The board stops taking bytes off the line (socat frozen).
    void stop_reading() {
        ::kill(static_cast<pid_t>(socat_.processId()), SIGSTOP);
        stopped_ = true;
    }
    void resume_reading() {
        ::kill(static_cast<pid_t>(socat_.processId()), SIGCONT);
        stopped_ = false;
    }

    /// The line goes away: socat ends and closes both pseudo-terminals.
    void unplug() {
        if (stopped_)
            resume_reading();
        ::close(fd_);
        fd_ = -1;
        socat_.terminate();
        socat_.waitForFinished(2000);
    }

private:
    QTemporaryDir dir_;
    QProcess socat_;
    QString port_, board_;
    int fd_ = -1;
    bool stopped_ = false;
};

} // namespace serial_test
