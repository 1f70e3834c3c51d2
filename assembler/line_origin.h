// Where a line of the assembly came from: a file line, and the macro bodies it passed through.
#pragma once

#include <array>
#include <cstddef>

namespace marlin {

struct Macro;

/// A line of an input file: the file's index in the assembly's list of names, and its
/// own line number from 1. File -1 means no place is known.
struct Place {
    int file = -1;
    int line = 0;
};

/// One active expansion: the macro and where the body line being expanded was defined.
struct ExpansionStep {
    const Macro *macro = nullptr;
    Place definition;
};

/// The origin of one line. For a line of a macro expansion `place` is the call that
/// started the outermost expansion, and `steps` lists the expansions, outermost first.
struct LineOrigin {
    static constexpr int max_steps = 9;

    Place place;
    int depth = 0;
    std::array<ExpansionStep, max_steps> steps{};

    /// Where the line's text stands in a file: the innermost definition line, or the place.
    Place text_place() const { return depth > 0 ? steps[std::size_t(depth - 1)].definition : place; }
};

} // namespace marlin
