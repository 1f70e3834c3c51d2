// The HEX loader against small fixture files: reports, strictness, partial data, wrapping.
#include "hex_loader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using kestrel::load_hex;

namespace {
// Fixture names are joined to the KESTREL_FIXTURES directory; "." names that directory itself.
std::string fixture(const char *name) { return std::string(KESTREL_FIXTURES) + "/" + name; }
} // namespace

struct LoadCase {
    const char *file;
    bool ok;
    uint16_t begin, end, entry;
    uint16_t probe;  // an address the file writes (also on failure, where it got that far)
    int probe_value; // -1: expect the fill byte 0xEE
};

TEST(HexLoader, Table) {
    const LoadCase cases[] = {
        {"good.hex", true, 0x0100, 0x010F, 0x0100, 0x010F, 0x3F},
        {"crlf.hex", true, 0x0100, 0x010F, 0x0100, 0x0100, 0x30},
        {"lower_case.hex", true, 0x01A0, 0x01A2, 0x01A0, 0x01A2, 0xEF},
        {"descending.hex", true, 0x0200, 0x010F, 0x0200, 0x0203, 0x33},
        {"wrap.hex", true, 0xFFF8, 0x0007, 0xFFF8, 0x0007, 0x3F},
        {"end_only.hex", true, 0x0300, 0x0300, 0x0300, 0x0300, -1},
        {"trailing.hex", true, 0x0100, 0x0100, 0x0105, 0x0100, 0x30},
        // Failures keep what the records before the bad one stored.
        {"bad_checksum.hex", false, 0, 0, 0, 0x010F, 0x3F},
        {"no_end.hex", false, 0, 0, 0, 0x0100, 0x30},
        {"blank_line.hex", false, 0, 0, 0, 0x0101, 0x31},
        {"long_line.hex", false, 0, 0, 0, 0x0121, 0x21},
        {"extended.hex", false, 0, 0, 0, 0x0100, -1},
        {"end_count.hex", false, 0, 0, 0, 0x0100, 0x30},
        {"not_hex.hex", false, 0, 0, 0, 0x0100, 0x30},
        {"truncated.hex", false, 0, 0, 0, 0x0105, -1},
        {"binary.hex", false, 0, 0, 0, 0x0000, -1},
        {"missing.hex", false, 0, 0, 0, 0x0000, -1},
        {".", false, 0, 0, 0, 0x0000, -1}, // a directory
    };
    for (const LoadCase &c : cases) {
        // Each case gets a fresh 64 KiB image filled with EEh, so an unwritten probe address can
        // be told apart from a written one.
        std::vector<uint8_t> memory(0x10000, 0xEE);
        const auto r = load_hex(fixture(c.file), memory.data());
        EXPECT_EQ(r.ok, c.ok) << c.file;
        if (c.ok) {
            EXPECT_EQ(r.begin, c.begin) << c.file;
            EXPECT_EQ(r.end, c.end) << c.file;
            EXPECT_EQ(r.entry, c.entry) << c.file;
        }
        // The probe is checked whatever r.ok says.
        EXPECT_EQ(memory[c.probe], c.probe_value < 0 ? 0xEE : c.probe_value) << c.file;
    }
}

// wrap.hex writes 16 bytes from FFF8h: the last eight land at 0000h-0007h, and 0008h staying 0
// shows that nothing was written past them.
TEST(HexLoader, WrappedRecordStaysInsideTheImage) {
    std::vector<uint8_t> memory(0x10000, 0);
    ASSERT_TRUE(load_hex(fixture("wrap.hex"), memory.data()).ok);
    EXPECT_EQ(memory[0xFFF8], 0x30);
    EXPECT_EQ(memory[0xFFFF], 0x37);
    EXPECT_EQ(memory[0x0000], 0x38);
    EXPECT_EQ(memory[0x0008], 0x00);
}

// Both device paths must report failure; reading /dev/zero to the end would never reach end of
// file.
TEST(HexLoader, DevicesAreNotRead) {
    std::vector<uint8_t> memory(0x10000, 0);
    EXPECT_FALSE(load_hex("/dev/zero", memory.data()).ok);
    EXPECT_FALSE(load_hex("/dev/null", memory.data()).ok);
}

TEST(HexLoader, MutatedFilesStayInsideTheImage) {
    // Random damage to a valid file: flipped characters, cut lines, line ends moved.
    const std::string good = ":10FFF800303132333435363738393A3B3C3D3E3F81\n"
                             ":10010000303132333435363738393A3B3C3D3E3F77\n:00010001FE\n";
    const std::string path = testing::TempDir() + "/kestrel_mutated.hex";
    // A fixed seed makes the 400 rounds the same on every run.
    std::mt19937 random(7);
    const std::string pieces = "0123456789ABCDEFabcdefG:\n\r \x00\xFF";
    for (int round = 0; round < 400; ++round) {
        std::string text = good;
        // Each round makes one to four edits: replace a character, erase 1-5 characters, or insert
        // 1-40 copies of one character.
        for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n) {
            const std::size_t at = random() % text.size();
            switch (random() % 3) {
            case 0: text[at] = pieces[random() % pieces.size()]; break;
            case 1: text.erase(at, 1 + random() % 5); break;
            default: text.insert(at, 1 + random() % 40, pieces[random() % pieces.size()]); break;
            }
        }
        // Binary mode writes the damaged text byte for byte, including every CR.
        std::FILE *f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        std::vector<uint8_t> memory(0x10000, 0);
        // The result is ignored: a round passes as long as the loader neither crashes nor touches
        // memory outside the vector.
        load_hex(path, memory.data()); // any outcome, but inside the image
    }
    // The temporary file is removed only after all rounds; a failed ASSERT returns before this
    // line.
    std::remove(path.c_str());
}
