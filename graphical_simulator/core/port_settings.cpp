// Text forms of the stored port addresses.
#include "port_settings.h"

#include "hex_digit.h"

namespace tallow {

std::optional<uint32_t> parse_port(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // A 64-bit sum lets each digit be checked before 32 bits overflow: "100000000" gives no value,
    // while "000000001" gives 1.
    uint64_t value = 0;
    size_t digits = 0;
    for (int d; i < text.size() && (d = hex_digit(text[i])) >= 0; ++i, ++digits) {
        value = value * 16 + static_cast<unsigned>(d);
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    // Blank or non-hexadecimal text gives no value, where parse_hex_prefix would give 0.
    if (digits == 0) return std::nullopt;
    return static_cast<uint32_t>(value);
}

} // namespace tallow
