// The two builds of the processor model and what sets them apart.
#pragma once

namespace z80 {

/// Which simulator the model is compiled into. terminal is Kestrel's build (no cycle
/// count, illegal opcodes reported to the host); graphical is Tallow's build (cycle
/// count, console port routing, recorded memory writes).
enum class Build { terminal, graphical };

} // namespace z80
