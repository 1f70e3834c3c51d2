// Reads the monitor's numeric arguments: hex terms joined by + and -, PC, SP and 'c\.
#include "argument_parser.h"

namespace kestrel {

namespace {
int hex_value(int ch) {
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}
// This affects ASCII letters only.
int upper(int ch) { return ch >= 'a' && ch <= 'z' ? ch - 32 : ch; }
} // namespace

// at() gives -1 past the end, so the loop always stops at the end of the line.
int ArgumentParser::skip_blanks() {
    while (at(cursor_) == ' ')
        ++cursor_;
    return at(cursor_);
}

uint32_t ArgumentParser::term(ArgumentSize size) {
    if (size == ArgumentSize::byte && at(cursor_) == '\'' && at(cursor_ + 1) >= 0 &&
        at(cursor_ + 2) == '\\') {
        const int ch = at(cursor_ + 1);
        cursor_ += 3;
        return static_cast<uint32_t>(ch & 0x7F);
    }
    if (size == ArgumentSize::word) {
        const int a = upper(at(cursor_)), b = upper(at(cursor_ + 1));
        if ((a == 'P' && b == 'C') || (a == 'S' && b == 'P')) {
            cursor_ += 2;
            return a == 'P' ? pc_ : sp_;
        }
    }
    // With no digit, the term is 0 and nothing is consumed. "1F" gives 0x1F, and long inputs wrap
    // modulo 2^32.
    uint32_t value = 0;
    for (int d; (d = hex_value(at(cursor_))) >= 0; ++cursor_)
        value = value * 16 + static_cast<uint32_t>(d);
    return value;
}

ParseStop ArgumentParser::parse(uint32_t &value, ArgumentSize size) {
    // Leading commas and blanks are skipped. At the end of the line, `value` is not touched and
    // got_value is false.
    while (at(cursor_) == ' ' || at(cursor_) == ',')
        ++cursor_;
    if (at(cursor_) == ParseStop::end_of_line)
        return {ParseStop::end_of_line, false};
    value = term(size);
    for (;;) {
        const int op = at(cursor_);
        if (op != '+' && op != '-')
            return {op, true};
        ++cursor_;
        const uint32_t t = term(size);
        // Terms are combined left to right in unsigned arithmetic: "100-1" gives 0xFF, and "10-20"
        // wraps to 0xFFFFFFF0.
        value = op == '+' ? value + t : value - t;
    }
}

} // namespace kestrel
