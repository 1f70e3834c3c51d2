// The label table: 500 sorted slots with values and definition counts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace marlin {

/// One label. Names are at most ten characters (a local prefix included).
struct Symbol {
    std::array<char, 16> name{};
    uint8_t name_length = 0;
    int32_t value = 0;
    int32_t definitions = 0;

    std::string_view name_text() const { return {name.data(), name_length}; }
};

/// What define() reports.
enum class DefineResult { Defined, Ignored, TableFull };

/// Labels sorted by plain byte order. The table holds 500 slots; the definition that
/// fills the last one is the fatal "Too many labels." condition.
class SymbolTable {
public:
    static constexpr int capacity = 500;

    /// Pass 1: defines `name` (or counts another definition of it). Names that do
    /// not begin with a letter or "_" are ignored unless `from_expansion`.
    DefineResult define(std::string_view name, int32_t value, bool redefinable,
                        bool from_expansion);

    /// Exact lookup; nullptr when absent.
    Symbol *find(std::string_view name);
    const Symbol *find(std::string_view name) const;

    /// Lookup as expressions do it: names compared on their first `significant`
    /// characters (strncmp), the binary search returning whichever match it meets.
    const Symbol *find_significant(std::string_view name, int significant) const;

    int size() const { return count_; }
    const Symbol &operator[](int i) const { return entries_[i]; }
    void clear() { count_ = 0; }

private:
    int lower_bound(std::string_view name) const;

    std::array<Symbol, capacity> entries_{};
    int count_ = 0;
};

/// A letter (A-Z, a-z) or "_": what a label and a symbol must begin with.
constexpr bool is_symbol_start(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
constexpr bool is_symbol_char(char c) { return is_symbol_start(c) || (c >= '0' && c <= '9'); }

} // namespace marlin
