// The execute routine, the loads and the commands of the Execute menu.
#include "run_control.h"

#include <ctime>
#include <memory>

namespace tallow {

namespace {

/// A clock that costs a memory read: the kernel's coarse tick (a few milliseconds).
inline int64_t coarse_milliseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

/// How long a run goes between two looks at the user's input.
constexpr int64_t pump_interval_ms = 4;

} // namespace

const char *status_text(CpuStatus status) {
    switch (status) {
    case CpuStatus::reset: return " CPU status: Reset";
    case CpuStatus::ready: return " CPU status: Ready";
    case CpuStatus::single_stepping: return " CPU status: Single-stepping";
    case CpuStatus::auto_stepping: return " CPU status: Auto-stepping";
    case CpuStatus::running: return " CPU status: Running";
    case CpuStatus::halt: return " CPU status: Halt";
    case CpuStatus::terminated: return " CPU status: Program terminated";
    case CpuStatus::breakpoint: return " CPU status: Program Breakpoint";
    case CpuStatus::memory_watch: return " CPU status: Memory Watch";
    }
    return "";
}

std::string cycles_text(uint32_t cycles) { return " Cycles: " + std::to_string(cycles); }

const char *interrupt_text(bool enabled) {
    return enabled ? " Interrupt: Enabled" : " Interrupt: Disabled";
}

RunControl::RunControl(IoConsole &console)
    : console_(console), console_bus_(console), bus_(&console_bus_) {}

std::string RunControl::file_name() const {
    const size_t cut = path_.find_last_of("/:");
    std::string name = cut == std::string::npos ? path_ : path_.substr(cut + 1);
    if (name.size() > 79) name.resize(79);
    return name;
}

RunControl::LoadOutcome RunControl::load_file(const std::string &path) {
    std::string text;
    if (LoadError e = Listing::read_file(path, text); e != LoadError::none) return {e};
    auto fresh = std::make_unique<std::array<uint8_t, 0x10000>>();
    Listing parsed;
    if (LoadError e = Listing::parse(std::move(text), full_view_, fresh->data(), parsed);
        e != LoadError::none)
        return {e};
    path_ = path;
    const size_t cut = path.find_last_of('/');
    last_directory_ = cut == std::string::npos ? std::string() : path.substr(0, cut);
    return apply(parsed, fresh->data());
}

RunControl::LoadOutcome RunControl::reload(bool refresh_memory) {
    if (!loaded_) return {LoadError::error_reading};
    std::unique_ptr<std::array<uint8_t, 0x10000>> fresh;
    if (refresh_memory) fresh = std::make_unique<std::array<uint8_t, 0x10000>>();
    Listing parsed;
    if (LoadError e = Listing::parse(listing_.text(), full_view_, fresh ? fresh->data() : nullptr, parsed);
        e != LoadError::none)
        return {e};
    return apply(parsed, fresh ? fresh->data() : nullptr);
}

RunControl::LoadOutcome RunControl::apply(Listing &parsed, const uint8_t *new_memory) {
    if (new_memory) {
        std::copy(new_memory, new_memory + memory.size(), memory.begin());
        memory_modified = false;
    }
    listing_ = std::move(parsed);
    loaded_ = true;
    console_.clear_screen();
    cpu.reset();
    breakpoint_ = 0;
    breakpoint_line_.reset();
    if (mode_ == RunMode::auto_step) observer_->auto_step_timer(false);
    mode_ = RunMode::single_step;
    halted_ = false;
    cpu.state.pc = listing_.entry_point();
    const bool entry = listing_.entry_point() != 0;
    set_commands_enabled(entry);
    return {LoadError::none, !entry};
}

LoadError RunControl::set_full_view(bool full) {
    if (full == full_view_) return LoadError::none;
    if (!loaded_) {
        full_view_ = full;
        return LoadError::none;
    }
    Listing parsed;
    if (LoadError e = Listing::parse(listing_.text(), full, nullptr, parsed); e != LoadError::none)
        return e;
    listing_ = std::move(parsed);
    full_view_ = full;
    // The breakpoint stays where it was; its line is found again in the new view.
    breakpoint_line_ = breakpoint_ ? listing_.line_of(breakpoint_) : std::nullopt;
    if (!breakpoint_line_) breakpoint_ = 0;
    return LoadError::none;
}

void RunControl::set_commands_enabled(bool enabled) {
    cycles_ = 0;
    commands_enabled_ = enabled;
    set_status(CpuStatus::ready);
    cpu.state.iff = 0;
    observer_->interrupt_state_changed(false);
    observer_->commands_enabled_changed(enabled);
}

void RunControl::pc_set_by_hand() {
    if (loaded_ && !commands_enabled_) set_commands_enabled(true);
}

void RunControl::set_status(CpuStatus status) {
    status_ = status;
    observer_->status_changed();
}

void RunControl::stop() {
    if (mode_ == RunMode::auto_step) observer_->auto_step_timer(false);
    mode_ = RunMode::single_step;
}

void RunControl::on_halt() {
    mode_before_halt_ = mode_;
    stop();
    halted_ = true;
    set_status(CpuStatus::halt);
}

void RunControl::raise_interrupt(int level) {
    if (level == 0) cpu.raise_nmi();
    else cpu.raise_interrupt(level);
    if (!halted_ || !cpu.interrupt_ready()) return;
    // The HALT ends: its own cycle and the acceptance's count now.
    cpu.accept_interrupt();
    halted_ = false;
    cycles_ += cpu.state.cycles;
    switch (mode_before_halt_) {
    case RunMode::running: run(); break;
    case RunMode::auto_step: auto_step(); break;
    case RunMode::single_step:
        set_status(CpuStatus::single_stepping);
        observer_->execution_ended();
        break;
    }
}

void RunControl::toggle_breakpoint_line(int line) {
    if (breakpoint_line_ && *breakpoint_line_ == line) {
        breakpoint_ = 0;
        breakpoint_line_.reset();
        return;
    }
    if (auto address = listing_.address_of_line(line)) {
        breakpoint_ = *address;
        breakpoint_line_ = line;
    }
}

void RunControl::single_step() {
    if (!commands_enabled_) return;
    set_status(CpuStatus::single_stepping);
    switch (mode_) {
    case RunMode::single_step: execute(); break;
    case RunMode::auto_step: stop(); break;
    case RunMode::running: mode_ = RunMode::single_step; break;
    }
}

void RunControl::auto_step() {
    if (!commands_enabled_) return;
    set_status(CpuStatus::auto_stepping);
    observer_->auto_step_timer(true);
    // A run in progress ends at its loop test and the timer carries on from there.
    if (mode_ == RunMode::running) {
        mode_ = RunMode::auto_step;
        return;
    }
    mode_ = RunMode::auto_step;
    execute();
}

void RunControl::auto_step_tick() {
    if (mode_ == RunMode::auto_step) execute();
}

void RunControl::run() {
    if (!commands_enabled_ || mode_ == RunMode::running) return;
    set_status(CpuStatus::running);
    if (mode_ == RunMode::auto_step) observer_->auto_step_timer(false);
    mode_ = RunMode::running;
    execute();
}

void RunControl::execute() {
    if (halted_) {
        set_status(CpuStatus::halt);
        stop();
        observer_->halted_refused();
        return;
    }
    observer_->take_register_fields();
    z80::Z80State &s = cpu.state;
    if (s.pc != 0 && s.pc != 8 && !listing_.line_of(s.pc)) {
        const RunMode asked = mode_;
        stop();
        if (!observer_->confirm_outside_program()) return;
        // Yes goes on as the command asked, a run as a run.
        mode_ = asked;
        if (asked == RunMode::auto_step) observer_->auto_step_timer(true);
    }
    s.illegal_seen = 0;
    observer_->focus_console();
    if (mode_ == RunMode::running) {
        observer_->run_started();
        console_.keyboard.clear();
    }

    if (mode_ == RunMode::running) run_loop();
    else step_once();
    observer_->execution_ended();
}

bool RunControl::check_stops() {
    z80::Z80State &s = cpu.state;
    if (s.pc == 0 || s.pc == 8) {
        if (s.pc == 8) {
            // RST 8 or CALL 8: back to the caller, which Single-step or Run continues.
            s.pc = static_cast<uint16_t>(memory[s.sp] | memory[uint16_t(s.sp + 1)] << 8);
            s.sp = static_cast<uint16_t>(s.sp + 2);
        }
        stop();
        set_status(CpuStatus::terminated);
        return true;
    }
    if (breakpoint_ != 0 && s.pc == breakpoint_) {
        stop();
        set_status(CpuStatus::breakpoint);
    }
    if (watch_set_ && static_cast<uint16_t>(watch_ - cpu.last_write_start) < cpu.last_write_count) {
        stop();
        set_status(CpuStatus::memory_watch);
    }
    return false;
}

void RunControl::step_once() {
    z80::Z80State &s = cpu.state;
    if (s.pc != 0 && s.pc != 8) {
        cpu.step();
        ++instructions;
        // HALT's own cycle is never added: the halted processor does not finish it.
        if (halted_) return;
        cycles_ += s.cycles;
    }
    check_stops();
    observer_->cycles_changed();
}

void RunControl::run_loop() {
    // PC, the cycle total, the instruction count and the stop addresses live in registers
    // here and are written back wherever someone may look: at a stop, a pump and the end.
    // Hooks see PC (the model stores it before calling them) but not the cycle total.
    z80::Z80State &s = cpu.state;
    int64_t last_pump = coarse_milliseconds();
    uint16_t pc = s.pc;
    uint32_t cycles = cycles_;
    uint16_t breakpoint = breakpoint_;
    bool watching = watch_set_;
    uint16_t watch = watch_;
    uint64_t executed = 0;
    observer_->cycles_changed();
    for (uint32_t n = 1;; ++n) {
        if ((pc & 0xFFF7) != 0) {  // neither 0000 nor 0008
            pc = cpu.step_at(pc);
            ++executed;
            cycles += s.cycles;
            // A hook changed the mode: a HALT, whose own cycle does not count, or a stop;
            // the run ends after this instruction's checks.
            if (mode_ != RunMode::running) [[unlikely]] {
                if (halted_) {
                    cycles -= s.cycles;
                    break;
                }
                s.pc = pc;
                cycles_ = cycles;
                check_stops();
                pc = s.pc;
                break;
            }
        }
        if ((pc & 0xFFF7) == 0 || pc == breakpoint ||
            (watching && static_cast<uint16_t>(watch - cpu.last_write_start) < cpu.last_write_count))
            [[unlikely]] {
            s.pc = pc;
            cycles_ = cycles;
            const bool ended = check_stops();
            pc = s.pc;
            if (ended || mode_ != RunMode::running) break;
        }
        // Every 256th instruction reads the clock, and the input is looked at once the pump
        // interval has passed: at hundreds of millions of instructions a second the clock
        // is still read every microsecond.
        if (n % 256 == 0) [[unlikely]] {
            if (n % 4096 == 0) {
                cycles_ = cycles;
                observer_->cycles_changed();
            }
            const int64_t now = coarse_milliseconds();
            if (now - last_pump >= pump_interval_ms) {
                last_pump = now;
                s.pc = pc;
                cycles_ = cycles;
                instructions += executed;
                executed = 0;
                observer_->pump();
                // The user may have changed PC, the breakpoint or the watch meanwhile.
                pc = s.pc;
                cycles = cycles_;
                breakpoint = breakpoint_;
                watching = watch_set_;
                watch = watch_;
                if (mode_ != RunMode::running) break;
            }
        }
    }
    if (!halted_) s.pc = pc;
    cycles_ = cycles;
    instructions += executed;
}

} // namespace tallow
