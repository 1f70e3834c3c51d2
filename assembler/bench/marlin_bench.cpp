// Benchmark: a whole assembly (both passes, listing and HEX written) of a large source.
#include "assembler.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Measures whole assemblies of a generated source. write_source() builds the file in a temporary
// directory, and QuietHost drops every report, only counting diagnostics. Each benchmark iteration
// calls assemble() and writes the listing and HEX files to that directory. The rate counter
// divides the lines assembled by the elapsed real time, and the directory is removed at the end.
class QuietHost final : public marlin::AssemblyHost {
public:
    void progress(std::string_view) override {}
    void diagnostic(const marlin::DiagnosticReport &) override { ++diagnostics; }
    void message_box(std::string_view) override {}
    void error_stream(std::string_view) override {}
    long diagnostics = 0;
};

// About 100,000 lines of instructions and data with 400 labels.
std::string write_source(const std::filesystem::path &dir, int lines) {
    static const char *body[] = {
        "\tLD\tA,(IX+5)\t; load",
        "\tADD\tA,42H",
        "\tLD\tHL,DATA+2",
        "\tJR\tNZ,$-4",
        "\tDEFB\t0FFH",
        "\tDEFW\tDATA",
        "\tCALL\tNZ,DATA",
        "\tPUSH\tIY",
        "",
        "; a comment line",
    };
    std::filesystem::path path = dir / "bench.asm";
    std::ofstream out(path, std::ios::binary);
    out << "\tORG\t100H\n";
    int labels = 0;
    for (int i = 0; i < lines; ++i) {
        if (i % 250 == 0 && labels < 400) {
            out << "L" << labels++ << ":\tNOP\n";
            continue;
        }
        out << body[i % 10] << "\n";
    }
    // DATA is defined last, so its uses above are forward references.
    out << "DATA:\tDEFW\t1234H\n\tEND\t100H\n";
    return path.string();
}

void BM_AssembleLargeSource(benchmark::State &state) {
    const int lines = static_cast<int>(state.range(0));
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "marlin_bench";
    std::filesystem::create_directories(dir);
    std::string source = write_source(dir, lines);
    marlin::AssemblyOptions options;
    options.output_directory = dir.string();
    QuietHost host;
    for (auto _ : state) {
        marlin::AssemblyOutcome outcome = marlin::assemble(source, host, options);
        benchmark::DoNotOptimize(outcome.errors);
    }
    state.counters["lines_per_second"] =
        benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
    std::filesystem::remove_all(dir);
}

} // namespace

BENCHMARK(BM_AssembleLargeSource)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
