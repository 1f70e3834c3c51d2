// The listing parse: banner, fixed columns, line and address tables.
#include "listing_loader.h"

#include "hex_digit.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <new>

namespace tallow {

namespace {

constexpr std::string_view banner = "Z80 MACRO ASSEMBLER";

/// Next line from `pos`: up to and including its line feed, at most 255 characters.
/// A last line without a line feed is not returned (unless it fills the 255).
bool read_line(const std::string &text, size_t &pos, std::string_view &line) {
    const size_t start = pos;
    const size_t limit = std::min(text.size(), start + Listing::max_line);
    size_t end = start;
    while (end < limit) {
        if (text[end++] == '\n') {
            pos = end;
            line = std::string_view(text).substr(start, end - start);
            return true;
        }
    }
    if (end - start == static_cast<size_t>(Listing::max_line)) {
        pos = end;
        line = std::string_view(text).substr(start, end - start);
        return true;
    }
    return false;
}

/// Value of the hexadecimal field at [from, from + width), or -1 unless every character
/// is there and is a hexadecimal digit.
int field(std::string_view line, size_t from, size_t width) {
    if (line.size() < from + width) return -1;
    int value = 0;
    for (size_t i = from; i < from + width; ++i) {
        const int digit = hex_digit(line[i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

const char *load_error_text(LoadError error) {
    switch (error) {
    case LoadError::none: return "";
    case LoadError::cannot_open: return "Cannot open file";
    case LoadError::cannot_allocate: return "Cannot allocate memory";
    case LoadError::error_reading: return "Error reading file";
    case LoadError::illegal_format: return "Illegal file format";
    case LoadError::too_long: return "List file too long";
    }
    return "";
}

LoadError Listing::read_file(const std::string &path, std::string &text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return LoadError::cannot_open;
    try {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::bad_alloc &) {
        return LoadError::cannot_allocate;
    }
    if (in.bad()) return LoadError::cannot_open;
    return LoadError::none;
}

LoadError Listing::parse(std::string text, bool full_view, uint8_t *memory, Listing &out) {
    out = Listing();
    out.text_ = std::move(text);
    out.lines_.reserve(max_entries);
    out.addresses_.reserve(max_entries);
    const std::string &t = out.text_;

    size_t pos = 0;
    std::string_view line;
    if (!read_line(t, pos, line)) return LoadError::error_reading;
    if (line.substr(0, banner.size()) != banner) return LoadError::illegal_format;

    uint16_t load = 0;
    // The symbol and macro tables close the listing. Their cells put names and values
    // where code lines have address, bytes and line number ("AAAA       0100" would store
    // 10 after the program, "BEEF00AB" in the second cell would look numbered), so from
    // their heading on lines are only shown in the full view.
    bool in_tables = false;
    for (;;) {
        const size_t start = pos;
        if (!read_line(t, pos, line)) break;
        // Characters past a NUL do not exist for the columns, as in a C string.
        std::string_view cut = line.substr(0, std::min(line.find('\0'), line.size()));
        const std::string_view content = cut.substr(0, cut.find_first_of("\r\n"));
        if (content == "SYMBOL TABLE" || content == "MACRO TABLE") in_tables = true;
        if (in_tables) {
            if (!full_view) continue;
            cut = {};
        }
        const int address = field(cut, 0, 4);
        int bytes[4];
        for (int i = 0; i < 4; ++i) bytes[i] = field(cut, 6 + 3 * i, 2);

        if (address >= 0) {
            if (bytes[0] >= 0) {
                load = static_cast<uint16_t>(address);
                out.begin_ = std::min(out.begin_, load);
            }
            for (int b : bytes) {
                if (b < 0) continue;
                if (memory) memory[load] = static_cast<uint8_t>(b);
                ++load;
            }
            // The end only rises; a load address that wrapped to 0 leaves it alone.
            out.end_ = std::max(out.end_, load);
        } else if (bytes[0] >= 0 && bytes[1] >= 0 && cut.substr(0, 4) == "    ") {
            // Only the assembler's blank address column marks an entry line: the header's
            // "Date: 13 Dec" would otherwise read as entry DE13 in December and February.
            out.entry_ = static_cast<uint16_t>(bytes[1] * 256 + bytes[0]);
        }

        const bool numbered = cut.size() > line_number_column &&
                              cut[line_number_column] >= '0' && cut[line_number_column] <= '9';
        if (!full_view && !numbered) continue;
        if (out.lines_.size() == static_cast<size_t>(max_entries)) return LoadError::too_long;
        if (address >= 0 && bytes[0] >= 0) {
            if (out.addresses_.size() == static_cast<size_t>(max_entries)) return LoadError::too_long;
            out.addresses_.push_back({static_cast<uint16_t>(address),
                                      static_cast<uint32_t>(out.lines_.size())});
        }
        out.lines_.push_back(static_cast<uint32_t>(start));
        out.widest_ = std::max(out.widest_, static_cast<int>(line.size()) - 29);
    }
    std::stable_sort(out.addresses_.begin(), out.addresses_.end(),
                     [](const AddressEntry &a, const AddressEntry &b) { return a.address < b.address; });
    return LoadError::none;
}

std::optional<int> Listing::line_of(uint16_t address) const {
    auto it = std::lower_bound(addresses_.begin(), addresses_.end(), address,
                               [](const AddressEntry &e, uint16_t a) { return e.address < a; });
    if (it == addresses_.end() || it->address != address) return std::nullopt;
    return static_cast<int>(it->line);
}

std::optional<uint16_t> Listing::address_of_line(int line) const {
    for (const AddressEntry &e : addresses_)
        if (static_cast<int>(e.line) == line) return e.address;
    return std::nullopt;
}

std::string_view Listing::raw_line(int index) const {
    if (index < 0 || index >= line_count()) return {};
    const size_t start = lines_[index];
    const size_t feed = text_.find('\n', start);
    const size_t end = std::min({text_.size(), start + max_line,
                                 feed == std::string::npos ? text_.size() : feed + 1});
    return std::string_view(text_).substr(start, end - start);
}

std::string Listing::display_line(int index, bool full_view) const {
    const std::string_view raw = raw_line(index);
    const size_t from = full_view ? 0 : source_column;
    std::string shown;
    int column = 0;
    for (size_t i = from; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '\t') {
            do {
                shown += ' ';
            } while (++column % 8 != 0);
            continue;
        }
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
        shown += c;
        ++column;
    }
    return shown;
}

} // namespace tallow
