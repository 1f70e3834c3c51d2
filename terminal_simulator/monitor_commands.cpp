// The monitor's one-letter commands: D F G H L M Q S T X.
#include "monitor.h"

#include <algorithm>
#include <cctype>

namespace kestrel {

namespace {

// help prints these lines exactly as written, after the banner.
const char *const help_lines[] = {
    "\n",
    "===============================================================================\r\n",
    "                   Command                              Syntax\r\n",
    "===============================================================================\r\n",
    "\n",
    " D -  Display memory contents from [beg] to [end]       D[beg],[end]\r\n",
    " F -  Fill memory from [beg] to [end] with [data]       F[beg],[end],[data]\r\n",
    " G -  Go from [addr] (with breakpoints [brkp#])         G[addr],[brkp1] [brkp2]\r\n",
    " H -  Help (display this screen)                        H\r\n",
    " L -  Load file [filename] (default .HEX)               L [filename]\r\n",
    " M -  Move memory contents [beg] ... [end] to [dest]    M[beg],[end],[dest]\r\n",
    " Q -  Quit                                              Q\r\n",
    " S -  Set memory location [addr]                        S[addr]\r\n",
    " T -  Trace at [addr], [steps] instructions             T[addr],[steps]\r\n",
    " X -  Examine all registers                             X\r\n",
    "      XA, XB, ... XX, XY  (A, B, C, ... IX, IY)         XA  XB  ... XX  XY\r\n\r\n",
    "      Next register or address                          <SPACE>\r\n",
    "      Reset simulator                                   <CTL-BREAK>\r\n",
};

/// The registers of X in the order SPACE walks them.
struct RegisterRow {
    char letter;
    const char *prompt;
};
// A row's position is the index used by get_register and set_register, so the two switches must
// follow this order. Byte registers are shown with two hex digits and word registers with four. P,
// S, X and Y select PC, SP, IX and IY.
constexpr RegisterRow register_rows[] = {
    {'A', "\r\n A = %02X - "},   {'B', "\r\n B = %02X - "},   {'C', "\r\n C = %02X - "},
    {'D', "\r\n D = %02X - "},   {'E', "\r\n E = %02X - "},   {'F', "\r\n F = %02X - "},
    {'H', "\r\n H = %02X - "},   {'L', "\r\n L = %02X - "},   {'P', "\r\n PC = %04X - "},
    {'S', "\r\n SP = %04X - "},  {'X', "\r\n IX = %04X - "},  {'Y', "\r\n IY = %04X - "},
};
constexpr int register_count = sizeof register_rows / sizeof register_rows[0];

// Indices 0..11 follow register_rows, and any index past 10 reads IY.
uint32_t get_register(const z80::Z80State &s, int index) {
    switch (index) {
    case 0: return static_cast<uint32_t>(s.a);
    case 1: return static_cast<uint32_t>(s.b);
    case 2: return static_cast<uint32_t>(s.c);
    case 3: return static_cast<uint32_t>(s.d);
    case 4: return static_cast<uint32_t>(s.e);
    case 5: return s.f();
    case 6: return static_cast<uint32_t>(s.h);
    case 7: return static_cast<uint32_t>(s.l);
    case 8: return s.pc;
    case 9: return s.sp;
    case 10: return s.ix;
    default: return s.iy;
    }
}

// Byte registers keep only the low 8 bits, so 1234 typed for A stores 34. Word registers keep the
// low 16 bits.
void set_register(z80::Z80State &s, int index, uint32_t value) {
    const int byte = static_cast<int>(value & 0xFF);
    const auto word = static_cast<uint16_t>(value);
    switch (index) {
    case 0: s.a = byte; break;
    case 1: s.b = byte; break;
    case 2: s.c = byte; break;
    case 3: s.d = byte; break;
    case 4: s.e = byte; break;
    case 5: s.set_f(byte); break;
    case 6: s.h = byte; break;
    case 7: s.l = byte; break;
    case 8: s.pc = word; break;
    case 9: s.sp = word; break;
    case 10: s.ix = word; break;
    default: s.iy = word; break;
    }
}

} // namespace

// The lookup is linear and the first match wins. '?' is a second letter for help.
const Monitor::Command Monitor::commands[] = {
    {'D', &Monitor::display},      {'F', &Monitor::fill},   {'G', &Monitor::go},
    {'H', &Monitor::help},         {'?', &Monitor::help},   {'L', &Monitor::load_command},
    {'M', &Monitor::move},         {'Q', &Monitor::quit},   {'S', &Monitor::set_memory},
    {'T', &Monitor::trace},        {'X', &Monitor::examine},
};

// An empty line does nothing and is not an error. The letter is upper-cased, so "d100" works like
// "D100". Parsing starts after the letter, and the parser is given the current PC and SP. A letter
// with no entry in commands is an error.
Monitor::Result Monitor::dispatch(const std::string &line) {
    if (line.empty())
        return Result::ok;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    ArgumentParser args(line_, 1, cpu_.state.pc, cpu_.state.sp);
    for (const Command &command : commands)
        if (command.letter == letter)
            return (this->*command.handler)(args);
    return Result::error;
}

// beg is required. When no end is given it defaults to beg+0F, capped at FFFF: D 1234 gives end
// 1243, and D FFF8 gives end FFFF.
Monitor::Result Monitor::display(ArgumentParser &args) {
    uint32_t beg = 0, end = 0;
    ParseStop stop = args.parse(beg, ArgumentSize::word);
    if (!stop.got_value)
        return Result::error;
    beg &= 0xFFFF;
    // The default end stops at FFFF rather than wrapping past the image.
    end = std::min<uint32_t>(beg + 0x0F, 0xFFFF);
    if (stop.at_separator()) {
        stop = args.parse(end, ArgumentSize::word);
        end &= 0xFFFF;
    }
    // An end below beg is an error; the range never wraps.
    if (!stop.at_end() || end < beg)
        return Result::error;

    console_.print("\r\n         0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F");
    // Rows start at beg rounded down to 16, and addresses outside beg..end print as blanks. D 1234
    // draws row 1230 from 1234 on and row 1240 up to 1243. row is 32-bit, so after FFF0 it becomes
    // 10000 and the loop ends instead of wrapping.
    for (uint32_t row = beg & 0xFFF0; row <= end; row += 16) {
        console_.print("\r\n%04lX    ", static_cast<unsigned long>(row));
        for (uint32_t a = row; a < row + 16; ++a) {
            if (a >= beg && a <= end)
                console_.print("%02X ", memory_[a]);
            else
                console_.print("   ");
        }
        console_.print("   ");
        for (uint32_t a = row; a < row + 16; ++a) {
            if (a < beg || a > end) {
                console_.put(' ');
                continue;
            }
            // The top bit is dropped before the printable test, so C1 shows as 'A'.
            const int ch = memory_[a] & 0x7F;
            console_.put(ch >= 0x20 && ch <= 0x7E ? ch : '.');
        }
    }
    return Result::ok;
}

// beg and end must each be followed by a separator, and data is read as a byte. The range is
// inclusive: F100,1FF,0 writes 256 bytes.
Monitor::Result Monitor::fill(ArgumentParser &args) {
    uint32_t beg = 0, end = 0, data = 0;
    if (!args.parse(beg, ArgumentSize::word).at_separator() ||
        !args.parse(end, ArgumentSize::word).at_separator())
        return Result::error;
    const ParseStop stop = args.parse(data, ArgumentSize::byte);
    beg &= 0xFFFF;
    end &= 0xFFFF;
    if (!stop.got_value || !stop.at_end() || end < beg)
        return Result::error;
    std::fill(memory_ + beg, memory_ + end + 1, static_cast<uint8_t>(data));
    return Result::ok;
}

// The address defaults to the current PC; a leading comma keeps PC and goes straight to the
// breakpoints. A breakpoint of 0 counts as none, because run_loop enables breakpoint checks only
// for nonzero values. G100,200 starts at 0100 and stops at 0200.
Monitor::Result Monitor::go(ArgumentParser &args) {
    uint32_t address = cpu_.state.pc, bp1 = 0, bp2 = 0;
    if (args.skip_blanks() != ',') {
        const ParseStop stop = args.parse(address, ArgumentSize::word);
        if (!stop.at_end() && stop.ch != ',')
            return Result::error;
    }
    // The breakpoints see the new PC, though PC itself changes only when the line is good.
    args.set_pc(static_cast<uint16_t>(address));
    if (args.skip_blanks() != ParseStop::end_of_line) {
        ParseStop stop = args.parse(bp1, ArgumentSize::word);
        if (!stop.at_end() && stop.ch != ',')
            return Result::error;
        if (!stop.at_end()) {
            stop = args.parse(bp2, ArgumentSize::word);
            if (!stop.at_end())
                return Result::error;
        }
    }
    // Nothing changes until the whole line has parsed, so an error leaves PC as it was.
    cpu_.state.pc = static_cast<uint16_t>(address);
    breakpoint1_ = static_cast<uint16_t>(bp1);
    breakpoint2_ = static_cast<uint16_t>(bp2);
    return Result::go;
}

Monitor::Result Monitor::help(ArgumentParser &) {
    console_.print("\f%s\r\n", banner);
    for (const char *line : help_lines)
        console_.print("%s", line);
    return Result::ok;
}

// The whole rest of the line is the name; load strips leading spaces and adds ".hex" when the name
// has no extension.
Monitor::Result Monitor::load_command(ArgumentParser &args) {
    return load(args.rest()) ? Result::ok : Result::error;
}

Monitor::Result Monitor::move(ArgumentParser &args) {
    uint32_t beg = 0, end = 0, dest = 0;
    if (!args.parse(beg, ArgumentSize::word).at_separator() ||
        !args.parse(end, ArgumentSize::word).at_separator())
        return Result::error;
    const ParseStop stop = args.parse(dest, ArgumentSize::word);
    beg &= 0xFFFF;
    end &= 0xFFFF;
    if (!stop.got_value || !stop.at_end() || end < beg)
        return Result::error;
    // Ascending byte by byte: an overlapping move upwards repeats the first bytes.
    // The destination wraps at FFFF to stay inside the image.
    for (uint32_t i = 0; i <= end - beg; ++i)
        memory_[(dest + i) & 0xFFFF] = memory_[beg + i];
    return Result::ok;
}

// Monitor::run catches the QuitRequest and returns, so no Result is ever produced.
Monitor::Result Monitor::quit(ArgumentParser &) { throw QuitRequest{}; }

// An address is required. Each step shows the address and its byte, and value_input starts from
// that byte. The result is stored before checking whether input is done, so every step writes
// back. a is 16-bit, so the walk wraps from FFFF to 0000.
Monitor::Result Monitor::set_memory(ArgumentParser &args) {
    uint32_t address = 0;
    const ParseStop stop = args.parse(address, ArgumentSize::word);
    if (!stop.got_value || !stop.at_end())
        return Result::error;
    for (uint16_t a = static_cast<uint16_t>(address);; ++a) {
        console_.print("\r\n %04lX - %02X ", static_cast<unsigned long>(a), memory_[a]);
        uint32_t value = memory_[a];
        const ValueEnd end = console_.value_input(value);
        memory_[a] = static_cast<uint8_t>(value);
        if (end == ValueEnd::done)
            return Result::ok;
    }
}

// The address defaults to PC, as in go. The step count defaults to 1 and is read only after a
// comma. run_steps counts step_count_ down, printing PC after each instruction.
Monitor::Result Monitor::trace(ArgumentParser &args) {
    uint32_t address = cpu_.state.pc, steps = 1;
    if (args.skip_blanks() != ',') {
        const ParseStop stop = args.parse(address, ArgumentSize::word);
        if (!stop.at_end() && stop.ch != ',')
            return Result::error;
    }
    args.set_pc(static_cast<uint16_t>(address));
    if (args.skip_blanks() == ',') {
        const ParseStop stop = args.parse(steps, ArgumentSize::word);
        if (!stop.at_end())
            return Result::error;
    }
    cpu_.state.pc = static_cast<uint16_t>(address);
    step_count_ = steps;
    trace_mode_ = true;
    return Result::go;
}

Monitor::Result Monitor::examine(ArgumentParser &args) {
    z80::Z80State &s = cpu_.state;
    // With nothing after X, r is end_of_line and all registers print on one line. Otherwise the
    // first character, upper-cased, picks the register, and anything after it is ignored.
    const int r = args.rest().empty() ? ParseStop::end_of_line
                                      : std::toupper(static_cast<unsigned char>(args.rest()[0]));
    if (r == ParseStop::end_of_line) {
        console_.print("\r\n A=%02X B=%02X C=%02X D=%02X E=%02X F=%02X H=%02X L=%02X "
                       "PC=%04X SP=%04X IX=%04X IY=%04X",
                       s.a, s.b, s.c, s.d, s.e, s.f(), s.h, s.l, s.pc, s.sp, s.ix, s.iy);
        return Result::ok;
    }
    int index = 0;
    while (index < register_count && register_rows[index].letter != r)
        ++index;
    if (index == register_count)
        return Result::error;
    // The walk starts at the chosen register and wraps from IY back to A. Each value starts as the
    // register's current contents and is written back whether the input ends or moves on to the
    // next register.
    for (;; index = (index + 1) % register_count) {
        uint32_t value = get_register(s, index);
        console_.print(register_rows[index].prompt, value);
        if (console_.value_input(value) == ValueEnd::done) {
            set_register(s, index, value);
            return Result::ok;
        }
        set_register(s, index, value);
    }
}

} // namespace kestrel
