// The serial line settings of the external computer, and their "Commport" and "SerialDelay" texts.
#include "serial_settings.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

namespace bittern {
namespace {

/// Splits "a,b,c" into decimal numbers; nullopt unless every field is a plain number.
std::optional<std::vector<int>> parse_numbers(std::string_view text) {
    std::vector<int> numbers;
    for (;;) {
        size_t comma = text.find(',');
        std::string_view field = text.substr(0, comma);
        int value = 0;
        auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        // An empty field (as in "1,,2" or a trailing comma), overflow, trailing text such as
        // "9600x" or a space, and a leading "-" that from_chars accepts all give nullopt, so a
        // field never yields a partial number.
        if (field.empty() || error != std::errc{} || end != field.data() + field.size() || value < 0)
            return std::nullopt;
        numbers.push_back(value);
        if (comma == std::string_view::npos)
            return numbers;
        // Skips the field and its comma, so "9600,8" continues with "8"; the last field has no
        // comma and returns above.
        text.remove_prefix(comma + 1);
    }
}

} // namespace

void parse_commport(std::string_view text, SerialSettings &settings) {
    // Starting from a default line means any malformed part resets the whole line rather than
    // mixing old and new values.
    SerialSettings line; // defaults for everything but the pauses
    line.char_delay_ms = settings.char_delay_ms;
    line.line_delay_ms = settings.line_delay_ms;

    // The name runs up to the last "=", so an "=" inside the name stays in the name; equals > 0
    // rejects an empty name such as "=9600,8,0,0,0".
    size_t equals = text.rfind('=');
    if (equals != std::string_view::npos && equals > 0) {
        auto numbers = parse_numbers(text.substr(equals + 1));
        if (numbers && numbers->size() == 5) {
            const auto &n = *numbers;
            // The flow code has no range check, so any non-negative value is stored as it stands;
            // "COM1=9600,8,0,0,0" passes with baud 9600 and 8 data bits.
            bool valid = n[0] > 0 && n[1] >= 5 && n[1] <= 8 && n[2] <= parity_space && n[3] <= stop_two;
            if (valid) {
                line.port = std::string(text.substr(0, equals));
                line.baud = n[0];
                line.byte_size = n[1];
                line.parity = n[2];
                line.stop_bits = n[3];
                line.flow = n[4];
            }
        }
    }
    // This assignment runs on failure too, giving the defaults with the caller's pauses kept.
    settings = line;
}

std::string format_commport(const SerialSettings &settings) {
    return settings.port + "=" + std::to_string(settings.baud) + "," + std::to_string(settings.byte_size) + "," +
           std::to_string(settings.parity) + "," + std::to_string(settings.stop_bits) + "," +
           std::to_string(settings.flow);
}

std::string serial_device(const std::string &port) {
#ifdef _WIN32
    return port;
#else
    // Four to six characters covers "COM1" up to "COM256"; longer names such as device paths are
    // returned untouched.
    if (port.size() < 4 || port.size() > 6)
        return port;
    for (int i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(port[i])) != "COM"[i])
            return port;
    int number = 0;
    auto [end, error] = std::from_chars(port.data() + 3, port.data() + port.size(), number);
    // port[3] == '0' rejects a leading zero such as "COM01"; "com10" passes and maps to
    // /dev/ttyS9.
    if (error != std::errc{} || end != port.data() + port.size() || number < 1 || number > 256 || port[3] == '0')
        return port;
    return "/dev/ttyS" + std::to_string(number - 1);
#endif
}

void parse_serial_delay(std::string_view text, SerialSettings &settings) {
    // Zeroing first means every early return below leaves no pauses.
    settings.char_delay_ms = 0;
    settings.line_delay_ms = 0;
    auto numbers = parse_numbers(text);
    if (!numbers || numbers->size() != 2)
        return;
    if ((*numbers)[0] > max_char_delay_ms || (*numbers)[1] > max_line_delay_ms)
        return;
    settings.char_delay_ms = (*numbers)[0];
    settings.line_delay_ms = (*numbers)[1];
}

std::string format_serial_delay(const SerialSettings &settings) {
    return std::to_string(settings.char_delay_ms) + "," + std::to_string(settings.line_delay_ms);
}

} // namespace bittern
