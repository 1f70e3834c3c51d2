// Reads the monitor's numeric arguments: hex terms joined by + and -, PC, SP and 'c\.
#pragma once

#include <cstdint>
#include <string>

namespace kestrel {

/// What a term may be besides hexadecimal digits.
enum class ArgumentSize {
    byte, ///< also 'c\ : the character's code, bit 7 cleared
    word, ///< also PC and SP, in any case
};

/// The reason a parse stopped.
struct ParseStop {
    int ch;           ///< the character it stopped at (not consumed), or end_of_line
    bool got_value;   ///< false when the line ended before any term
    static constexpr int end_of_line = -1;
    bool at_end() const { return ch == end_of_line; }
    bool at_separator() const { return ch == ',' || ch == ' '; }
};

/// Parses arguments from one command line, left to right.
class ArgumentParser {
public:
    ArgumentParser(const std::string &line, std::size_t cursor, uint16_t pc, uint16_t sp)
        : line_(line), cursor_(cursor), pc_(pc), sp_(sp) {}

    /// Parses one value. At the end of the line `value` is left as it was.
    ParseStop parse(uint32_t &value, ArgumentSize size);
    /// Skips blanks; the character there, or end_of_line.
    int skip_blanks();
    /// The PC that later terms read as "PC": G and T set it to their address first.
    void set_pc(uint16_t pc) { pc_ = pc; }
    /// The rest of the line from the cursor.
    std::string rest() const { return line_.substr(cursor_ < line_.size() ? cursor_ : line_.size()); }

private:
    int at(std::size_t i) const {
        return i < line_.size() ? static_cast<unsigned char>(line_[i]) : ParseStop::end_of_line;
    }
    uint32_t term(ArgumentSize size);

    const std::string &line_;
    std::size_t cursor_;
    uint16_t pc_, sp_;
};

} // namespace kestrel
