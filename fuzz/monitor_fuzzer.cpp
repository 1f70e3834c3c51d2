// Fuzzes the monitor on a sequence of keys, with a program loaded at start.
//
// Input: one byte that picks the start file (an assembled example, a HEX fixture, or
// none), then the keys. A line feed is Enter, byte 03 is CTL-BREAK, and the end of the
// keys is quit. A running program gets a CTL-BREAK after a bounded number of polls
// (or time) and the whole session a quit, so that a program that never stops ends.
//
// The target works in its scratch directory (so that "L good" finds a fixture):
// give it its corpus and dictionary by absolute paths.
#include "assembler.h"
#include "monitor.h"
#include "scratch_dir.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

/// Polls (one per 16 instructions, and one per printed text) before a CTL-BREAK.
constexpr int polls_per_run = 4096;
/// Polls in a whole session before the window quits.
constexpr int polls_per_session = 8 * polls_per_run;
/// Time bounds beside the poll counts: a repeating block instruction (CPIR with BC = 0)
/// is one step of up to 65,536 iterations, so 16 steps between polls can take long
/// under the sanitizers.
constexpr auto time_per_run = std::chrono::milliseconds(250);
constexpr auto time_per_session = std::chrono::milliseconds(1500);

class KeyHost final : public kestrel::TerminalHost {
public:
    KeyHost(const uint8_t *keys, std::size_t size) : next_(keys), end_(keys + size) {}

    void put_char(int ch) override {
        if (ch < 0 || ch > 255)
            std::abort(); // TM_PUTCHAR carries one character
    }
    bool peek(KestrelMessage &out) override {
        const auto now = Clock::now();
        if (++session_polls_ > polls_per_session || now - session_start_ > time_per_session) {
            out = {KMSG_QUIT, 0};
            return true;
        }
        if (++run_polls_ > polls_per_run || now - run_start_ > time_per_run) {
            new_run();
            out = {KMSG_BREAK, 0};
            return true;
        }
        return false;
    }
    void wait(KestrelMessage &out) override {
        new_run();
        if (!key(out))
            out = {KMSG_QUIT, 0};
    }
    bool console_key(KestrelMessage &out) override { return key(out); }
    void message_box(const char *) override {}

private:
    using Clock = std::chrono::steady_clock;

    void new_run() {
        run_polls_ = 0;
        run_start_ = Clock::now();
    }

    bool key(KestrelMessage &out) {
        for (;;) {
            if (next_ == end_)
                return false;
            const int ch = *next_++;
            const bool lf_after_cr = ch == '\n' && after_cr_;
            after_cr_ = ch == '\r';
            if (lf_after_cr)
                continue;
            out = ch == 3 ? KestrelMessage{KMSG_BREAK, 0}
                          : KestrelMessage{KMSG_CHAR, ch == '\n' ? '\r' : ch};
            return true;
        }
    }

    const uint8_t *next_;
    const uint8_t *end_;
    bool after_cr_ = false;
    int run_polls_ = 0;
    int session_polls_ = 0;
    Clock::time_point run_start_ = Clock::now();
    const Clock::time_point session_start_ = run_start_;
};

class SilentAssembly final : public marlin::AssemblyHost {
public:
    void progress(std::string_view) override {}
    void diagnostic(const marlin::DiagnosticReport &) override {}
    void message_box(std::string_view) override {}
    void error_stream(std::string_view) override {}
};

/// The start files, by bare name in the scratch directory (the current directory).
std::vector<std::string> &start_files() {
    static std::vector<std::string> names;
    return names;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    namespace fs = std::filesystem;
    const std::string &dir = fuzz::scratch_dir();
    if (chdir(dir.c_str()) != 0)
        std::abort();
    std::vector<std::string> &names = start_files();

    // The examples, assembled here so that they match the assembler of this build.
    std::vector<fs::path> sources;
    for (const auto &entry : fs::directory_iterator(Z80_EXAMPLES_DIR))
        if (entry.path().extension() == ".asm")
            sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    for (const fs::path &source : sources) {
        SilentAssembly host;
        marlin::AssemblyOptions options;
        options.output_directory = dir;
        if (marlin::assemble(source.string(), host, options).errors == 0)
            names.push_back(source.stem().string() + ".hex");
    }
    // Fixtures: good, odd and broken HEX files for the L command.
    std::vector<fs::path> fixtures;
    for (const auto &entry : fs::directory_iterator(Z80_HEX_FIXTURES_DIR))
        if (entry.path().extension() == ".hex")
            fixtures.push_back(entry.path());
    std::sort(fixtures.begin(), fixtures.end());
    for (const fs::path &fixture : fixtures) {
        fs::copy_file(fixture, dir + "/" + fixture.filename().string(),
                      fs::copy_options::overwrite_existing);
        names.push_back(fixture.filename().string());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::vector<std::string> &names = start_files();
    const std::size_t pick = data[0] % (names.size() + 1);
    const char *start_file = pick < names.size() ? names[pick].c_str() : nullptr;

    KeyHost host(data + 1, size - 1);
    // A heap block of the exact size, so that AddressSanitizer sees any access past it.
    std::unique_ptr<uint8_t[]> memory(new uint8_t[0x10000]());
    auto monitor = std::make_unique<kestrel::Monitor>(host, memory.get(), start_file);
    monitor->run();
    return 0;
}
