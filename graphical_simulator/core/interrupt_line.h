// Where interrupt requests go: the processor's interrupt input, through the run control.
#pragma once

namespace tallow {

/// Level 0 asks for the non-maskable interrupt; 1 to 7 are the maskable levels.
inline constexpr int nmi_level = 0;

/// Something that raises interrupts (the timer, the toolbar's buttons, a device library)
/// holds one of these instead of the processor itself.
class InterruptLine {
public:
    virtual ~InterruptLine() = default;
    /// Raises level 1 to 7, or the NMI for `nmi_level`; other values are ignored.
    virtual void raise(int level) = 0;
};

} // namespace tallow
