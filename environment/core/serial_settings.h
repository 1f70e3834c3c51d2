// The serial line settings of the external computer, and their "Commport" and "SerialDelay" texts.
#pragma once

#include <string>
#include <string_view>

namespace bittern {

/// Flow control codes as stored in "Commport".
enum FlowControlCode : int { flow_none = 0, flow_hardware = 1, flow_xon_xoff = 2 };
/// Parity codes as stored in "Commport".
enum ParityCode : int { parity_none = 0, parity_odd = 1, parity_even = 2, parity_mark = 3, parity_space = 4 };
/// Stop bit codes as stored in "Commport".
enum StopBitsCode : int { stop_one = 0, stop_one_and_half = 1, stop_two = 2 };

/// The serial port and line settings, kept by the settings and used by the serial terminal.
struct SerialSettings {
    std::string port = "COM1"; ///< device name or path ("COM1", "/dev/ttyUSB0")
    int baud = 9600;
    int byte_size = 8;          ///< data bits, 5 to 8
    int parity = parity_none;   ///< ParityCode
    int stop_bits = stop_one;   ///< StopBitsCode
    int flow = flow_none;       ///< FlowControlCode; any other value leaves the port's flow control alone
    /// Pause after each byte of a file transfer, for boards without flow control (0: none).
    int char_delay_ms = 0;
    /// Extra pause after each line end (LF) of a file transfer (0: none).
    int line_delay_ms = 0;

    bool operator==(const SerialSettings &) const = default;
};

/// Longest pauses accepted, so a mistyped value cannot stall a transfer for hours.
inline constexpr int max_char_delay_ms = 1000;
inline constexpr int max_line_delay_ms = 10000;

/// Reads a "Commport" value, "name=baud,bytesize,parity,stopbits,flow" (COM1=9600,8,0,0,0).
/// The name runs up to the last "=", so long device paths keep the format. A missing or
/// malformed value gives the defaults for the line; the pauses are left as they are.
void parse_commport(std::string_view text, SerialSettings &settings);

/// Writes the "Commport" value: "%s=%d,%d,%d,%d,%d".
std::string format_commport(const SerialSettings &settings);

/// The device to open for a port name. Away from Windows "COM1" to "COM256" (any letter
/// case) stand for /dev/ttyS0 to /dev/ttyS255, so settings written with the classic names
/// work unchanged; every other name is used as it is.
std::string serial_device(const std::string &port);

/// Reads a "SerialDelay" value, "chardelay,linedelay" in milliseconds; malformed or out of range
/// gives no pauses.
void parse_serial_delay(std::string_view text, SerialSettings &settings);

/// Writes the "SerialDelay" value: "%d,%d".
std::string format_serial_delay(const SerialSettings &settings);

} // namespace bittern
