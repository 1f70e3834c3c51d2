// The Z80 processor model: one instruction per step over the host's 64 KiB image.
#pragma once

#include <cstdint>

#include "build.h"
#include "pages.h"
#include "z80_state.h"

namespace z80 {

/// One Z80 processor of build B, calling the hooks of Host.
///
/// Host is a plain class; only the members the build calls need to exist:
/// - both builds: `uint8_t port_in(uint8_t port)`, `void port_out(uint8_t port, uint8_t value)`,
///   `void halt_wait()` (may throw to abandon the HALT);
/// - graphical: `uint8_t console_in()`, `void console_out(uint8_t value)`,
///   `void show_interrupt_state(bool enabled)`, and optionally `void show_console()`, called
///   by IN r,(C) before it reads the console (IND and INIR read it without);
/// - terminal: `void illegal_instruction(uint16_t pc, uint8_t opcode)`; PC becomes 0000 after it.
template <Build B, class Host>
class Cpu {
public:
    static constexpr Build build = B;
    static constexpr bool graphical = B == Build::graphical;

    /// memory: the host's 64 KiB image, read and written directly.
    Cpu(uint8_t *memory, Host &host) : memory(memory), host(host) {}

    Z80State state;
    uint8_t *memory;
    Host &host;

    /// Graphical build: every field becomes 0. Terminal build: registers, flags and the
    /// alternate set 0, SP FFFF; IFF, IM, I and R keep their values.
    void reset() {
        if constexpr (graphical) {
            state = Z80State{};
            last_write_start = last_write_count = 0;
        } else {
            const Z80State kept = state;
            state = Z80State{};
            state.sp = 0xFFFF;
            state.iff = kept.iff;
            state.im = kept.im;
            state.i = kept.i;
            state.r = kept.r;
        }
    }

    /// Executes exactly one instruction, a repeating block instruction with all its steps.
    void step() { state.pc = step_at(state.pc); }

    /// The same step for run loops that carry PC in a register: executes the instruction
    /// at `pc` and returns the next PC. `state.pc` is stored only where a hook may look
    /// at it, so the caller stores the returned PC itself before anyone else reads it.
    uint16_t step_at(uint16_t pc) {
        if constexpr (graphical) last_write_count = 0;
        return detail::Pages<Cpu>::main[memory[pc]](*this, static_cast<uint16_t>(pc + 1));
    }

    /// The same operations under the names the simulators' own code uses.
    void cpu_reset() { reset(); }
    void cpu_step() { step(); }

    /// Graphical build only: the bytes written by the instruction just executed (count 0 when
    /// it wrote nothing). A block instruction (LDIR, LDDR, INIR, INDR and the single forms)
    /// records its whole range, lowest address first; the range may run past FFFF into 0000,
    /// and 65,536 bytes are recorded as FFFF.
    uint16_t last_write_start = 0;
    uint16_t last_write_count = 0;

    /// Scratch of the DDCB/FDCB page: the address IX+d or IY+d of the current instruction.
    uint16_t index_address = 0;
};

} // namespace z80
