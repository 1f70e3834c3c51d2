// How fast terminal output crosses from a producing thread to the screen: the bounded,
// batching feed and the screen's interpretation, as a flooding program drives them.
#include "terminal_feed.h"
#include "terminal_screen.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

// One line of output as a program that prints without pause writes it.
constexpr char line[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz\r\n";
constexpr std::size_t line_length = sizeof line - 1;

void screen_interpretation(benchmark::State &state) {
    kestrel::TerminalScreen screen;
    for (auto _ : state) {
        for (std::size_t i = 0; i < line_length; ++i)
            screen.put(line[i]);
        benchmark::DoNotOptimize(screen.row());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(line_length));
}
BENCHMARK(screen_interpretation);

// A producer puts characters one by one (as the simulator's TM_PUTCHAR does) while the
// consumer takes batches and interprets them, as the window's drain does.
void feed_to_screen(benchmark::State &state) {
    const std::size_t limit = std::size_t(state.range(0));
    const std::int64_t lines = 20000;
    std::int64_t batches = 0;
    for (auto _ : state) {
        bittern::TerminalFeed feed(limit);
        kestrel::TerminalScreen screen;
        std::thread producer([&] {
            for (std::int64_t n = 0; n < lines; ++n)
                for (std::size_t i = 0; i < line_length; ++i)
                    feed.put(line[i]);
        });
        std::int64_t taken = 0;
        while (taken < lines * std::int64_t(line_length)) {
            std::vector<long> batch = feed.take();
            if (batch.empty()) {
                std::this_thread::yield();
                continue;
            }
            ++batches;
            for (long c : batch)
                screen.put(c);
            taken += std::int64_t(batch.size());
        }
        producer.join();
    }
    state.SetItemsProcessed(state.iterations() * lines * std::int64_t(line_length));
    state.counters["chars/batch"] =
        double(state.iterations() * lines * std::int64_t(line_length)) / double(batches ? batches : 1);
}
BENCHMARK(feed_to_screen)->Arg(1024)->Arg(16384)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
