// The value of one hexadecimal digit, for the simulator's text parsers.
#pragma once

namespace tallow {

/// 0 to 15 for a hexadecimal digit of either case, -1 for any other character.
constexpr int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace tallow
