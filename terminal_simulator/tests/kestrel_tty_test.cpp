// kestrel at a (pseudo) terminal: raw keys, Ctrl+C resets, Q quits, the terminal is restored.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace {

/// kestrel running on the slave side of a pseudo-terminal.
class Pty {
public:
    explicit Pty(const char *file) {
        winsize size{25, 80, 0, 0};
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            execl(KESTREL_PATH, "kestrel", file, static_cast<char *>(nullptr));
            _exit(127);
        }
    }
    ~Pty() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0)
            close(master_);
    }
    bool started() const { return pid_ > 0; }
    /// Reads until `text` has appeared (by default at most five seconds).
    bool read_until(const std::string &text, int timeout_ms = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (seen_.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            seen_.append(buffer, static_cast<std::size_t>(n));
        }
        seen_.erase(0, seen_.find(text) + text.size());
        return true;
    }
    void type(const std::string &keys) {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    bool canonical() {
        termios t{};
        tcgetattr(master_, &t);
        return (t.c_lflag & ICANON) != 0;
    }
    void signal(int sig) { kill(pid_, sig); }
    int wait_exit() {
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return status;
    }

private:
    int master_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    std::string seen_;
};

const char *fixture = KESTREL_FIXTURES "/good.hex";

} // namespace

TEST(KestrelTerminal, CtrlCResetsAndQQuitsRestoringTheTerminal) {
    Pty pty(fixture);
    ASSERT_TRUE(pty.started());
    ASSERT_TRUE(pty.read_until("Entry point  : 0100"));
    ASSERT_TRUE(pty.read_until("$ "));
    EXPECT_FALSE(pty.canonical()); // raw while the monitor runs
    pty.type("XQ\x7f\r");           // Backspace arrives as DEL and still edits
    ASSERT_TRUE(pty.read_until("PC=0100"));
    pty.type("XP\r1234\rX\r");
    ASSERT_TRUE(pty.read_until("PC=1234"));
    pty.type("\x03"); // CTL-BREAK: registers anew, the start file loaded again
    // Keys typed before the new prompt are dropped with the type-ahead buffer, and the
    // redrawn screen may look as before: ask until the answer comes.
    bool reset = false;
    for (int tries = 0; tries < 20 && !reset; ++tries) {
        pty.type("X\r");
        reset = pty.read_until("PC=0100", 500);
    }
    EXPECT_TRUE(reset);
    pty.type("Q\r");
    const int status = pty.wait_exit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(pty.canonical());
}

TEST(KestrelTerminal, ASignalStillRestoresTheTerminal) {
    Pty pty(fixture);
    ASSERT_TRUE(pty.started());
    ASSERT_TRUE(pty.read_until("$ "));
    EXPECT_FALSE(pty.canonical());
    pty.signal(SIGTERM);
    const int status = pty.wait_exit();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_TRUE(pty.canonical());
}
