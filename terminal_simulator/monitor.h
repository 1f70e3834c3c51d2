// The command monitor and run loop of the terminal-mode simulator.
#pragma once

#include "argument_parser.h"
#include "console.h"
#include "terminal_host.h"
#include "z80.h"

#include <cstdint>
#include <string>

namespace kestrel {

class Monitor;

/// The processor's view of the monitor: ports, HALT and undefined opcodes.
struct CpuHost {
    Monitor *monitor;
    uint8_t port_in(uint8_t port);
    void port_out(uint8_t port, uint8_t value);
    void halt_wait();
    void illegal_instruction(uint16_t pc, uint8_t opcode);
};

using Cpu = z80::Cpu<z80::Build::terminal, CpuHost>;

/// The banner printed at start, after a reset and atop the help screen.
inline constexpr const char *banner =
    "Z80 SIMULATOR  version 2.1  Copyright (C) 2026 the Z80 suite developers";

/// One run of the simulator over a 64 KiB image owned by the caller.
class Monitor {
public:
    /// `start_file` may be null; it is copied, never changed.
    Monitor(TerminalHost &host, uint8_t *memory, const char *start_file);
    Monitor(const Monitor &) = delete;
    Monitor &operator=(const Monitor &) = delete;

    /// Prints the banner, loads the start file and alternates between the command
    /// monitor and the run loop until the user quits. A reset starts over.
    void run();

    z80::Z80State &state() { return cpu_.state; }
    uint8_t *memory() { return memory_; }

private:
    friend struct CpuHost;
    enum class Result { ok, error, go };
    struct Command {
        char letter;
        Result (Monitor::*handler)(ArgumentParser &);
    };
    static const Command commands[];

    void initialise();
    void monitor_entry();
    void run_loop();
    /// The run loop for one case of trace mode and breakpoints; returns to enter the monitor.
    template <bool Tracing, bool Breakpoints> void run_steps();
    /// The run loop's stops at PC (0000, 0008, a breakpoint), with their messages; false
    /// when the instruction at PC is to run.
    [[gnu::noinline]] bool stops_at(uint16_t pc, bool breakpoint);
    Result dispatch(const std::string &line);
    /// The L command's work for a name as typed; false when the load fails.
    bool load(const std::string &typed_name);

    Result display(ArgumentParser &args);
    Result fill(ArgumentParser &args);
    Result go(ArgumentParser &args);
    Result help(ArgumentParser &args);
    Result load_command(ArgumentParser &args);
    Result move(ArgumentParser &args);
    Result quit(ArgumentParser &args);
    Result set_memory(ArgumentParser &args);
    Result trace(ArgumentParser &args);
    Result examine(ArgumentParser &args);

    uint8_t port_in(uint8_t port);
    void port_out(uint8_t port, uint8_t value);
    void halt_wait();
    void illegal_instruction(uint16_t pc, uint8_t opcode);

    Console console_;
    uint8_t *memory_;
    CpuHost cpu_host_{this};
    Cpu cpu_;
    std::string start_file_;
    bool has_start_file_;
    uint16_t breakpoint1_ = 0, breakpoint2_ = 0;
    bool trace_mode_ = false;
    uint32_t step_count_ = 0;
    bool first_entry_ = true;
    uint32_t iteration_ = 0;
    uint32_t last_port_value_ = 0;
    std::string line_; // the command line being parsed
};

/// Everything the export does: allocate the image, run the monitor, free it.
int run_kestrel(TerminalHost &host, const char *start_file);

} // namespace kestrel
