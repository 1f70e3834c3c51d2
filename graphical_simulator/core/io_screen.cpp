// The I/O screen's control characters and the keyboard ring.
#include "io_screen.h"

#include <algorithm>
#include <cstring>

namespace tallow {

void IoScreen::clear() {
    cells_.fill(' ');
    row_ = column_ = highest_ = 0;
    ++generation_;
}

void IoScreen::line_feed() {
    if (row_ < rows - 1) {
        ++row_;
        return;
    }
    std::memmove(cells_.data(), cells_.data() + columns, (rows - 1) * columns);
    std::fill(cells_.end() - columns, cells_.end(), ' ');
}

bool IoScreen::put(uint8_t c) {
    ++generation_;
    switch (c) {
    case 7:
        return true;
    case 8:
        // Backspace moves the cursor left and blanks the cell it lands on; at column 0 it does
        // nothing and never returns to the previous row.
        if (column_ > 0) cells_[row_ * columns + --column_] = ' ';
        break;
    case 9:
        // A tab writes at least one blank through put, so column 8 advances to 16, and a tab near
        // column 79 wraps and stops at column 0 of the next row.
        do {
            put(' ');
        } while (column_ % 8 != 0);
        break;
    case 10:
        line_feed();
        break;
    case 12:
        clear();
        break;
    case 13:
        column_ = 0;
        break;
    default:
        cells_[row_ * columns + column_] = static_cast<char>(c);
        highest_ = std::max(highest_, column_);
        // Writing column 79 wraps the cursor to column 0 of the next row, which scrolls the screen
        // when on row 24.
        if (++column_ == columns) {
            column_ = 0;
            line_feed();
        }
        break;
    }
    return false;
}

bool KeyboardBuffer::push(uint8_t c) {
    if (count_ == capacity) return false;
    // Appends after the oldest byte and wraps around the array: with head 78 and count 3, the byte
    // goes to index 1.
    data_[(head_ + count_) % capacity] = c;
    ++count_;
    return true;
}

uint8_t KeyboardBuffer::pop() {
    if (count_ == 0) return 0xFF;
    const uint8_t c = data_[head_];
    head_ = (head_ + 1) % capacity;
    --count_;
    return c & 0x7F;
}

} // namespace tallow
