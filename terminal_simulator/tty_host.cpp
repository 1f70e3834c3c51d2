// A terminal host for a person at a real terminal: raw keyboard, the screen drawn with ANSI codes.
#include "tty_host.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace kestrel {

namespace {

// The settings from before raw mode, read back by restore_terminal, which may run inside a signal
// handler.
termios saved_termios;
// Set only after raw mode is applied and cleared on the first restore, so later restores do
// nothing.
volatile sig_atomic_t raw_mode_on = 0;
const char leave_screen[] = "\x1b[0m\x1b[?1049l";

// Loops over partial writes and gives up on an error or a zero-byte write without retrying.
void write_all(const char *data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size);
        if (n <= 0)
            return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

/// Async-signal-safe: only tcsetattr and write.
void restore_terminal() {
    if (!raw_mode_on)
        return;
    raw_mode_on = 0;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_termios);
    write_all(leave_screen, sizeof leave_screen - 1);
}

// Restores the terminal, then re-raises the signal with its default action so the process still
// ends by that signal.
void on_fatal_signal(int sig) {
    restore_terminal();
    signal(sig, SIG_DFL);
    raise(sig);
}

} // namespace

TtyHost::TtyHost() {
    tcgetattr(STDIN_FILENO, &saved_termios);
    termios raw = saved_termios;
    // No echo, no line editing, no signal keys (Ctrl+C is CTL-BREAK), no CR translation.
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
    // With OPOST off, "\n" is no longer turned into CR LF on output.
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    // Makes each read wait for at least one byte, with no timer.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT})
        signal(sig, on_fatal_signal);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
    raw_mode_on = 1;
    // Switches to the alternate screen and clears it.
    const char enter[] = "\x1b[?1049h\x1b[2J";
    write_all(enter, sizeof enter - 1);
    forget_shown(shown_);
    // Started last, once the queue and all other state are ready.
    reader_ = std::thread([this] { read_keys(); });
}

TtyHost::~TtyHost() {
    // The reader sees stop_ within one 100 ms poll timeout, so join does not hang on an idle
    // keyboard.
    stop_ = true;
    reader_.join();
    restore_terminal();
}

void TtyHost::read_keys() {
    while (!stop_) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        unsigned char buffer[64];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // End of input or a read error quits the session and ends the thread.
        if (n <= 0) {
            keys_.post_quit();
            return;
        }
        for (ssize_t i = 0; i < n; ++i) {
            const int ch = buffer[i];
            if (ch == 3)
                keys_.post_break();
            else
                keys_.post_char(ch == 127 ? 8 : ch);
        }
    }
}

void TtyHost::put_char(int ch) {
    screen_.put(ch);
    dirty_ = true;
}

void TtyHost::draw() {
    std::string out = draw_screen(screen_, shown_);
    // Bells are sent after the screen text so they sound once it is shown.
    for (int bells = screen_.take_bells(); bells > 0; --bells)
        out += '\a';
    write_all(out.data(), out.size());
    dirty_ = false;
    last_draw_ = std::chrono::steady_clock::now();
}

bool TtyHost::peek(KestrelMessage &out) {
    // Called every few instructions: draw at most 25 times a second while running.
    if (dirty_ && std::chrono::steady_clock::now() - last_draw_ > std::chrono::milliseconds(40))
        draw();
    return keys_.peek(out);
}

void TtyHost::wait(KestrelMessage &out) {
    // Pending output is drawn before blocking, so the user sees everything up to the wait.
    if (dirty_)
        draw();
    keys_.wait(out);
}

void TtyHost::message_box(const char *text) {
    // Leaves raw mode first so the text prints normally; the destructor's later restore then does
    // nothing.
    restore_terminal();
    std::fprintf(stderr, "kestrel: %s\n", text);
}

} // namespace kestrel
