// The simulator's side of the terminal: output, the message poll, key wait, line and value input.
#include "console.h"

#include <cstdarg>
#include <cstdio>

namespace kestrel {

namespace {
constexpr int BEL = 7, BS = 8, CR = 13, ESC = 27, SPACE = 32;

bool is_hex(int ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f');
}
// This expects a character that passed is_hex. Letters are lowered with | 0x20, so 'B' becomes 'b'
// and gives 11.
int hex_value(int ch) { return ch <= '9' ? ch - '0' : (ch | 0x20) - 'a' + 10; }
} // namespace

void Console::print(const char *format, ...) {
    // Polling first means a quit or break typed during long output is acted on before more is
    // written.
    poll();
    char buffer[256];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0)
        return;
    // vsnprintf returns the full untruncated length, so the count is cut to the 255 characters
    // actually in the buffer.
    if (n > static_cast<int>(sizeof buffer) - 1)
        n = sizeof buffer - 1;
    for (int i = 0; i < n; ++i)
        put(static_cast<unsigned char>(buffer[i]));
}

void Console::take(const KestrelMessage &m) {
    switch (m.kind) {
    // Quit and break are never buffered; they unwind from whatever call met them.
    case KMSG_QUIT: throw QuitRequest{};
    case KMSG_BREAK: throw ResetRequest{};
    // push returns false at 80 keys, and the key is lost.
    case KMSG_CHAR: type_ahead_.push(m.ch); break; // a full buffer drops it
    }
}

void Console::poll() {
    KestrelMessage m{};
    // One character per poll; quit and break act at once.
    if (host_.peek(m))
        take(m);
}

int Console::key_wait() {
    // Keys typed ahead are returned first, so keys arrive in the order they were typed.
    if (type_ahead_.count() > 0)
        return type_ahead_.pop();
    for (;;) {
        KestrelMessage m{};
        host_.wait(m);
        if (m.kind == KMSG_CHAR)
            return m.ch;
        // For a message other than a character, take throws on quit or break; any other kind just
        // loops to wait again.
        take(m);
    }
}

// This blocks for exactly one message, so a key typed while the processor is halted lands in the
// type-ahead buffer.
void Console::idle() {
    KestrelMessage m{};
    host_.wait(m);
    take(m);
}

std::string Console::read_line() {
    print("$ ");
    std::string line;
    for (;;) {
        const int ch = key_wait();
        // BS is echoed only when there is a character to erase.
        if (ch == BS) {
            if (!line.empty()) {
                line.pop_back();
                put(BS);
            }
        } else if (ch == ESC) {
            // One BS per character moves the cursor back to the start of the field.
            for (std::size_t i = 0; i < line.size(); ++i)
                put(BS);
            line.clear();
        } else if (ch == CR) {
            break;
        } else if (line.size() < line_capacity) {
            line.push_back(static_cast<char>(ch));
            put(ch);
        } else {
            put(BEL);
        }
    }
    // Trailing blanks and tab through CR (9 to 13) are stripped, so "D 100  " becomes "D 100".
    while (!line.empty() && (line.back() == ' ' || (line.back() >= 9 && line.back() <= 13)))
        line.pop_back();
    return line;
}

ValueEnd Console::value_input(uint32_t &value) {
    std::string digits;
    for (;;) {
        const int ch = key_wait();
        if (is_hex(ch)) {
            // Digits past 78 are ignored without an echo.
            if (digits.size() < line_capacity) {
                digits.push_back(static_cast<char>(ch));
                put(ch);
            }
        } else if (ch == BS) {
            if (!digits.empty()) {
                digits.pop_back();
                put(BS);
            }
        } else if (ch == CR || ch == SPACE) {
            // An empty field leaves the preset value unchanged. "1A" gives 0x1A, and longer input
            // wraps modulo 2^32.
            if (!digits.empty()) {
                uint32_t v = 0;
                for (char d : digits)
                    v = v * 16 + static_cast<uint32_t>(hex_value(d));
                value = v;
            }
            // CR finishes the input, while a space moves on to the next field.
            return ch == CR ? ValueEnd::done : ValueEnd::next;
        } else if (ch == ESC) {
            // ESC ends without assigning, even when digits were typed. Other keys fall through and
            // are ignored.
            return ValueEnd::done;
        }
    }
}

} // namespace kestrel
