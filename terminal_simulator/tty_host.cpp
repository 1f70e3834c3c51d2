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

termios saved_termios;
volatile sig_atomic_t raw_mode_on = 0;
const char leave_screen[] = "\x1b[0m\x1b[?1049l";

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

void on_fatal_signal(int sig) {
    restore_terminal();
    signal(sig, SIG_DFL);
    raise(sig);
}

/// The nearest ANSI colour number (0-7) of a table colour.
int ansi_index(Colour c) {
    for (int i = 0; i < 8; ++i)
        if (colour_table[i] == c)
            return i;
    return 7;
}

void append_colours(std::string &out, const Cell &cell) {
    const int fg = ansi_index(cell.text), bg = ansi_index(cell.background);
    out += "\x1b[";
    out += std::to_string(fg == 7 ? 97 : 30 + fg);
    out += ';';
    out += std::to_string(bg == 7 ? 107 : 40 + bg);
    out += 'm';
}

} // namespace

std::string draw_screen(const TerminalScreen &screen,
                        Cell (&shown)[TerminalScreen::rows][TerminalScreen::columns]) {
    std::string out;
    for (int r = 0; r < TerminalScreen::rows; ++r) {
        bool same = true;
        for (int c = 0; c < TerminalScreen::columns && same; ++c)
            same = screen.cell(r, c) == shown[r][c];
        if (same)
            continue;
        out += "\x1b[" + std::to_string(r + 1) + ";1H";
        const Cell *previous = nullptr;
        for (int c = 0; c < TerminalScreen::columns; ++c) {
            const Cell &cell = screen.cell(r, c);
            if (!previous || previous->text != cell.text ||
                previous->background != cell.background)
                append_colours(out, cell);
            // Bytes outside printable ASCII would be taken as UTF-8 pieces: show them as dots.
            out += cell.ch >= 0x20 && cell.ch < 0x7F ? static_cast<char>(cell.ch) : '.';
            previous = &cell;
            shown[r][c] = cell;
        }
    }
    out += "\x1b[" + std::to_string(screen.row() + 1) + ";" +
           std::to_string(screen.column() + 1) + "H";
    return out;
}

TtyHost::TtyHost() {
    tcgetattr(STDIN_FILENO, &saved_termios);
    termios raw = saved_termios;
    // No echo, no line editing, no signal keys (Ctrl+C is CTL-BREAK), no CR translation.
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT})
        signal(sig, on_fatal_signal);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
    raw_mode_on = 1;
    const char enter[] = "\x1b[?1049h\x1b[2J";
    write_all(enter, sizeof enter - 1);
    for (auto &row : shown_)
        for (auto &cell : row)
            cell.ch = 0; // forces the first draw of every row
    reader_ = std::thread([this] { read_keys(); });
}

TtyHost::~TtyHost() {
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
    if (dirty_)
        draw();
    keys_.wait(out);
}

void TtyHost::message_box(const char *text) {
    restore_terminal();
    std::fprintf(stderr, "kestrel: %s\n", text);
}

} // namespace kestrel
