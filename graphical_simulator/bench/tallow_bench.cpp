// Instructions per second of the processor benchmark's programs run from their listings
// through the run control and the main window (I/O window on port 1, events pumped on the
// time slice), against the bare graphical model stepping the same code.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include <array>
#include <cstdint>
#include <string>

#include "actions.h"
#include "main_window.h"
#include "program_view.h"
#include "z80.h"

namespace {

std::string listing_path(const char *name) { return std::string(TALLOW_BENCH_DIR) + "/" + name + ".lst"; }

/// The bare model's host: devices that do nothing.
struct NullHost {
    uint8_t port_in(uint8_t) { return 0xFF; }
    void port_out(uint8_t, uint8_t) {}
    uint8_t console_in() { return 0xFF; }
    void console_out(uint8_t) {}
    void show_interrupt_state(bool) {}
    void halt_wait() {}
};

void bare_model(benchmark::State &state, const char *name) {
    std::array<uint8_t, 0x10000> memory{};
    std::string text;
    tallow::Listing listing;
    if (tallow::Listing::read_file(listing_path(name), text) != tallow::LoadError::none ||
        tallow::Listing::parse(text, false, memory.data(), listing) != tallow::LoadError::none) {
        state.SkipWithError("listing not loaded");
        return;
    }
    NullHost host;
    z80::Cpu<z80::Build::graphical, NullHost> cpu(memory.data(), host);
    cpu.reset();
    cpu.state.pc = listing.entry_point();
    constexpr int batch = 10000;
    uint32_t total_cycles = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            cpu.step();
            total_cycles += cpu.state.cycles;
        }
    }
    benchmark::DoNotOptimize(total_cycles);
    state.SetItemsProcessed(state.iterations() * batch);
}

/// Each iteration is one Run of 100 ms, ended by F5 arriving through the event loop as
/// a user's key would.
void run_control(benchmark::State &state, const char *name) {
    tallow::MainWindow window;
    window.set_message_hook([](auto, auto &, auto &, auto) { return QMessageBox::Ok; });
    window.show();
    if (!window.load_listing(QString::fromStdString(listing_path(name)))) {
        state.SkipWithError("listing not loaded");
        return;
    }
    tallow::RunControl &control = window.run_control();
    uint64_t executed = 0;
    for (auto _ : state) {
        const uint64_t before = control.instructions;
        QTimer::singleShot(100, &window, [&window] { window.action(tallow::cmd_single_step)->trigger(); });
        window.action(tallow::cmd_run)->trigger();
        executed += control.instructions - before;
    }
    if (!window.console().visible()) state.SkipWithError("the I/O window was not shown");
    state.SetItemsProcessed(static_cast<int64_t>(executed));
}

BENCHMARK_CAPTURE(bare_model, sieve, "sieve");
BENCHMARK_CAPTURE(bare_model, ldir_copy, "ldir_copy");
BENCHMARK_CAPTURE(bare_model, crc16, "crc16");
BENCHMARK_CAPTURE(bare_model, mixed, "mixed");
BENCHMARK_CAPTURE(run_control, sieve, "sieve")->Iterations(10);
BENCHMARK_CAPTURE(run_control, ldir_copy, "ldir_copy")->Iterations(10);
BENCHMARK_CAPTURE(run_control, crc16, "crc16")->Iterations(10);
BENCHMARK_CAPTURE(run_control, mixed, "mixed")->Iterations(10);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
