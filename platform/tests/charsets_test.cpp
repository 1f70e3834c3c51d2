// The two character sets at the bytes where they differ from Latin-1 or ASCII.
#include "charsets.h"

#include <gtest/gtest.h>

namespace {

struct CharCase {
    uint8_t byte;
    char16_t ansi;
    char16_t oem;
};

TEST(Charsets, BytesMapToTheirCodePoints) {
    const CharCase cases[] = {
        {0x41, u'A', u'A'},        // ASCII is the same in both
        {0x80, 0x20AC, 0x00C7},    // euro sign / C cedilla
        {0x81, 0x0020, 0x00FC},    // undefined in Windows-1252: a blank
        {0x9F, 0x0178, 0x0192},    // Y diaeresis / florin
        {0xA0, 0x00A0, 0x00E1},    // Latin-1 from A0 on / a acute
        {0xB0, 0x00B0, 0x2591},    // degree sign / light shade
        {0xE9, 0x00E9, 0x0398},    // e acute / Theta
        {0xFF, 0x00FF, 0x00A0},    // y diaeresis / no-break space
    };
    for (const CharCase &c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(platform::windows1252_char(c.byte), c.ansi);
        EXPECT_EQ(platform::cp437_char(c.byte), c.oem);
    }
}

} // namespace
