// Writing one byte to a serial device within a time limit, as the terminal and transfers do; no Qt.
#include "serial_write.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#ifndef _WIN32
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace bittern {

#ifndef _WIN32

OutputQueue OutputQueue::system() {
    return {[](int fd) {
                int queued = 0;
                return ioctl(fd, TIOCOUTQ, &queued) == 0 ? queued : -1;
            },
            [](int fd) { tcflush(fd, TCOFLUSH); }};
}

WriteOutcome write_byte_within(int fd, unsigned char byte, int timeout_ms, std::chrono::microseconds tick,
                               std::string &error, const OutputQueue &queue) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms);
    auto left = [&] { return std::chrono::duration_cast<std::chrono::microseconds>(deadline - clock::now()); };

    // The device takes the byte into its queue, when it has room.
    for (;;) {
        ssize_t n = ::write(fd, &byte, 1);
        if (n == 1)
            break;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            error = std::strerror(errno);
            return WriteOutcome::failed;
        }
        const auto remaining = left();
        if (remaining.count() <= 0)
            return WriteOutcome::timed_out;
        pollfd waiting{fd, POLLOUT, 0};
        const int ms = static_cast<int>((remaining.count() + 999) / 1000);
        if (::poll(&waiting, 1, ms) < 0 && errno != EINTR) {
            error = std::strerror(errno);
            return WriteOutcome::failed;
        }
    }

    // The write is complete when the byte has left: a UART whose CTS stays off keeps it.
    // A pseudo-terminal reports an empty queue at once.
    for (;;) {
        if (queue.length(fd) <= 0)
            return WriteOutcome::written;
        const auto remaining = left();
        if (remaining.count() <= 0) {
            queue.discard(fd);
            return WriteOutcome::timed_out;
        }
        std::this_thread::sleep_for(std::min(tick, remaining));
    }
}

#endif

std::chrono::microseconds character_tick(int baud) {
    if (baud <= 0)
        return std::chrono::microseconds(2000);
    return std::chrono::microseconds(std::clamp(10'000'000LL / baud, 50LL, 2000LL));
}

} // namespace bittern
