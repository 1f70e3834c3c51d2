// Sorted insertion, exact lookup and the expression lookup of the label table.
#include "symbol_table.h"

#include <algorithm>
#include <cstring>

namespace marlin {
namespace {

// strncmp on two counted strings: stops at the first difference, at the end of both,
// or after `limit` characters.
int compare_prefix(std::string_view a, std::string_view b, size_t limit) {
    // Bytes compare as unsigned characters. With limit 6, "COUNTER1" and "COUNTER2" compare equal.
    // With limit 6, "ABC" against "ABCD" stops after three characters and orders the shorter name
    // first.
    size_t n = std::min({a.size(), b.size(), limit});
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (n == limit) return 0;
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace

// Returns the index of the first entry not less than `name`, or count_ when every entry is less.
// define uses the result both to find an existing name and as the insertion point.
int SymbolTable::lower_bound(std::string_view name) const {
    int lo = 0, hi = count_;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (entries_[mid].name_text() < name) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

Symbol *SymbolTable::find(std::string_view name) {
    int i = lower_bound(name);
    return i < count_ && entries_[i].name_text() == name ? &entries_[i] : nullptr;
}

const Symbol *SymbolTable::find(std::string_view name) const {
    return const_cast<SymbolTable *>(this)->find(name);
}

// The binary search stops at the first entry that matches on the first `significant` characters.
// When several entries share that prefix, whichever the search reaches first is returned.
const Symbol *SymbolTable::find_significant(std::string_view name, int significant) const {
    int lo = 0, hi = count_ - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = compare_prefix(name, entries_[mid].name_text(), size_t(significant));
        if (c == 0) return &entries_[mid];
        if (c < 0) hi = mid - 1;
        else lo = mid + 1;
    }
    return nullptr;
}

// For a name already present, the value is replaced only when redefinable. The definition count
// always rises, and the result is Defined.
DefineResult SymbolTable::define(std::string_view name, int32_t value, bool redefinable,
                                 bool from_expansion) {
    int i = lower_bound(name);
    if (i < count_ && entries_[i].name_text() == name) {
        if (redefinable) entries_[i].value = value;
        ++entries_[i].definitions;
        return DefineResult::Defined;
    }
    // A new name must be non-empty. Its first character must be a symbol start unless the line
    // comes from an expansion, which admits names such as ones beginning with a digit.
    if (name.empty() || (!is_symbol_start(name[0]) && !from_expansion))
        return DefineResult::Ignored;
    if (count_ >= capacity) return DefineResult::TableFull;
    // Moves entries [i, count_) up one place to free slot i. The capacity check above runs first,
    // so the move never writes past capacity.
    std::move_backward(entries_.begin() + i, entries_.begin() + count_,
                       entries_.begin() + count_ + 1);
    Symbol &s = entries_[i];
    s = Symbol{};
    // A name is stored truncated to one less than the size of the name array.
    size_t len = std::min(name.size(), s.name.size() - 1);
    std::memcpy(s.name.data(), name.data(), len);
    s.name_length = static_cast<uint8_t>(len);
    s.value = value;
    s.definitions = 1;
    ++count_;
    // As with macros, the insert that brings the count to capacity is kept and still reports
    // TableFull.
    return count_ >= capacity ? DefineResult::TableFull : DefineResult::Defined;
}

} // namespace marlin
