// The "Commport" and "SerialDelay" values: reading, writing, and what falls back to defaults.
#include "serial_settings.h"

#include <gtest/gtest.h>

namespace bittern {
namespace {

// One parse case: the Commport text and the port and five line fields it must give.
struct CommportCase {
    const char *text;
    const char *port;
    int baud, byte_size, parity, stop_bits, flow;
};

class CommportReads : public testing::TestWithParam<CommportCase> {};

// Parses each text into default settings and checks every field that Commport carries.
TEST_P(CommportReads, GivesEachField) {
    const CommportCase &c = GetParam();
    SerialSettings s;
    parse_commport(c.text, s);
    EXPECT_EQ(s.port, c.port);
    EXPECT_EQ(s.baud, c.baud);
    EXPECT_EQ(s.byte_size, c.byte_size);
    EXPECT_EQ(s.parity, c.parity);
    EXPECT_EQ(s.stop_bits, c.stop_bits);
    EXPECT_EQ(s.flow, c.flow);
}

// The by-id case has an '=' inside the device name; the name keeps it, and the split comes at the
// final '=' before the five numbers.
INSTANTIATE_TEST_SUITE_P(
    Values, CommportReads,
    testing::Values(CommportCase{"COM1=9600,8,0,0,0", "COM1", 9600, 8, 0, 0, 0},
                    CommportCase{"COM3=4800,7,2,2,1", "COM3", 4800, 7, 2, 2, 1},
                    // Long device names keep the same format.
                    CommportCase{"/dev/ttyUSB0=115200,8,1,1,2", "/dev/ttyUSB0", 115200, 8, 1, 1, 2},
                    CommportCase{"/dev/serial/by-id/usb-FTDI_A=B-if00=38400,5,4,0,0",
                                 "/dev/serial/by-id/usb-FTDI_A=B-if00", 38400, 5, 4, 0, 0},
                    // A flow value beyond 2 is kept: it leaves the port's own flow control alone.
                    CommportCase{"COM2=1200,8,0,0,7", "COM2", 1200, 8, 0, 0, 7}));

// Every malformed text, even with a single bad field, resets the port and all five line fields to
// the defaults, rather than keeping earlier values or parsing part of the text.
TEST(Commport, MalformedValuesGiveTheLineDefaults) {
    const SerialSettings defaults;
    // The cases cover missing parts, four or six numbers, a letter, a zero, negative or
    // overflowing speed, byte sizes 9 and 4, parity 5, stop bits 3, an empty field and a trailing
    // space. With the valid cases they show byte sizes 5 to 8, parity 0 to 4 and stop bits 0 to 2
    // are accepted.
    for (const char *text : {"", "COM1", "=9600,8,0,0,0", "COM1=", "COM1=9600,8,0,0", "COM1=9600,8,0,0,0,0",
                             "COM1=9600,8,0,0,x", "COM1=0,8,0,0,0", "COM1=9600,9,0,0,0", "COM1=9600,4,0,0,0",
                             "COM1=9600,8,5,0,0", "COM1=9600,8,0,3,0", "COM1=-9600,8,0,0,0",
                             "COM1=9600,,0,0,0", "COM1=9600,8,0,0,0 ", "COM1=99999999999,8,0,0,0"}) {
        // Non-default starting values make a reset visible: port "previous", speed 1 and a 5 ms
        // character pause.
        SerialSettings s;
        s.port = "previous";
        s.baud = 1;
        s.char_delay_ms = 5;
        parse_commport(text, s);
        EXPECT_EQ(s.port, defaults.port) << text;
        // Comparing the formatted text checks every line field at once.
        EXPECT_EQ(format_commport(s), format_commport(defaults)) << text;
        EXPECT_EQ(s.char_delay_ms, 5) << "the pauses are not part of Commport: " << text;
    }
}

// Mark parity writes as 3, two stop bits as 2 and Xon/Xoff flow as 2; parsing that text back gives
// equal settings.
TEST(Commport, WritesAndReadsBack) {
    SerialSettings s;
    s.port = "/dev/ttyACM12";
    s.baud = 57600;
    s.byte_size = 7;
    s.parity = parity_mark;
    s.stop_bits = stop_two;
    s.flow = flow_xon_xoff;
    EXPECT_EQ(format_commport(s), "/dev/ttyACM12=57600,7,3,2,2");
    SerialSettings back;
    parse_commport(format_commport(s), back);
    EXPECT_EQ(back, s);

    s.port = "COM1";
    s.baud = 9600;
    s.byte_size = 8;
    s.parity = s.stop_bits = s.flow = 0;
    EXPECT_EQ(format_commport(s), "COM1=9600,8,0,0,0");
}

// COM1 to COM256, in any letter case, map to /dev/ttyS0 to /dev/ttyS255, so COM4 gives ttyS3.
// Zero, numbers above 256, a leading zero, a missing or signed number, trailing text and other
// names pass through unchanged.
TEST(SerialDevice, ClassicNamesStandForTheBuiltInPorts) {
    struct Case {
        const char *port, *device;
    };
    for (Case c : {Case{"COM1", "/dev/ttyS0"}, Case{"com4", "/dev/ttyS3"}, Case{"Com12", "/dev/ttyS11"},
                   Case{"COM256", "/dev/ttyS255"}, Case{"COM0", "COM0"}, Case{"COM257", "COM257"},
                   Case{"COM01", "COM01"}, Case{"COM", "COM"}, Case{"COM1x", "COM1x"}, Case{"COM+1", "COM+1"},
                   Case{"/dev/ttyUSB0", "/dev/ttyUSB0"}, Case{"ttyACM0", "ttyACM0"}})
        EXPECT_EQ(serial_device(c.port), c.device) << c.port;
}

TEST(SerialDelay, ReadsWritesAndRefusesOutOfRange) {
    SerialSettings s;
    // Both pauses default to 0.
    EXPECT_EQ(format_serial_delay(s), "0,0") << "off by default";
    parse_serial_delay("5,200", s);
    EXPECT_EQ(s.char_delay_ms, 5);
    EXPECT_EQ(s.line_delay_ms, 200);
    EXPECT_EQ(format_serial_delay(s), "5,200");
    // Setting 5,200 before each bad text shows that a refused value resets both pauses to 0
    // instead of keeping the old ones. 1001 and 10001 are each one past their limit.
    for (const char *bad : {"", "5", "5,200,1", "a,b", "-1,0", "1001,0", "0,10001"}) {
        parse_serial_delay("5,200", s);
        parse_serial_delay(bad, s);
        EXPECT_EQ(s.char_delay_ms, 0) << bad;
        EXPECT_EQ(s.line_delay_ms, 0) << bad;
    }
    // The limits themselves, 1000 and 10000, are accepted and equal the max constants.
    parse_serial_delay("1000,10000", s);
    EXPECT_EQ(s.char_delay_ms, max_char_delay_ms);
    EXPECT_EQ(s.line_delay_ms, max_line_delay_ms);
}

} // namespace
} // namespace bittern
