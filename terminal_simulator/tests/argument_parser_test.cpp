// The monitor's number syntax: hex terms, + and -, PC, SP, 'c\ and where parsing stops.
#include "argument_parser.h"

#include <gtest/gtest.h>

using kestrel::ArgumentParser;
using kestrel::ArgumentSize;
using kestrel::ParseStop;

// stop holds either a ParseStop constant such as end_of_line or the character parsing stopped on;
// got tells whether any value was read.
struct ParseCase {
    const char *line;
    ArgumentSize size;
    uint32_t value;
    int stop;
    bool got;
};

TEST(ArgumentParser, Table) {
    // Values are 32-bit: nine digits keep their low 32 bits, giving 23456789h, and 5-6 wraps to
    // FFFFFFFFh.
    const ParseCase cases[] = {
        {"100", ArgumentSize::word, 0x100, ParseStop::end_of_line, true},
        {"  ,, 1f ,2", ArgumentSize::word, 0x1F, ' ', true},
        {"PC-10", ArgumentSize::word, 0x1234 - 0x10, ParseStop::end_of_line, true},
        {"sp+2", ArgumentSize::word, 0xFFF0 + 2, ParseStop::end_of_line, true},
        {"pc", ArgumentSize::byte, 0, 'p', true},           // PC is for words only
        {"'A\\", ArgumentSize::byte, 0x41, ParseStop::end_of_line, true},
        {"'\xC1\\,", ArgumentSize::byte, 0x41, ',', true},  // bit 7 cleared
        {"'A\\", ArgumentSize::word, 0, '\'', true},
        {"123456789", ArgumentSize::word, 0x23456789, ParseStop::end_of_line, true},
        {"5-6", ArgumentSize::word, 0xFFFFFFFF, ParseStop::end_of_line, true},
        {"10+x", ArgumentSize::word, 0x10, 'x', true},
        {"zz", ArgumentSize::word, 0, 'z', true},
        {"   ", ArgumentSize::word, 77, ParseStop::end_of_line, false}, // value left alone
    };
    for (const ParseCase &c : cases) {
        std::string line = c.line;
        // The last two arguments are the PC and SP that the PC and SP terms read, as the PC-10 and
        // sp+2 rows show.
        ArgumentParser p(line, 0, 0x1234, 0xFFF0);
        // The value is preset to 77 so the blank-line row can show that parse leaves it alone when
        // it finds no value.
        uint32_t value = 77;
        const ParseStop stop = p.parse(value, c.size);
        EXPECT_EQ(value, c.value) << c.line;
        EXPECT_EQ(stop.ch, c.stop) << c.line;
        EXPECT_EQ(stop.got_value, c.got) << c.line;
    }
}
