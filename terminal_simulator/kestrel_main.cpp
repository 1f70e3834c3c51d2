// kestrel: the terminal-mode simulator's command monitor, in a real terminal or over pipes.
#include "monitor.h"
#include "stream_host.h"
#include "tty_host.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

const char usage[] =
    "Usage: kestrel [FILE]\n"
    "Runs the Z80 command monitor and loads FILE (an Intel HEX file; \".hex\" is added\n"
    "when the name has no extension). Type H at the \"$ \" prompt for the commands.\n"
    "\n"
    "At a terminal the keyboard is read raw: Ctrl+C resets the simulator (CTL-BREAK),\n"
    "Q quits. When input or output is not a terminal, keys are read from standard\n"
    "input (a line feed is Enter, byte 03 is CTL-BREAK) and output is written as it\n"
    "comes; the end of input quits once the monitor waits for a key.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

} // namespace

// Arguments are read in order, and --help or --version ends the run at once with status 0. A lone
// "-" counts as a file name, because only a dash followed by more text is an option. An unknown
// option or a second file name ends the run with status 2.
int main(int argc, char **argv) {
    const char *file = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("kestrel %s\n", kestrel::banner);
            return 0;
        }
        if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "kestrel: unknown option %s\n%s", argv[i], usage);
            return 2;
        }
        if (file) {
            std::fprintf(stderr, "kestrel: only one file may be given\n");
            return 2;
        }
        file = argv[i];
    }

    try {
        // Raw key reading needs both ends to be terminals; if either one is redirected, the run
        // uses StreamHost instead. StreamHost calls its third function before each blocking wait,
        // so a prompt is flushed to stdout before the key for it is read.
        if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
            kestrel::TtyHost host; // restores the terminal however the run ends
            kestrel::run_kestrel(host, file);
            return 0;
        }
        kestrel::StreamHost host([] { return std::getchar(); },
                                 [](int ch) { std::putchar(ch); },
                                 [] { std::fflush(stdout); });
        kestrel::run_kestrel(host, file);
        // When stdout is a pipe it may still hold buffered output after the monitor quits.
        std::fflush(stdout);
        return 0;
    } catch (const std::exception &e) {
        std::fflush(stdout);
        std::fprintf(stderr, "kestrel: %s\n", e.what());
        return 1;
    }
}
