// Sorted storage and lookup of macro definitions.
#include "macro_table.h"

#include "symbol_table.h"

#include <algorithm>

namespace marlin {
namespace {
// Names are compared on at most ten characters.
std::string_view key(std::string_view name) { return name.substr(0, 10); }
} // namespace

// Inserts at the first entry whose ten-character key is not less than the new one's. The table
// stays ordered by those keys, and a new definition lands ahead of any entry with the same key.
MacroDefineResult MacroTable::define(std::unique_ptr<Macro> macro) {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), key(macro->name),
                               [](const std::unique_ptr<Macro> &m, std::string_view k) {
                                   return key(m->name) < k;
                               });
    entries_.insert(at, std::move(macro));
    // The count is checked after the insert. A definition that takes the table from 49 to 50
    // entries is stored and still reports TableFull.
    return size() >= capacity ? MacroDefineResult::TableFull : MacroDefineResult::Defined;
}

// Binary search over full names. The first entry not less than `name` is returned only when it
// equals `name` exactly; otherwise the result is null.
Macro *MacroTable::find(std::string_view name) const {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), name,
                               [](const std::unique_ptr<Macro> &m, std::string_view k) {
                                   return m->name < k;
                               });
    return at != entries_.end() && (*at)->name == name ? at->get() : nullptr;
}

void MacroTable::reset_expansions() {
    for (auto &m : entries_) m->expansions = 0;
}

// An empty name fails at once. The first character must pass is_symbol_start, and every character,
// including the first, must pass is_symbol_char.
bool is_valid_parameter(std::string_view name) {
    if (name.empty() || !is_symbol_start(name[0])) return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return is_symbol_char(c); });
}

} // namespace marlin
