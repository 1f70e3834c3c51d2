// Scripted monitor sessions: every command, its output format and its errors.
#include "session.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

const std::string heading = "\r\n         0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F";
const std::string error = "\r\n Error\r\n$ ";

/// One D row: cells outside [from, to] blank in both columns.
std::string row(unsigned address, const std::vector<uint8_t> &memory, unsigned from, unsigned to) {
    char text[16];
    std::snprintf(text, sizeof text, "\r\n%04X    ", address);
    std::string out = text, chars;
    for (unsigned a = address; a < address + 16; ++a) {
        if (a < from || a > to) {
            out += "   ";
            chars += ' ';
            continue;
        }
        std::snprintf(text, sizeof text, "%02X ", memory[a]);
        out += text;
        const int ch = memory[a] & 0x7F;
        chars += ch >= 0x20 && ch <= 0x7E ? static_cast<char>(ch) : '.';
    }
    return out + "   " + chars;
}

} // namespace

using MonitorCommands = Session;

TEST_F(MonitorCommands, DisplayRowsAndCells) {
    poke(0x100, {'H', 'i', 0xC1, 0x00, 0x7F});
    EXPECT_EQ(run("D100\n"), "$ D100" + heading + row(0x100, memory, 0x100, 0x10F) + "\r\n$ ");
    EXPECT_EQ(run("d105,10A\n"), "$ d105,10A" + heading + row(0x100, memory, 0x105, 0x10A) + "\r\n$ ");
    EXPECT_EQ(run("D10F 110\n"),
              "$ D10F 110" + heading + row(0x100, memory, 0x10F, 0x110) +
                  row(0x110, memory, 0x10F, 0x110) + "\r\n$ ");
    // "H" "i", C1 shown as A (bit 7 cleared), 00 and 7F as dots.
    EXPECT_NE(run("D100,104\n").find("   HiA.."), std::string::npos);
}

TEST_F(MonitorCommands, DisplayStaysInsideTheImage) {
    // The default end stops at FFFF; huge numbers keep their low 16 bits.
    EXPECT_EQ(run("DFFF8\n"), "$ DFFF8" + heading + row(0xFFF0, memory, 0xFFF8, 0xFFFF) + "\r\n$ ");
    EXPECT_EQ(run("D123FFF0,7FFFF\n"),
              "$ D123FFF0,7FFFF" + heading + row(0xFFF0, memory, 0xFFF0, 0xFFFF) + "\r\n$ ");
}

TEST_F(MonitorCommands, ErrorsLeaveMemoryAlone) {
    const char *bad[] = {
        "D",           "D200,100",     "D100 junk",  "F100,1FF",     "F100,1FF,",
        "F100 1FF 5 6", "F200,100,0",  "M100,10F,",  "M110,100,200", "S",
        "S100,5",      "G100,200 300", "G100 200",   "G100,200,300,", "T100 5",
        " D100",       "Z",            "XQ",         "X A",
        "F100,1FF,'A", "Fzz,1,2",
    };
    for (const char *line : bad) {
        memory.assign(0x10000, 0);
        EXPECT_EQ(run(std::string(line) + "\n"), "$ " + std::string(line) + error) << line;
        EXPECT_EQ(std::count(memory.begin(), memory.end(), 0), 0x10000) << line;
    }
}

TEST_F(MonitorCommands, FillAndMove) {
    run("F100,1FF,'A\\\n");
    EXPECT_EQ(memory[0x100], 0x41);
    EXPECT_EQ(memory[0x1FF], 0x41);
    EXPECT_EQ(memory[0x200], 0x00);
    run("F100,1FF 0\n");
    EXPECT_EQ(memory[0x1FF], 0x00);
    run("F FFF0,FFFF,1FE\n"); // data keeps its low byte
    EXPECT_EQ(memory[0xFFFF], 0xFE);
    EXPECT_EQ(memory[0x0000], 0x00);

    poke(0x100, {1, 2, 3});
    run("M100,10F,101\n"); // an upward overlapping move repeats the first byte
    for (int a = 0x100; a <= 0x110; ++a)
        EXPECT_EQ(memory[a], 1) << a;
    EXPECT_EQ(memory[0x111], 0);

    memory.assign(0x10000, 0);
    poke(0x200, {7, 8, 9, 10});
    run("M200,203,FFFE\n"); // the destination wraps inside the image
    EXPECT_EQ(memory[0xFFFE], 7);
    EXPECT_EQ(memory[0xFFFF], 8);
    EXPECT_EQ(memory[0x0000], 9);
    EXPECT_EQ(memory[0x0001], 10);
}

TEST_F(MonitorCommands, SetMemoryWalksWithSpaceAndWraps) {
    poke(0xFFFF, {0x11});
    EXPECT_EQ(run("SFFFF\n22 \x1b"),
              "$ SFFFF\r\n FFFF - 11 22\r\n 0000 - 00 \r\n$ ");
    EXPECT_EQ(memory[0xFFFF], 0x22);
    EXPECT_EQ(memory[0x0000], 0x00);

    // Lower case, SP as the address, BS in a value, non-digits ignored.
    EXPECT_EQ(run("s sp\n1xy2\b3\n"), "$ s sp\r\n FFFF - 22 12\b3\r\n$ ");
    EXPECT_EQ(memory[0xFFFF], 0x13);
}

TEST_F(MonitorCommands, ExamineRegisters) {
    const std::string x = run("XF\n0FF\nX\n");
    EXPECT_EQ(x, "$ XF\r\n F = 00 - 0FF\r\n$ X\r\n A=00 B=00 C=00 D=00 E=00 F=D7 H=00 L=00 "
                 "PC=0000 SP=FFFF IX=0000 IY=0000\r\n$ ");
    // SPACE walks on and wraps from IY to A; ESC ends keeping what was stored before it.
    EXPECT_EQ(run("xy\n1234 5 \x1b"),
              "$ xy\r\n IY = 0000 - 1234\r\n A = 00 - 5\r\n B = 00 - \r\n$ ");
    EXPECT_EQ(state.iy, 0x1234);
    EXPECT_EQ(state.a, 5);
    run("XP\n12345\n");
    EXPECT_EQ(state.pc, 0x2345);
}

TEST_F(MonitorCommands, LineEditing) {
    // BS removes, ESC clears with one BS per character, CR is not echoed.
    EXPECT_EQ(run("XX\b\bQQ\x1b" "D\b\n"), "$ XX\b\bQQ\b\bD\b\r\n$ ");
    // The 79th character rings the bell and is dropped.
    const std::string long_line(78, 'Q');
    EXPECT_EQ(run(long_line + "QQ\n"), "$ " + long_line + "\a\a");
    // An empty line and trailing blanks.
    EXPECT_EQ(run("\nX   \n"),
              "$ \r\n$ X   \r\n A=00 B=00 C=00 D=00 E=00 F=00 H=00 L=00 PC=0000 SP=FFFF "
              "IX=0000 IY=0000\r\n$ ");
}

TEST_F(MonitorCommands, HelpScreen) {
    const std::string rule(79, '=');
    const std::string expected =
        "$ ?\f" + std::string(kestrel::banner) + "\r\n\n" + rule + "\r\n" +
        "                   Command                              Syntax\r\n" + rule +
        "\r\n\n"
        " D -  Display memory contents from [beg] to [end]       D[beg],[end]\r\n"
        " F -  Fill memory from [beg] to [end] with [data]       F[beg],[end],[data]\r\n"
        " G -  Go from [addr] (with breakpoints [brkp#])         G[addr],[brkp1] [brkp2]\r\n"
        " H -  Help (display this screen)                        H\r\n"
        " L -  Load file [filename] (default .HEX)               L [filename]\r\n"
        " M -  Move memory contents [beg] ... [end] to [dest]    M[beg],[end],[dest]\r\n"
        " Q -  Quit                                              Q\r\n"
        " S -  Set memory location [addr]                        S[addr]\r\n"
        " T -  Trace at [addr], [steps] instructions             T[addr],[steps]\r\n"
        " X -  Examine all registers                             X\r\n"
        "      XA, XB, ... XX, XY  (A, B, C, ... IX, IY)         XA  XB  ... XX  XY\r\n\r\n"
        "      Next register or address                          <SPACE>\r\n"
        "      Reset simulator                                   <CTL-BREAK>\r\n"
        "\r\n$ ";
    EXPECT_EQ(run("?\n"), expected);
    EXPECT_EQ(run("h\n"), "$ h" + expected.substr(3));
}

TEST_F(MonitorCommands, QuitEndsTheSessionAtOnce) {
    EXPECT_EQ(run("q whatever\nX\n"), "$ q whatever");
}

TEST_F(MonitorCommands, GarbageLinesStayInsideTheImage) {
    // Every command but G, T, L and Q, with numbers, separators and editing keys thrown in;
    // the image is exactly 64 KiB, so the sanitizer build catches any stray access.
    const std::string alphabet = "DFMSXH?dfmsx0123456789ABCDEFabcdef,,,+- '\\PCSPpcYy\x1b\b";
    std::mt19937 random(20261212);
    std::string keys;
    for (int line = 0; line < 3000; ++line) {
        const int length = static_cast<int>(random() % 90);
        for (int i = 0; i < length; ++i)
            keys += alphabet[random() % alphabet.size()];
        keys += '\n';
    }
    const std::string out = run(keys);
    EXPECT_EQ(out.substr(out.size() - 2), "$ "); // ended by the input running out
}
