// Text forms of the port addresses.
#include "peripheral_config.h"

#include "hex_digit.h"

#include <cstdio>

namespace tallow {

std::string format_port_address(uint32_t value) {
    char text[16];
    // Eight digits and the NUL fit in the buffer.
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

uint32_t parse_hex_prefix(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    uint32_t value = 0;
    // Each digit shifts in from the right, so digits beyond eight push out the high ones:
    // "123456789" gives 23456789.
    for (int digit; i < text.size() && (digit = hex_digit(text[i])) >= 0; ++i)
        value = value << 4 | static_cast<uint32_t>(digit);
    return value;
}

} // namespace tallow
