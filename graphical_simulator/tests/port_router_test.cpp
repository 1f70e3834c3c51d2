// Port routing: the latch, port 1, the peripherals' addresses and the first match.
#include "port_router.h"
#include "port_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallow {
namespace {

// console_in returns 0xFF when no key waits; otherwise it removes the front key and returns it
// with bit 7 cleared, so 0xC1 reads as 0x41. Writes are recorded, and `shown` counts show_console
// requests.
struct FakeConsole : ConsolePort {
    std::vector<uint8_t> keys, written;
    int shown = 0;
    uint8_t console_in() override {
        if (keys.empty()) return 0xFF;
        const uint8_t c = keys.front();
        keys.erase(keys.begin());
        return c & 0x7F;
    }
    void console_out(uint8_t v) override { written.push_back(v); }
    void show_console() override { ++shown; }
};

// Counts refresh calls, so a test can tell which display the router picked for a port.
struct CountingDisplay : PortDisplay {
    int refreshes = 0;
    void refresh() override { ++refreshes; }
};

class PortRouterTest : public ::testing::Test {
protected:
    PortRouterTest() {
        router.set_display(Peripheral::leds, &leds);
        router.set_display(Peripheral::bar, &bar);
        router.set_display(Peripheral::seg7, &seg7);
    }
    // Order is LEDs, bar, seven-segment, matching the expected vectors below.
    std::vector<int> refreshes() const { return {leds.refreshes, bar.refreshes, seg7.refreshes}; }

    PeripheralConfig config;
    FakeConsole console;
    // Declared after config and console, so both are constructed before the router receives
    // references to them.
    PortRouter router{config, console};
    CountingDisplay leds, bar, seg7;
};

TEST_F(PortRouterTest, OutputLatchesAndRefreshesTheDisplayAtThatAddress) {
    struct Case {
        uint8_t port;
        std::vector<int> refreshed; // LEDs, bar, seven-segment
    };
    // Default addresses put the LEDs at 3, the bar at 5 and the seven-segment display at 0x0A
    // through 0x0D. Ports 0x09 and 0x0E fall outside that range, and ports 2 and 0x21 latch
    // without any display to refresh.
    const Case cases[] = {
        {0x03, {1, 0, 0}}, {0x05, {0, 1, 0}}, {0x0A, {0, 0, 1}}, {0x0B, {0, 0, 1}},
        {0x0D, {0, 0, 1}}, {0x0E, {0, 0, 0}}, {0x09, {0, 0, 0}}, {0x02, {0, 0, 0}},
        {0x21, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        // A new router and new displays for each case, so every count starts at zero.
        PortRouter r{config, console};
        CountingDisplay l, b, s;
        r.set_display(Peripheral::leds, &l);
        r.set_display(Peripheral::bar, &b);
        r.set_display(Peripheral::seg7, &s);
        r.port_out(c.port, 0x81);
        // The byte is latched whether or not a display matches.
        EXPECT_EQ(r.latch()[c.port], 0x81) << int(c.port);
        EXPECT_EQ((std::vector<int>{l.refreshes, b.refreshes, s.refreshes}), c.refreshed)
            << "port " << int(c.port);
    }
}

// With the bar moved to 3, port 3 refreshes only the LEDs, which are checked first. Port 5 now
// falls only in the display range 2..5, and so does port 4. That gives LEDs 1, bar 0 and
// seven-segment 2.
TEST_F(PortRouterTest, OnlyTheFirstMatchRefreshes) {
    config[Peripheral::bar] = 3;             // same as the LEDs
    config[Peripheral::seg7] = 2;            // 2..5 covers the LEDs and the bar as well
    router.port_out(3, 1);
    router.port_out(5, 1);
    router.port_out(4, 1);
    EXPECT_EQ(refreshes(), (std::vector<int>{1, 0, 2}));
}

// Only the switches' and slider's addresses answer from the latch; every other port reads 0xFF
// even when its latch byte holds data.
TEST_F(PortRouterTest, InputAnswersFromTheLatchOnlyAtTheSwitchesAndSlider) {
    router.latch()[2] = 0x01;
    router.latch()[4] = 0xFF;
    router.latch()[3] = 0x55; // the LEDs' byte is output only
    router.latch()[0x40] = 0x12;
    EXPECT_EQ(router.port_in(2), 0x01);
    EXPECT_EQ(router.port_in(4), 0xFF);
    EXPECT_EQ(router.port_in(3), 0xFF);
    EXPECT_EQ(router.port_in(0x40), 0xFF);
    EXPECT_EQ(router.port_in(0x0A), 0xFF);
    // The port is the address's low byte.
    EXPECT_EQ(router.port_in(0x1202), 0x01);
}

// Only the low byte of an address is used as the port, so a configured address above 0xFF never
// matches. With the switches at 0x102, port 2 reads 0xFF. The display range FE..101 covers only FE
// and FF, so writing port 0 refreshes nothing.
TEST_F(PortRouterTest, AddressesAboveFFNeverMatch) {
    config[Peripheral::switches] = 0x102;
    config[Peripheral::leds] = 0x103;
    config[Peripheral::seg7] = 0xFE; // FE and FF match, 100 and 101 cannot exist
    router.latch()[2] = 0x42;
    EXPECT_EQ(router.port_in(2), 0xFF);
    EXPECT_EQ(router.port_in(0x102), 0xFF);
    router.port_out(3, 1);
    router.port_out(0xFF, 1);
    router.port_out(0x00, 1);
    // 0x101's low byte is 1, so this goes to the console and refreshes no display.
    router.port_out(0x01 + 0x100, 'x'); // still port 1
    EXPECT_EQ(refreshes(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(router.latch()[3], 1); // latched all the same
}

TEST_F(PortRouterTest, PortOneIsTheConsoleAndIsNotLatched) {
    console.keys = {'A', 0xC1};
    EXPECT_EQ(router.port_in(1), 'A');
    EXPECT_EQ(router.port_in(1), 0x41); // bit 7 cleared
    EXPECT_EQ(router.port_in(1), 0xFF); // nothing waits
    router.port_out(1, 'h');
    EXPECT_EQ(console.written, std::vector<uint8_t>{'h'});
    // Three reads and one write, each asking to show the console window.
    EXPECT_EQ(console.shown, 4); // every use asks for the window
    EXPECT_EQ(router.latch()[1], 0);
    // Port 1 is handled before any configured address, so the switches cannot take it; the read
    // still goes to the now empty key queue.
    config[Peripheral::switches] = 1; // port 1 stays the console
    EXPECT_EQ(router.port_in(1), 0xFF);
}

// Leading blanks are skipped and hex digits of either case are read until the first other
// character, keeping the low 32 bits. Nine Fs therefore stay 0xFFFFFFFF, and "123456789" keeps its
// last eight digits, 0x23456789. A sign is not a digit, so "-5" gives 0. Formatting gives eight
// uppercase digits, zero padded.
TEST(PeripheralConfigTest, AddressTextsReadLeadingHexDigits) {
    struct Case {
        const char *text;
        uint32_t value;
    };
    const Case cases[] = {
        {"0000000A", 0xA}, {"e021", 0xE021}, {"  12", 0x12}, {"12xyz", 0x12}, {"xyz", 0},
        {"", 0}, {"FFFFFFFFF", 0xFFFFFFFF}, {"123456789", 0x23456789}, {"-5", 0},
    };
    for (const Case &c : cases) EXPECT_EQ(parse_hex_prefix(c.text), c.value) << c.text;
    EXPECT_EQ(format_port_address(0xE040), "0000E040");
    EXPECT_EQ(format_port_address(0x2), "00000002");
}

// A stored address that cannot be read, or does not fit 32 bits, leaves the default in place.
TEST(PeripheralConfigTest, StoredAddressesReadOnlyWhenTheyFit) {
    // Unlike parse_hex_prefix, text with no hex digit gives nullopt. So does a value above 32
    // bits, as with "100000000", although leading zeros in front of a value that fits are
    // accepted.
    struct Case {
        const char *text;
        std::optional<uint32_t> value;
    };
    const Case cases[] = {
        {"0000E040", 0xE040}, {" \t2", 0x2},      {"a0z", 0xA0},         {"FFFFFFFF", 0xFFFFFFFF},
        {"000000000E021", 0xE021}, {"100000000", std::nullopt}, {"", std::nullopt},
        {"  ", std::nullopt}, {"xyz", std::nullopt}, {"-5", std::nullopt},
    };
    for (const Case &c : cases) EXPECT_EQ(parse_port(c.text), c.value) << c.text;
}

} // namespace
} // namespace tallow
