// Writing one byte to a serial device within a time limit, as the terminal and transfers do; no Qt.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace bittern {

/// What became of one byte handed to the port.
enum class WriteOutcome { written, timed_out, failed };

/// The device's output queue, replaceable for tests. `length` is the number of bytes the
/// device still holds (negative when it cannot tell); `discard` drops them.
struct OutputQueue {
    std::function<int(int fd)> length;
    std::function<void(int fd)> discard;
    /// The system's own: TIOCOUTQ and tcflush(TCOFLUSH).
    static OutputQueue system();
};

/// Writes `byte` to the non-blocking descriptor `fd` and waits until the device has sent
/// it, all within `timeout_ms`; checks the output queue every `tick` meanwhile. A byte
/// the device accepted but could not send in time (a board holding CTS off) is discarded,
/// so it does not leave later; one the device never took is simply not written. On
/// `failed`, `error` holds the system's text.
WriteOutcome write_byte_within(int fd, unsigned char byte, int timeout_ms, std::chrono::microseconds tick,
                               std::string &error, const OutputQueue &queue = OutputQueue::system());

/// How often to look at the output queue at `baud`: about one character time (10 bits),
/// at least 50 us and at most 2 ms.
std::chrono::microseconds character_tick(int baud);

} // namespace bittern
