// The recording host and the runner of one-instruction case tables.
#include "cpu_harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string_view>

// Explicitly instantiates both processor builds over TestHost here; the header's matching extern
// template declarations stop every test file from instantiating them again.
template class z80::Cpu<z80::Build::terminal, z80::test::TestHost>;
template class z80::Cpu<z80::Build::graphical, z80::test::TestHost>;

namespace z80::test {

namespace {

// Formats into a 64-byte buffer, which snprintf truncates if exceeded; b defaults to 0, so formats
// with one conversion simply ignore it.
std::string format(const char *fmt, int a, int b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, fmt, a, b);
    return text;
}

} // namespace

// Records the port in hex, e.g. "in 05", and answers in_value whatever the port is.
uint8_t TestHost::port_in(uint8_t port) {
    calls.push_back(format("in %02X", port));
    return in_value;
}

void TestHost::port_out(uint8_t port, uint8_t value) {
    calls.push_back(format("out %02X %02X", port, value));
}

// Logs "cin" even when the queue is empty, so an expected log shows every read, including those
// answered with FF.
uint8_t TestHost::console_in() {
    calls.push_back("cin");
    if (console.empty()) return 0xFF;
    uint8_t value = console.front();
    console.pop_front();
    return value;
}

void TestHost::console_out(uint8_t value) { calls.push_back(format("cout %02X", value)); }

// The bool promotes to int for %d, giving "int 0" or "int 1".
void TestHost::show_interrupt_state(bool enabled) { calls.push_back(format("int %d", enabled)); }

void TestHost::show_console() { calls.push_back("show"); }

// The call is logged before any throw, so an unwound HALT still leaves "halt" in the log; once
// halts_to_throw reaches zero it returns normally.
void TestHost::halt_wait() {
    calls.push_back("halt");
    if (halts_to_throw > 0) {
        --halts_to_throw;
        throw HaltUnwind{};
    }
}

void TestHost::illegal_instruction(uint16_t pc, uint8_t opcode) {
    calls.push_back(format("illegal %04X %02X", pc, opcode));
}

// With no calls the result is the empty string, which run_one expects when a case's calls is null.
std::string TestHost::log() const {
    std::string text;
    for (const std::string &call : calls) text += (text.empty() ? "" : "; ") + call;
    return text;
}

namespace {

using Image = std::vector<uint8_t>;

/// What a token list says besides the processor state.
struct Extras {
    // Decimal, from cyc=N.
    std::optional<int> cycles;
    // From w=ADDR+N: ADDR is hex and N is decimal, so w=4000+2 gives {0x4000, 2}.
    std::optional<std::pair<int, int>> write;  // start, count
    std::optional<int> in_value;
    std::vector<uint8_t> console;
};

// Exactly one of byte and word is set in each entry; apply and compare use byte when it is
// non-null and word otherwise.
struct Field {
    const char *name;
    int Z80State::*byte;      // 8-bit and flag fields
    uint16_t Z80State::*word; // 16-bit fields
};

// Both apply's name lookup and compare's full check walk this table, so every register, flag and
// interrupt field listed here, pc included, is compared after each step; bc, de, hl and F are
// reached through their halves and flags.
const Field fields[] = {
    {"a", &Z80State::a, nullptr}, {"b", &Z80State::b, nullptr}, {"c", &Z80State::c, nullptr},
    {"d", &Z80State::d, nullptr}, {"e", &Z80State::e, nullptr}, {"h", &Z80State::h, nullptr},
    {"l", &Z80State::l, nullptr},
    {"S", &Z80State::flag_s, nullptr}, {"Z", &Z80State::flag_z, nullptr},
    {"H", &Z80State::flag_h, nullptr}, {"P", &Z80State::flag_pv, nullptr},
    {"N", &Z80State::flag_n, nullptr}, {"C", &Z80State::flag_c, nullptr},
    {"a'", &Z80State::alt_a, nullptr}, {"b'", &Z80State::alt_b, nullptr},
    {"c'", &Z80State::alt_c, nullptr}, {"d'", &Z80State::alt_d, nullptr},
    {"e'", &Z80State::alt_e, nullptr}, {"h'", &Z80State::alt_h, nullptr},
    {"l'", &Z80State::alt_l, nullptr},
    {"S'", &Z80State::alt_flag_s, nullptr}, {"Z'", &Z80State::alt_flag_z, nullptr},
    {"H'", &Z80State::alt_flag_h, nullptr}, {"P'", &Z80State::alt_flag_pv, nullptr},
    {"N'", &Z80State::alt_flag_n, nullptr}, {"C'", &Z80State::alt_flag_c, nullptr},
    {"pc", nullptr, &Z80State::pc}, {"sp", nullptr, &Z80State::sp},
    {"ix", nullptr, &Z80State::ix}, {"iy", nullptr, &Z80State::iy},
    {"iff", &Z80State::iff, nullptr}, {"im", &Z80State::im, nullptr},
    {"i", &Z80State::i, nullptr}, {"r", &Z80State::r, nullptr},
};

// std::stoul throws on text with no hex digits, which fails the calling test.
int hex(std::string_view text) { return static_cast<int>(std::stoul(std::string(text), nullptr, 16)); }

// Splits on commas and keeps the low byte of each item.
std::vector<uint8_t> hex_bytes(std::string_view text) {
    std::vector<uint8_t> bytes;
    std::istringstream in{std::string(text)};
    std::string item;
    while (std::getline(in, item, ',')) bytes.push_back(static_cast<uint8_t>(hex(item)));
    return bytes;
}

// Unpacks the packed value through a scratch state's set_f, then copies its six flags into the
// alternate set.
void set_alt_f(Z80State &s, int v) {
    Z80State t;
    t.set_f(v);
    s.alt_flag_s = t.flag_s, s.alt_flag_z = t.flag_z, s.alt_flag_h = t.flag_h;
    s.alt_flag_pv = t.flag_pv, s.alt_flag_n = t.flag_n, s.alt_flag_c = t.flag_c;
}

/// Applies the tokens to state, image and extras.
void apply(std::string_view tokens, Z80State &s, Image &memory, Extras &extras) {
    std::istringstream in{std::string(tokens)};
    std::string token;
    while (in >> token) {
        size_t eq = token.find('=');
        // A fatal gtest assertion returns from apply only, so the remaining tokens are skipped and
        // the test goes on marked failed.
        ASSERT_NE(eq, std::string::npos) << "token " << token;
        std::string name = token.substr(0, eq), value = token.substr(eq + 1);
        // The address is a uint16_t, so bytes wrap: @FFFF=34,12 writes FFFF and then 0000.
        if (name[0] == '@') {
            uint16_t address = static_cast<uint16_t>(hex(name.substr(1)));
            for (uint8_t b : hex_bytes(value)) memory[address++] = b;
        } else if (name == "bc") {
            s.set_bc(hex(value));
        } else if (name == "de") {
            s.set_de(hex(value));
        } else if (name == "hl") {
            s.set_hl(hex(value));
        } else if (name == "F") {
            s.set_f(hex(value));
        } else if (name == "F'") {
            set_alt_f(s, hex(value));
        } else if (name == "cyc") {
            extras.cycles = std::stoi(value);
        } else if (name == "w") {
            size_t plus = value.find('+');
            extras.write = {hex(value.substr(0, plus)), std::stoi(value.substr(plus + 1))};
        } else if (name == "in") {
            extras.in_value = hex(value);
        } else if (name == "con") {
            extras.console = hex_bytes(value);
        } else {
            const Field *field = nullptr;
            for (const Field &f : fields)
                if (name == f.name) field = &f;
            // An unknown name stops apply here, like a token without '='.
            ASSERT_NE(field, nullptr) << "unknown name " << name;
            // Byte fields take the full parsed value with no truncation to eight bits.
            if (field->byte) s.*field->byte = hex(value);
            else s.*field->word = static_cast<uint16_t>(hex(value));
        }
    }
}

// Only the table's fields are compared; the cycle count and write range are checked by run_one.
void compare(const Z80State &want, const Z80State &got) {
    for (const Field &f : fields) {
        if (f.byte) EXPECT_EQ(want.*f.byte, got.*f.byte) << f.name;
        else EXPECT_EQ(want.*f.word, got.*f.word) << f.name;
    }
}

// Reports at most four differing addresses, each with both values.
void compare(const Image &want, const Image &got) {
    int reported = 0;
    for (int address = 0; address < 0x10000 && reported < 4; ++address) {
        if (want[address] != got[address]) {
            ADD_FAILURE() << format("memory at %04X", address)
                          << format(": want %02X, got %02X", want[address], got[address]);
            ++reported;
        }
    }
}

template <Build B> void run_one(const Case &c, std::string_view code, std::string_view setup,
                                std::string_view expect) {
    Machine<B> m;
    Z80State &s = m.cpu.state;
    s.pc = 0x0100;
    Extras ignored;
    {
        // PC first, so that the code lands where setup says it starts.
        Image scratch(0x10000);
        Z80State probe;
        probe.pc = 0x0100;
        apply(setup, probe, scratch, ignored);
        s.pc = probe.pc;
    }
    // Only the count of code bytes matters; it fixes the default PC after the step.
    std::vector<uint8_t> bytes;
    std::istringstream in{std::string(code)};
    std::string item;
    uint16_t address = s.pc;
    while (in >> item) {
        // Address is a uint16_t, so code starting near FFFF wraps to 0000.
        m.memory[address++] = static_cast<uint8_t>(hex(item));
        bytes.push_back(0);
    }
    Extras given;
    apply(setup, s, m.memory, given);
    // Without in= the host keeps its default answer of 0.
    if (given.in_value) m.host.in_value = static_cast<uint8_t>(*given.in_value);
    m.host.console.assign(given.console.begin(), given.console.end());
    // A sentinel count: the terminal build must leave it untouched and the graphical build must
    // overwrite it.
    s.cycles = 0xBEEF;

    Z80State want = s;
    // For example code "ED 43 00 40" at 0100 expects PC 0104 unless expect names pc.
    want.pc = static_cast<uint16_t>(s.pc + bytes.size());
    Image want_memory = m.memory;
    // Kept unchanged to find every byte the step altered.
    const Image before = m.memory;
    Extras expected;
    apply(expect, want, want_memory, expected);

    m.cpu.step();

    compare(want, m.cpu.state);
    compare(want_memory, m.memory);
    // A null calls means no hook may have been called.
    EXPECT_EQ(c.calls ? c.calls : "", m.host.log());
    if constexpr (B == Build::graphical) {
        ASSERT_TRUE(expected.cycles.has_value()) << "the case gives no cycle count";
        EXPECT_EQ(*expected.cycles, m.cpu.state.cycles) << "cycles";
        EXPECT_EQ(0, m.cpu.state.illegal_seen);
        if (expected.write) {
            EXPECT_EQ(expected.write->first, m.cpu.last_write_start) << "write start";
            EXPECT_EQ(expected.write->second, m.cpu.last_write_count) << "write count";
        }
        // Every byte that changed lies in the recorded range.
        for (int a = 0; a < 0x10000; ++a) {
            if (before[a] == m.memory[a]) continue;
            // The offset is taken modulo 0x10000, so a range wrapping past FFFF works: with start
            // FFFF and count 2, a change at 0000 gives offset 1. Bytes rewritten with their old
            // value are not seen.
            int offset = (a - m.cpu.last_write_start) & 0xFFFF;
            EXPECT_LT(offset, m.cpu.last_write_count) << format("write at %04X not recorded", a);
        }
    } else {
        EXPECT_EQ(0xBEEF, m.cpu.state.cycles) << "the terminal build keeps no count";
    }
}

void run_case(const Case &c, std::string_view code, std::string_view setup,
              std::string_view expect) {
    // Each build gets its own fresh Machine, and the trace labels which build a failure came from.
    if (c.only != Only::graphical) {
        SCOPED_TRACE("terminal build");
        run_one<Build::terminal>(c, code, setup, expect);
    }
    if (c.only != Only::terminal) {
        SCOPED_TRACE("graphical build");
        run_one<Build::graphical>(c, code, setup, expect);
    }
}

// For code, only a leading DD becomes FD; later bytes stay as written. For tokens, each "ix="
// becomes "iy=", so "ix=5000 a=01" turns into "iy=5000 a=01".
std::string mirror(std::string_view text, bool code) {
    std::string s(text);
    if (code) {
        if (s.rfind("DD", 0) == 0) s.replace(0, 2, "FD");
        return s;
    }
    for (size_t at = 0; (at = s.find("ix=", at)) != std::string::npos; at += 3) s[at + 1] = 'y';
    return s;
}

} // namespace

void run_cases(std::initializer_list<Case> cases) {
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("code ") + c.code + " | setup " + c.setup);
        run_case(c, c.code, c.setup, c.expect);
    }
}

// The inner scope ends the first trace, so failures of the mirrored run carry only the mirrored
// code and setup; only, calls and the expected log are shared by both runs.
void run_index_cases(std::initializer_list<Case> cases) {
    for (const Case &c : cases) {
        {
            SCOPED_TRACE(std::string("code ") + c.code + " | setup " + c.setup);
            run_case(c, c.code, c.setup, c.expect);
        }
        std::string code = mirror(c.code, true), setup = mirror(c.setup, false),
                    expect = mirror(c.expect, false);
        SCOPED_TRACE("code " + code + " | setup " + setup);
        run_case(c, code, setup, expect);
    }
}

} // namespace z80::test
