// The macro table: up to 50 sorted definitions with their bodies and parameters.
#pragma once

#include "line_origin.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace marlin {

/// One macro definition.
struct Macro {
    std::string name;                 // up to ten characters
    std::string body;                 // the body lines, each followed by '\n'
    int32_t expansions = 0;           // expansions started in the current pass
    std::vector<std::string> parameters;
    std::vector<Place> places;        // where each body line stands in the sources
};

/// What define() reports.
enum class MacroDefineResult { Defined, TableFull };

/// Definitions sorted by name (byte order). Entries are owned through pointers so that
/// an expansion in progress keeps its macro when the table is reorganised.
class MacroTable {
public:
    static constexpr int capacity = 50;
    static constexpr int max_body_length = 2048;

    /// Inserts a definition; a name already present is entered a second time. The
    /// definition that brings the count to 50 reports TableFull.
    MacroDefineResult define(std::unique_ptr<Macro> macro);
    /// Exact, case-sensitive lookup.
    Macro *find(std::string_view name) const;
    /// Expansion counts back to 0 (start of pass 2).
    void reset_expansions();

    int size() const { return int(entries_.size()); }
    const Macro &operator[](int i) const { return *entries_[size_t(i)]; }

private:
    std::vector<std::unique_ptr<Macro>> entries_;
};

/// Whether a parameter name is an identifier: a letter or "_", then letters, digits, "_".
bool is_valid_parameter(std::string_view name);

} // namespace marlin
