// The simulator's side of the terminal: output, the message poll, key wait, line and value input.
#pragma once

#include "terminal_host.h"

#include <cstdint>
#include <string>

namespace kestrel {

/// Thrown to unwind to the export: Q, or the window's quit message.
struct QuitRequest {};
/// Thrown to unwind to the restart point: CTL-BREAK.
struct ResetRequest {};

/// Up to 80 characters typed ahead, first in first out; further ones are dropped.
class TypeAhead {
public:
    static constexpr int capacity = 80;
    int count() const { return count_; }
    bool push(int ch) {
        if (count_ == capacity)
            return false;
        keys_[(head_ + count_++) % capacity] = ch;
        return true;
    }
    int pop() {
        int ch = keys_[head_];
        head_ = (head_ + 1) % capacity;
        --count_;
        return ch;
    }
    void clear() { head_ = count_ = 0; }

private:
    int keys_[capacity] = {};
    int head_ = 0, count_ = 0;
};

/// How value input ended.
enum class ValueEnd { done, next };

/// Character I/O of the monitor over a TerminalHost. Quit and reset are thrown
/// as QuitRequest and ResetRequest from wherever they are met.
class Console {
public:
    /// The command line holds at most this many characters.
    static constexpr std::size_t line_capacity = 78;

    explicit Console(TerminalHost &host) : host_(host) {}

    /// Posts one character; no poll.
    void put(int ch) { host_.put_char(ch & 0xFF); }
    /// Polls once, formats into 256 characters (longer results are cut), puts each one.
    void print(const char *format, ...) __attribute__((format(printf, 2, 3)));
    /// Takes at most one key into the type-ahead buffer; acts on quit and break.
    void poll();
    /// The oldest typed-ahead key, or the next key from the window.
    int key_wait();
    /// Waits without busy looping until something arrives (a halted processor).
    void idle();
    /// Acts on one message: a character goes to the type-ahead buffer (dropped when
    /// it is full), quit and break are thrown.
    void take(const KestrelMessage &m);
    TypeAhead &type_ahead() { return type_ahead_; }
    TerminalHost &host() { return host_; }

    /// Prompts "$ " and edits a line: BS, ESC, CR, BEL past 78 characters.
    /// Returns it with trailing white space stripped.
    std::string read_line();
    /// Reads hexadecimal digits into `value` (preset kept on an empty field or ESC).
    ValueEnd value_input(uint32_t &value);

private:

    TerminalHost &host_;
    TypeAhead type_ahead_;
};

} // namespace kestrel
