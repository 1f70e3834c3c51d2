// The Z80 processor model: one instruction per step over the host's 64 KiB image.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "build.h"
#include "pages.h"
#include "z80_state.h"

namespace z80 {

namespace detail {

/// Nothing: what the terminal build has in place of the interrupt input.
struct NoInterruptInput {};

/// The graphical build's interrupt request lines and the main-page table in use: the plain
/// main page while nothing is raised, the checked page (each handler followed by the
/// interrupt check) while a request waits. Switching tables instead of testing a flag
/// keeps the run loop exactly as long as without the input.
template <class C> struct InterruptInput {
    /// Bit 0: a non-maskable request; bits 1 to 7: maskable requests of levels 1 to 7.
    /// Atomic so that a device's own thread may raise a request.
    std::atomic<uint8_t> requests{0};
    std::atomic<const Handler<C> *> dispatch{Pages<C>::main.data()};
    /// Set while an NMI is being served: RETN then restores `iff` from `iff_before_nmi`.
    bool nmi_active = false;
    int iff_before_nmi = 0;
};

/// Graphical build: main-page entry Op followed by the interrupt check.
template <class C, int Op> uint16_t checked_entry(C &c, uint16_t pc) {
    constexpr Handler<C> handler = main_entry<C, Op>();
    const uint16_t next = handler(c, pc);
    return c.serve_request(static_cast<uint16_t>(pc - 1), next);
}

template <class C> struct CheckedPage {
    static const std::array<Handler<C>, 256> main;
};

template <class C, size_t... I>
constexpr std::array<Handler<C>, 256> make_checked(std::index_sequence<I...>) {
    return {&checked_entry<C, I>...};
}

template <class C>
constinit const std::array<Handler<C>, 256> CheckedPage<C>::main = make_checked<C>(Bytes{});

} // namespace detail

/// Levels of the interrupt input: 1 (lowest priority) to 7 (highest).
inline constexpr int lowest_interrupt_level = 1;
inline constexpr int highest_interrupt_level = 7;

/// The byte a level puts on the data bus. Under IM 0 it is an RST: levels 1 to 5 restart at
/// 0010H to 0030H, levels 6 and 7 both at 0038H (RST 00H and RST 08H end a program in the
/// simulator, which leaves six restarts for seven levels). Under IM 2 it is the low byte of
/// the vector address, 2 x level, so level n's routine address is the word at I x 256 + 2n.
constexpr uint8_t im0_restart(int level) {
    return static_cast<uint8_t>(0xC7 + 8 * (level >= 6 ? 7 : level + 1));
}
constexpr uint8_t im2_vector(int level) { return static_cast<uint8_t>(2 * level); }

/// One Z80 processor of build B, calling the hooks of Host.
///
/// Host is a plain class; only the members the build calls need to exist:
/// - both builds: `uint8_t port_in(uint8_t port)`, `void port_out(uint8_t port, uint8_t value)`,
///   `void halt_wait()` (may throw to abandon the HALT);
/// - graphical: `uint8_t console_in()`, `void console_out(uint8_t value)`,
///   `void show_interrupt_state(bool enabled)`, and optionally `void show_console()`, called
///   by IN r,(C) before it reads the console (IND and INIR read it without);
/// - terminal: `void illegal_instruction(uint16_t pc, uint8_t opcode)`; PC becomes 0000 after it.
/// - graphical, optional: `uint8_t port_in_wide(uint16_t address)` and
///   `void port_out_wide(uint16_t address, uint8_t value)`. When present they replace
///   port_in/port_out and receive the whole address the Z80 puts on the bus: A x 256 + n for
///   IN A,(n) and OUT (n),A, BC for the (C) forms.
template <Build B, class Host>
class Cpu : public std::conditional_t<B == Build::graphical,
                                      detail::InterruptInput<Cpu<B, Host>>,
                                      detail::NoInterruptInput> {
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
            this->requests.store(0);
            this->dispatch.store(detail::Pages<Cpu>::main.data());
            this->nmi_active = false;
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
        if constexpr (graphical) {
            last_write_count = 0;
            // The table pointer is loaded where the plain build forms the table's address:
            // while nothing is raised the interrupt input costs no instruction.
            return this->dispatch.load(std::memory_order_relaxed)[memory[pc]](
                *this, static_cast<uint16_t>(pc + 1));
        } else {
            return detail::Pages<Cpu>::main[memory[pc]](*this, static_cast<uint16_t>(pc + 1));
        }
    }

    /// Graphical build: raises a maskable request of level 1 to 7 (any other level is
    /// ignored). It stays pending, one per level, until it is accepted or the processor
    /// is reset; while `iff` is 0 it simply waits. May be called from any thread.
    void raise_interrupt(int level)
        requires graphical
    {
        if (level < lowest_interrupt_level || level > highest_interrupt_level) return;
        this->requests.fetch_or(static_cast<uint8_t>(1u << level));
        this->dispatch.store(detail::CheckedPage<Cpu>::main.data());
    }

    /// Graphical build: raises the non-maskable request. May be called from any thread.
    void raise_nmi()
        requires graphical
    {
        this->requests.fetch_or(1u);
        this->dispatch.store(detail::CheckedPage<Cpu>::main.data());
    }

    /// Graphical build: `iff` became 1 (EI, RETN, or a host that set it by hand): requests
    /// that waited masked are checked again from the next instruction on.
    void interrupts_enabled()
        requires graphical
    {
        if (this->requests.load()) this->dispatch.store(detail::CheckedPage<Cpu>::main.data());
    }

    /// Graphical build: the levels waiting, bit n for level n (bit 0 for an NMI).
    uint8_t pending_requests() const
        requires graphical
    {
        return this->requests.load(std::memory_order_relaxed);
    }

    /// Graphical build: whether a request would be accepted now (an NMI, or a maskable
    /// level while `iff` is 1). A HALT ends when this holds.
    bool interrupt_ready() const
        requires graphical
    {
        const uint8_t pending = this->requests.load(std::memory_order_relaxed);
        return (pending & 1) || ((pending & 0xFE) && state.iff);
    }

    /// Graphical build: accepts a ready request now, between instructions, with `state.pc`
    /// as the return address (for a host whose processor sits in a HALT). Returns whether
    /// one was accepted.
    bool accept_interrupt()
        requires graphical
    {
        if (!interrupt_ready()) return false;
        state.pc = accept(state.pc);
        settle();
        return true;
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

    /// Run by the checked page after the instruction at `start`: accepts a ready request
    /// unless that instruction was EI, whose effect on maskable requests waits one
    /// instruction as on the chip. Not for hosts.
    uint16_t serve_request(uint16_t start, uint16_t next)
        requires graphical
    {
        const uint8_t pending = this->requests.load(std::memory_order_relaxed);
        if (!(pending & 1) && (!state.iff || memory[start] == 0xFB)) {
            // Nothing left, or only masked requests: the plain page until EI or RETN
            // enables interrupts again, so a program running with DI keeps full speed.
            if (!pending || !state.iff) settle(!pending ? 0xFF : 1);
            return next;
        }
        // The instruction's own memory write stays the recorded one; the push is recorded
        // only when the instruction wrote nothing.
        const uint16_t write_start = last_write_start, write_count = last_write_count;
        const uint16_t target = accept(next);
        if (write_count) last_write_start = write_start, last_write_count = write_count;
        settle();
        return target;
    }

private:
    /// Back to the plain main page unless a request in `watched` (bits of `requests`)
    /// waits. Sequentially consistent with the raising side (request, then table), so a
    /// request raised meanwhile by another thread always leaves the checked page in place.
    void settle(uint8_t watched = 0xFF)
        requires graphical
    {
        if (this->requests.load() & watched) return;
        this->dispatch.store(detail::Pages<Cpu>::main.data());
        if (this->requests.load() & watched)
            this->dispatch.store(detail::CheckedPage<Cpu>::main.data());
    }

    /// Takes the most urgent ready request (NMI, then the highest level): pushes
    /// `return_pc`, clears `iff` and returns the address of the service routine. The
    /// acceptance's machine cycles are added to the instruction's count.
    uint16_t accept(uint16_t return_pc)
        requires graphical
    {
        const uint8_t pending = this->requests.load(std::memory_order_relaxed);
        uint16_t target;
        int cycles = 3;
        if (pending & 1) {
            this->requests.fetch_and(static_cast<uint8_t>(~1u));
            this->nmi_active = true;
            this->iff_before_nmi = state.iff;
            target = 0x0066;
        } else {
            int level = highest_interrupt_level;
            while (!(pending >> level & 1)) --level;
            this->requests.fetch_and(static_cast<uint8_t>(~(1u << level)));
            if (state.im == 2) {
                target = detail::read16(*this, static_cast<uint16_t>(state.i << 8 | im2_vector(level)));
                cycles = 5;
            } else if (state.im == 1) {
                target = 0x0038;
            } else {
                target = static_cast<uint16_t>(im0_restart(level) & 0x38);
            }
        }
        detail::push16(*this, return_pc);
        state.iff = 0;
        state.cycles = static_cast<uint16_t>(state.cycles + cycles);
        host.show_interrupt_state(false);
        return target;
    }
};

} // namespace z80
