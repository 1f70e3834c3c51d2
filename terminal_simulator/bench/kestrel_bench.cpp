// The monitor's run loop (G) against the bare processor model on the same program.
#include "message_queue.h"
#include "monitor.h"
#include "stream_host.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A counting loop of about 10.5 million instructions that ends with RST 08h.
const uint8_t program[] = {
    0x16, 0x20,       // 0100 LD D,20h
    0x06, 0x00,       // 0102 LD B,0
    0x3E, 0x55,       // 0104 LD A,55h
    0x87,             // 0106 ADD A,A
    0x23,             // 0107 INC HL
    0x0D,             // 0108 DEC C
    0x20, 0xF9,       // 0109 JR NZ,0104h
    0x10, 0xF7,       // 010B DJNZ 0104h
    0x15,             // 010D DEC D
    0x20, 0xF2,       // 010E JR NZ,0102h
    0xCF,             // 0110 RST 08h
};

std::vector<uint8_t> image() {
    std::vector<uint8_t> memory(0x10000, 0);
    std::memcpy(memory.data() + 0x100, program, sizeof program);
    return memory;
}

int64_t bare_run(std::vector<uint8_t> &memory) {
    // The monitor's own instantiation of the model, so that both runs execute the very
    // same handlers; the program calls no hook, so the host needs no monitor.
    kestrel::CpuHost host{nullptr};
    kestrel::Cpu cpu(memory.data(), host);
    cpu.reset();
    cpu.state.pc = 0x100;
    int64_t count = 0;
    while (cpu.state.pc != 0x0008) {
        cpu.step();
        ++count;
    }
    return count;
}

void BM_BareModel(benchmark::State &state) {
    auto memory = image();
    int64_t instructions = 0;
    for (auto _ : state)
        instructions += bare_run(memory);
    state.counters["instructions/s"] =
        benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareModel)->Unit(benchmark::kMillisecond);

void BM_MonitorGo(benchmark::State &state) {
    auto memory = image();
    const int64_t per_run = bare_run(memory);
    int64_t instructions = 0;
    for (auto _ : state) {
        const char *keys = "G100\r";
        kestrel::StreamHost host([&keys] { return *keys ? static_cast<unsigned char>(*keys++) : -1; },
                                 [](int) {});
        kestrel::Monitor monitor(host, memory.data(), nullptr);
        monitor.run();
        instructions += per_run;
    }
    state.counters["instructions/s"] =
        benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MonitorGo)->Unit(benchmark::kMillisecond);

// The same through the C window structure and the thread-safe queue, as the IDE runs it.
void BM_MonitorGoThroughWindow(benchmark::State &state) {
    auto memory = image();
    const int64_t per_run = bare_run(memory);
    int64_t instructions = 0;
    for (auto _ : state) {
        int prompts = 0;
        platform::TerminalLink *self = nullptr;
        // Keys typed before the first prompt would be dropped at the monitor's entry.
        platform::TerminalLink link([&](unsigned, long ch, long) {
            if (ch != '$')
                return;
            if (++prompts == 1)
                for (char c : std::string("G100\r"))
                    self->input().post_char(c);
            else
                self->input().post_quit(); // the second prompt: the run is over
        });
        self = &link;
        kestrel::WindowHost host(link.window());
        kestrel::Monitor monitor(host, memory.data(), nullptr);
        monitor.run();
        instructions += per_run;
    }
    state.counters["instructions/s"] =
        benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MonitorGoThroughWindow)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
