// Drives the processor from the user's commands: loading, single-step, auto-step, run,
// the stops and the status line's texts. No widgets: the window listens through RunObserver.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "io_screen.h"
#include "listing_loader.h"
#include "port_bus.h"
#include "z80.h"

namespace tallow {

class RunControl;

/// The hooks the processor model calls, forwarded to the run control's bus and console.
struct CpuHooks {
    RunControl *control;
    /// The whole bus address (A x 256 + n, or BC): the model prefers these to 8-bit ports.
    uint8_t port_in_wide(uint16_t address);
    void port_out_wide(uint16_t address, uint8_t value);
    uint8_t port_in(uint8_t port) { return port_in_wide(port); }
    void port_out(uint8_t port, uint8_t value) { port_out_wide(port, value); }
    uint8_t console_in();
    void console_out(uint8_t value);
    void show_console();
    void halt_wait();
    void show_interrupt_state(bool enabled);
};

using GraphicalCpu = z80::Cpu<z80::Build::graphical, CpuHooks>;

/// Run mode; every stop returns to single_step.
enum class RunMode { single_step = 1, auto_step = 2, running = 3 };

/// What part 0 of the status line says.
enum class CpuStatus {
    reset, ready, single_stepping, auto_stepping, running, halt, terminated, breakpoint, memory_watch
};

/// " CPU status: Reset" and the other texts of part 0.
const char *status_text(CpuStatus status);
/// " Cycles: %lu".
std::string cycles_text(uint32_t cycles);
/// " Interrupt: Enabled" / " Interrupt: Disabled".
const char *interrupt_text(bool enabled);

/// What the run control asks of the window. Every member has a harmless default, so tests
/// override only what they watch.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    /// Part 0 (and with it part 2) of the status line changed.
    virtual void status_changed() {}
    /// Only the cycle count changed (at the start of a run and every 4096 instructions).
    virtual void cycles_changed() {}
    virtual void interrupt_state_changed(bool /*enabled*/) {}
    /// The Execute commands, "&Stack", "&Properties ..." and "&List file" follow this.
    virtual void commands_enabled_changed(bool /*enabled*/) {}
    /// Starts (1000 ms) or stops the auto-step timer.
    virtual void auto_step_timer(bool /*running*/) {}
    /// "PC points to location outside program area\n\nContinue?"; true for Yes.
    virtual bool confirm_outside_program() { return true; }
    /// "CPU is halted\n\nReset to continue".
    virtual void halted_refused() {}
    /// Copy the register window's fields into the processor before an instruction runs.
    virtual void take_register_fields() {}
    /// Keyboard focus to the I/O window at the start of every execution command.
    virtual void focus_console() {}
    /// A run begins: grey the program, memory, stack and register views.
    virtual void run_started() {}
    /// An execution command ended: refresh the views and follow PC.
    virtual void execution_ended() {}
    /// Handle waiting user input; called on a time slice while a run goes on.
    virtual void pump() {}
};

/// Loaded program, processor, and the commands that run it. One per main window.
class RunControl {
public:
    /// Outcome of a load: the error, and whether the listing named no entry point.
    struct LoadOutcome {
        LoadError error = LoadError::none;
        bool no_entry = false;
        bool ok() const { return error == LoadError::none; }
    };

    explicit RunControl(IoConsole &console);
    RunControl(const RunControl &) = delete;
    RunControl &operator=(const RunControl &) = delete;

    void set_observer(RunObserver *observer) { observer_ = observer ? observer : &null_observer_; }
    /// Replaces the bus that IN and OUT reach; nullptr returns to port 1 alone.
    void set_port_bus(PortBus *bus) { bus_ = bus ? bus : &console_bus_; }
    PortBus &port_bus() { return *bus_; }
    IoConsole &console() { return console_; }

    // --- Loading ---------------------------------------------------------------------
    /// Open or command line: reads the file, parses it into fresh memory. A listing that
    /// fails to load leaves the previous one in place, memory, processor and view alike.
    LoadOutcome load_file(const std::string &path);
    /// Reset's reload from the text in memory; memory is cleared and written only when
    /// `refresh_memory`. Registers, breakpoint, halt and the I/O screen are cleared.
    LoadOutcome reload(bool refresh_memory);
    /// "&List file": parses the text again in the other view without touching memory or
    /// PC, and finds the breakpoint's line in the new view. On failure the view stays.
    LoadError set_full_view(bool full);
    bool full_view() const { return full_view_; }
    bool has_listing() const { return loaded_; }
    const Listing &listing() const { return listing_; }
    /// The file loaded, "" before the first load.
    const std::string &path() const { return path_; }
    /// The file name for the title: after the last separator or colon, at most 79 characters.
    std::string file_name() const;
    /// The Open dialog's start: the directory of the last loaded file.
    const std::string &last_directory() const { return last_directory_; }
    void set_last_directory(std::string directory) { last_directory_ = std::move(directory); }

    // --- Commands --------------------------------------------------------------------
    /// F5: one instruction; stops auto-step or a run instead when one goes on.
    void single_step();
    /// Shift+F5: one instruction now and one per timer tick.
    void auto_step();
    /// One tick of the auto-step timer.
    void auto_step_tick();
    /// Ctrl+F5: runs until a stop. Returns when the run ends.
    void run();
    /// Ctrl+Break after the question about modified memory was answered.
    LoadOutcome reset(bool refresh_memory) { return reload(refresh_memory); }
    /// Ends auto-step or a run after the current instruction.
    void stop();
    /// A device or button raised interrupt `level` (1..7, 0 for the NMI). A processor
    /// halted with interrupts enabled takes it at once and carries on in the mode the
    /// HALT stopped: a run runs on, so HALT in a run waits for the interrupt.
    void raise_interrupt(int level);

    bool commands_enabled() const { return commands_enabled_; }
    /// The register window changed PC: a loaded listing without entry point becomes runnable.
    void pc_set_by_hand();

    // --- Breakpoint and memory watch ---------------------------------------------------
    /// Double-click on a view line: clears the breakpoint on its own line, moves it to a
    /// line with code, ignores other lines.
    void toggle_breakpoint_line(int line);
    uint16_t breakpoint() const { return breakpoint_; }
    std::optional<int> breakpoint_line() const { return breakpoint_line_; }
    void set_watch(uint16_t address) { watch_ = address, watch_set_ = true; }
    void clear_watch() { watch_set_ = false; }
    bool watch_set() const { return watch_set_; }
    uint16_t watch_address() const { return watch_; }

    // --- State shown ---------------------------------------------------------------------
    RunMode mode() const { return mode_; }
    bool halted() const { return halted_; }
    CpuStatus status() const { return status_; }
    uint32_t cycles() const { return cycles_; }
    /// Line of the program counter in the view, if it has one.
    std::optional<int> current_line() const { return listing_.line_of(cpu.state.pc); }
    /// Set by the memory edit dialog; decides whether Reset asks "Refresh memory data ?".
    bool memory_modified = false;
    /// Instructions executed since start; the benchmark's measure.
    uint64_t instructions = 0;

    std::array<uint8_t, 0x10000> memory{};
    CpuHooks hooks{this};
    GraphicalCpu cpu{memory.data(), hooks};

private:
    friend struct CpuHooks;
    void execute();
    /// Single-step and auto-step: one instruction and the stops after it.
    void step_once();
    /// Run: instructions until a stop or a command ends the mode.
    void run_loop();
    /// The checks after an instruction: termination at 0000 and 0008 (true), the
    /// breakpoint and the memory watch (which stop, and the next loop test ends the run).
    bool check_stops();
    void set_status(CpuStatus status);
    void set_commands_enabled(bool enabled);
    LoadOutcome apply(Listing &parsed, const uint8_t *new_memory);
    void on_halt();

    IoConsole &console_;
    ConsoleOnlyBus console_bus_;
    PortBus *bus_;
    RunObserver null_observer_;
    RunObserver *observer_ = &null_observer_;

    Listing listing_;
    bool loaded_ = false;
    bool full_view_ = false;
    std::string path_, last_directory_;

    RunMode mode_ = RunMode::single_step;
    CpuStatus status_ = CpuStatus::reset;
    bool halted_ = false;
    RunMode mode_before_halt_ = RunMode::single_step;
    bool commands_enabled_ = false;
    uint32_t cycles_ = 0;
    uint16_t breakpoint_ = 0;
    std::optional<int> breakpoint_line_;
    uint16_t watch_ = 0;
    bool watch_set_ = false;
};

inline uint8_t CpuHooks::port_in_wide(uint16_t address) { return control->bus_->port_in(address); }
inline void CpuHooks::port_out_wide(uint16_t address, uint8_t value) {
    control->bus_->port_out(address, value);
}
inline uint8_t CpuHooks::console_in() { return control->console_.console_in(); }
inline void CpuHooks::console_out(uint8_t value) { control->console_.console_out(value); }
inline void CpuHooks::show_console() { control->console_.show_console(); }
inline void CpuHooks::halt_wait() { control->on_halt(); }
inline void CpuHooks::show_interrupt_state(bool enabled) {
    control->observer_->interrupt_state_changed(enabled);
}

} // namespace tallow
