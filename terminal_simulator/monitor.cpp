// The command monitor's entry, its run loop and the processor's ports.
#include "monitor.h"

#include "hex_loader.h"

#include <cctype>
#include <memory>
#include <new>

namespace kestrel {

Monitor::Monitor(TerminalHost &host, uint8_t *memory, const char *start_file)
    : console_(host), memory_(memory), cpu_(memory, cpu_host_),
      start_file_(start_file ? start_file : ""), has_start_file_(start_file != nullptr) {}

void Monitor::run() {
    for (;;) {
        try {
            initialise();
            for (;;) {
                monitor_entry();
                run_loop();
            }
        } catch (const ResetRequest &) {
            // CTL-BREAK: registers and banner anew, memory kept.
        } catch (const QuitRequest &) {
            return;
        }
    }
}

void Monitor::initialise() {
    cpu_.reset();
    breakpoint1_ = breakpoint2_ = 0;
    first_entry_ = true;
    console_.print("\f%s\r\n", banner);
}

void Monitor::monitor_entry() {
    console_.type_ahead().clear();
    breakpoint1_ = breakpoint2_ = 0;
    trace_mode_ = false;
    if (first_entry_) {
        // Cleared first: a start file that fails to load is tried once only.
        first_entry_ = false;
        if (has_start_file_)
            console_.print(load(start_file_) ? "\r\n" : "\r\n Error\r\n");
    }
    for (;;) {
        line_ = console_.read_line();
        const Result result = dispatch(line_);
        if (result == Result::go) {
            console_.print("\r\n");
            return;
        }
        if (result == Result::error)
            console_.print("\r\n Error");
        console_.print("\r\n");
    }
}

bool Monitor::load(const std::string &typed_name) {
    std::size_t start = typed_name.find_first_not_of(' ');
    std::string name = start == std::string::npos ? std::string() : typed_name.substr(start);
    const std::size_t slash = name.rfind('/');
    if (name.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos)
        name += ".hex";
    // Shown upper-cased, but opened as typed: file names are case-sensitive here.
    std::string shown = name;
    for (char &c : shown)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    console_.print("\r\n Loading      : %s", shown.c_str());
    const HexLoadResult loaded = load_hex(name, memory_);
    if (!loaded.ok)
        return false;
    cpu_.state.pc = loaded.entry;
    console_.print("\r\n Begin address: %04X", loaded.begin);
    console_.print("\r\n End address  : %04X", loaded.end);
    console_.print("\r\n Entry point  : %04X", loaded.entry);
    return true;
}

void Monitor::run_loop() {
    // One loop per combination, so that a plain G tests nothing but PC <= 0008.
    const bool breakpoints = breakpoint1_ != 0 || breakpoint2_ != 0;
    if (trace_mode_)
        breakpoints ? run_steps<true, true>() : run_steps<true, false>();
    else
        breakpoints ? run_steps<false, true>() : run_steps<false, false>();
}

template <bool Tracing, bool Breakpoints> void Monitor::run_steps() {
    z80::Z80State &s = cpu_.state;
    // Locals, not members: the instruction handlers are opaque calls, and members
    // would be reloaded after each of them.
    const uint16_t bp1 = breakpoint1_, bp2 = breakpoint2_;
    uint32_t counter = iteration_;
    // PC is carried in a register from one step to the next and stored only when the
    // loop stops (a reset or quit thrown from a poll or a hook does not need it): a
    // store and reload through the state per step costs a store-to-load round trip.
    uint16_t pc = s.pc;
    for (;;) {
        if ((counter & 15) == 0) {
            iteration_ = counter + 1;
            console_.poll(); // acts by throwing; never changes PC
        }
        // The iterations up to the next multiple of 16 run without looking at the
        // counter; `left` tells where the counter stands when one of them stops.
        unsigned left = 16 - (counter & 15);
        counter += left;
        do {
            // One comparison screens 0000..0008 (where 0001..0007 are ordinary addresses);
            // the rest of the checks stay out of the hot loop.
            if (pc <= 0x0008 || (Breakpoints && (pc == bp1 || pc == bp2))) [[unlikely]] {
                if (stops_at(pc, Breakpoints && (pc == bp1 || pc == bp2))) {
                    iteration_ = counter - left + 1;
                    return;
                }
            }
            pc = cpu_.step_at(pc);
            if constexpr (Tracing) {
                iteration_ = counter - left + 1;
                if (step_count_ != 0)
                    console_.print(" PC=%04X\r\n", pc);
                if (--step_count_ == 0) {
                    s.pc = pc;
                    return;
                }
            }
        } while (--left != 0);
    }
}

bool Monitor::stops_at(uint16_t pc, bool breakpoint) {
    // The order is fixed: a breakpoint at 0000 or 0008 never reports.
    z80::Z80State &s = cpu_.state;
    s.pc = pc;
    if (pc == 0x0000)
        return true;
    if (pc == 0x0008) {
        s.pc = static_cast<uint16_t>(memory_[s.sp] | memory_[uint16_t(s.sp + 1)] << 8);
        s.sp = static_cast<uint16_t>(s.sp + 2);
        console_.print("\r\nProgram terminated at %04X\r\n", s.pc);
        return true;
    }
    if (breakpoint) {
        console_.print("\r\nBreakpoint at %04X\r\n", pc);
        return true;
    }
    return false;
}

uint8_t Monitor::port_in(uint8_t port) {
    if (port == 1 && !trace_mode_) {
        // The console never waits: FF tells the program that nothing was typed.
        KestrelMessage key{};
        if (console_.type_ahead().count() == 0 && console_.host().console_key(key))
            console_.take(key);
        if (console_.type_ahead().count() > 0)
            return static_cast<uint8_t>(console_.type_ahead().pop() & 0x7F);
        return 0xFF;
    }
    uint32_t preset = last_port_value_;
    for (;;) {
        console_.print("Input port %02X = ", port);
        uint32_t value = preset;
        const ValueEnd end = console_.value_input(value);
        console_.print("\r\n");
        if (end == ValueEnd::next) {
            preset = value;
            continue;
        }
        last_port_value_ = value;
        return static_cast<uint8_t>(value);
    }
}

void Monitor::port_out(uint8_t port, uint8_t value) {
    if (port == 1) {
        console_.put(value);
        if (trace_mode_)
            console_.print("\r\n");
        return;
    }
    // OUT (n),A ends its line with CR LF, the forms that take the port from C with LF.
    const bool immediate = memory_[uint16_t(cpu_.state.pc - 2)] == 0xD3;
    console_.print(immediate ? "Output port %02X = %02X\r\n" : "Output port %02X = %02X\n",
                   port, value);
}

void Monitor::halt_wait() {
    // Only a reset or a quit leaves a HALT; wait for them without spinning.
    for (;;)
        console_.idle();
}

void Monitor::illegal_instruction(uint16_t pc, uint8_t opcode) {
    console_.print("Illegal instruction at PC = %04X, opcode %02X\r\n", pc, opcode);
}

uint8_t CpuHost::port_in(uint8_t port) { return monitor->port_in(port); }
void CpuHost::port_out(uint8_t port, uint8_t value) { monitor->port_out(port, value); }
void CpuHost::halt_wait() { monitor->halt_wait(); }
void CpuHost::illegal_instruction(uint16_t pc, uint8_t opcode) {
    monitor->illegal_instruction(pc, opcode);
}

int run_kestrel(TerminalHost &host, const char *start_file) {
    std::unique_ptr<uint8_t[]> memory(new (std::nothrow) uint8_t[0x10000]());
    if (!memory) {
        host.message_box("KESTREL: insufficient memory");
        return 0;
    }
    auto monitor = std::make_unique<Monitor>(host, memory.get(), start_file);
    monitor->run();
    return 0;
}

} // namespace kestrel
