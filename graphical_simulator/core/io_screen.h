// The I/O window's text screen (25 x 80 with a few control characters) and keyboard buffer.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "port_bus.h"

namespace tallow {

/// 25 rows of 80 characters written like a simple teletype.
class IoScreen {
public:
    static constexpr int rows = 25;
    static constexpr int columns = 80;

    IoScreen() { clear(); }

    /// Spaces everywhere, cursor home, no column written yet.
    void clear();

    /// Interprets one byte: BEL, BS, TAB, LF, FF and CR act, anything else is stored at the
    /// cursor. Returns true for BEL, which the window sounds.
    bool put(uint8_t c);

    std::string_view row(int r) const {
        return std::string_view(cells_.data() + r * columns, columns);
    }
    int cursor_row() const { return row_; }
    int cursor_column() const { return column_; }
    /// The highest column written since the last clear, for the horizontal scroll range.
    int highest_column() const { return highest_; }
    /// Grows on every change, so a window repaints only when it moved.
    uint64_t generation() const { return generation_; }

private:
    void line_feed();

    std::array<char, rows * columns> cells_{};
    int row_ = 0, column_ = 0, highest_ = 0;
    uint64_t generation_ = 0;
};

/// Up to 80 typed characters, oldest first.
class KeyboardBuffer {
public:
    static constexpr int capacity = 80;
    /// False when the buffer is full and the character is dropped.
    bool push(uint8_t c);
    /// The oldest character with bit 7 cleared, or FF when none waits.
    uint8_t pop();
    void clear() { count_ = head_ = 0; }
    int size() const { return count_; }

private:
    std::array<uint8_t, capacity> data_{};
    int head_ = 0, count_ = 0;
};

/// Port 1 served by the screen and the keyboard buffer. The window that shows them listens
/// for the first use of the port while it is hidden.
class IoConsole final : public ConsolePort {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        /// The program used port 1 while the window was hidden.
        virtual void console_show_requested() = 0;
    };

    void set_listener(Listener *listener) { listener_ = listener; }

    uint8_t console_in() override { return keyboard.pop(); }
    void console_out(uint8_t value) override {
        if (screen.put(value)) ++bells_;
    }
    void show_console() override {
        if (!visible_ && listener_) listener_->console_show_requested();
    }

    /// Whether the window is on screen; typed keys count only then.
    bool visible() const { return visible_; }
    void set_visible(bool visible) { visible_ = visible; }

    /// BEL characters written since the last call.
    int take_bells() {
        const int n = bells_;
        bells_ = 0;
        return n;
    }

    /// Screen and cursor cleared (a load or Reset); the keyboard buffer is kept.
    void clear_screen() { screen.clear(); }

    IoScreen screen;
    KeyboardBuffer keyboard;

private:
    Listener *listener_ = nullptr;
    bool visible_ = false;
    int bells_ = 0;
};

} // namespace tallow
