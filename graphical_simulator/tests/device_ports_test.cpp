// Routing between the built-in peripherals and the 16-bit devices: address matching,
// the priority on overlaps, and custom device traffic through the example library.
#include "device_ports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace tallow {
namespace {

/// The built-in side, logging what reaches it.
struct RecordingBus : PortBus {
    std::vector<std::string> log;
    uint8_t port_in(uint16_t address) override {
        log.push_back("in " + hex(address));
        return 0x5A;
    }
    void port_out(uint16_t address, uint8_t value) override {
        log.push_back("out " + hex(address) + " " + hex(value));
    }
    static std::string hex(int v) {
        char text[8];
        std::snprintf(text, sizeof text, "%X", v);
        return text;
    }
};

TEST(DeviceOffset, LowBasesMatchThePortNumberHighBasesTheWholeAddress) {
    struct Row { uint32_t base, count; uint16_t address; int offset; };  // -1: no match
    const Row rows[] = {
        {0xE021, 4, 0xE021, 0}, {0xE021, 4, 0xE024, 3}, {0xE021, 4, 0xE025, -1},
        {0xE021, 4, 0x0021, -1}, {0xE021, 4, 0xE020, -1}, {0xE021, 4, 0x1021, -1},
        {0x0080, 4, 0x0080, 0}, {0x0080, 4, 0x7F83, 3}, {0x0080, 4, 0x0084, -1},
        {0x00FE, 4, 0x12FF, 1}, {0x00FE, 4, 0x0100, -1},     // no wrap past FF
        {0xFFFF, 2, 0xFFFF, 0}, {0xFFFF, 2, 0x0000, -1},     // nor past FFFF
        {0x10000, 4, 0x0000, -1}, {0xE021, 0, 0xE021, -1},
    };
    for (const Row &row : rows) {
        const auto offset = device_offset(row.base, row.count, row.address);
        EXPECT_EQ(row.offset, offset ? static_cast<int>(*offset) : -1)
            << std::hex << row.base << " " << row.address;
    }
}

class DevicePortsTest : public ::testing::Test {
protected:
    DevicePortsTest() {
        ports.set_draw_pad(&pad);
        ports.set_sound(&sound);
    }
    PeripheralConfig config;
    RecordingBus builtin;
    DevicePorts ports{builtin, config};
    DrawPad pad;
    SoundDevice sound;
};

TEST_F(DevicePortsTest, DrawPadAndSoundAtTheirConfiguredAddresses) {
    // LD BC,E021 / OUT (C),... as a program does it.
    ports.port_out(0xE021, 30);
    ports.port_out(0xE022, 40);
    ports.port_out(0xE023, 4);
    ports.port_out(0xE024, DrawPad::plot);
    EXPECT_EQ(4, pad.pixel(30, 40));
    EXPECT_EQ(4, ports.port_in(0xE024));
    ports.port_out(0xE031, 0xB8);
    ports.port_out(0xE032, 0x01);
    ports.port_out(0xE033, 100);
    ports.port_out(0xE034, 0);
    EXPECT_EQ(1u, sound.queued());
    EXPECT_EQ(1, ports.port_in(0xE031));
    // The same port numbers with another high byte are not these devices.
    ports.port_out(0x0024, DrawPad::clear);
    EXPECT_EQ(4, pad.pixel(30, 40));
    EXPECT_EQ(0x5A, ports.port_in(0x0031));
    // Every output was also latched by the built-in side, as before.
    EXPECT_EQ(9, std::count_if(builtin.log.begin(), builtin.log.end(),
                               [](const std::string &e) { return e.starts_with("out"); }));
}

/// Built-in peripherals (8-bit) first, then the draw pad, the sound device, the custom
/// device; a moved device follows its configuration at once.
TEST_F(DevicePortsTest, PriorityOnOverlap) {
    config[Peripheral::draw_pad] = 0x02;   // 02..05: over switches, LEDs, slider, bar
    config[Peripheral::sound] = 0x03;      // 03..06: under the draw pad
    pad.set_pointer(7, 9);
    EXPECT_EQ(0x5A, ports.port_in(0x0002));          // the switches answer
    EXPECT_EQ(9, ports.port_in(0x1203));             // draw pad, pointer Y, any high byte
    EXPECT_EQ(0x5A, ports.port_in(0x0004));          // the slider
    EXPECT_EQ(0, ports.port_in(0x0006));             // the sound device's last port
    ports.port_out(0x0004, 12);                      // draw pad colour (the slider only reads)
    ports.port_out(0x0005, DrawPad::clear);          // the bar display keeps the command
    EXPECT_EQ(DrawPad::white, pad.pixel(0, 0));
    config[Peripheral::draw_pad] = 0x06;             // moved: 06..09, the command port 09
    ports.port_out(0x0009, DrawPad::clear);
    EXPECT_EQ(12, pad.pixel(0, 0));
    EXPECT_EQ(0x5A, ports.port_in(0x0001));          // port 1 stays the console's
}

/// Traffic inside an active device's range reaches its ReadByte and WriteByte with the
/// address as the device configured it; nothing reaches an inactive device.
TEST_F(DevicePortsTest, CustomDeviceReadsAndWritesReachTheLibrary) {
    DeviceLibrary device;
    ASSERT_TRUE(device.load(EXAMPLE_DEVICE_PATH));   // four registers at 80..83
    ports.set_device(&device);
    ports.port_out(0x0081, 0x42);
    EXPECT_EQ(0x5A, ports.port_in(0x0081));          // loaded but inactive
    TallowWindow window{sizeof(TallowWindow), nullptr, nullptr, nullptr, nullptr};
    ASSERT_TRUE(device.activate(&window));
    ports.port_out(0x3381, 0x42);                    // OUT (81H),A with A = 33: port 81
    ports.port_out(0x0083, 0x17);
    EXPECT_EQ(0x42, ports.port_in(0x0081));
    EXPECT_EQ(0x17, ports.port_in(0xE083));
    EXPECT_EQ(0x00, ports.port_in(0x0080));
    EXPECT_EQ(0x5A, ports.port_in(0x0084));          // past the range: the built-in side
    config[Peripheral::draw_pad] = 0x82;             // the draw pad wins inside the device
    pad.set_pointer(0, 77);
    EXPECT_EQ(77, ports.port_in(0x0083));
    device.deactivate();
    config[Peripheral::draw_pad] = 0xE021;
    EXPECT_EQ(0x5A, ports.port_in(0x0081));
}

/// The example device's doorbell: a write to its last register asks for that level, or
/// the NMI for 8, through the window it was given; other values only store.
TEST_F(DevicePortsTest, ExampleDeviceAsksForAnInterrupt) {
    struct Doorbell {
        std::vector<int> levels;
        static void ring(void *context, int level) { static_cast<Doorbell *>(context)->levels.push_back(level); }
    } bell;
    DeviceLibrary device;
    ASSERT_TRUE(device.load(EXAMPLE_DEVICE_PATH));
    TallowWindow window{sizeof(TallowWindow), &bell, nullptr, nullptr, &Doorbell::ring};
    ASSERT_TRUE(device.activate(&window));
    ports.set_device(&device);
    for (uint8_t value : {2, 0, 9, 7, 8}) ports.port_out(0x0083, value);
    EXPECT_EQ(std::vector<int>({2, 7, TALLOW_NMI}), bell.levels);
    EXPECT_EQ(8, ports.port_in(0x0083));
    ports.port_out(0x0082, 5);                       // another register: no request
    EXPECT_EQ(3u, bell.levels.size());
    // A simulator whose window ends before the field: the device does not call it.
    TallowWindow old_window{offsetof(TallowWindow, request_interrupt), &bell, nullptr, nullptr,
                            &Doorbell::ring};
    device.deactivate();
    ASSERT_TRUE(device.activate(&old_window));
    ports.port_out(0x0083, 1);
    EXPECT_EQ(3u, bell.levels.size());
}

/// A device without ReadByte or WriteByte reads FF in its range and its output is only
/// latched; ports beyond FFFF are never reached.
TEST_F(DevicePortsTest, DeviceWithoutReadByte) {
    DeviceLibrary device;
    ASSERT_TRUE(device.load(FIXTURE_DEVICE_OK_PATH));   // FFFF, 2 ports, no access entries
    TallowWindow window{sizeof(TallowWindow), nullptr, nullptr, nullptr, nullptr};
    ASSERT_TRUE(device.activate(&window));
    ports.set_device(&device);
    EXPECT_EQ(0xFF, ports.port_in(0xFFFF));
    EXPECT_EQ(0x5A, ports.port_in(0x0000));
    builtin.log.clear();
    ports.port_out(0xFFFF, 1);
    EXPECT_EQ(std::vector<std::string>({"out FFFF 1"}), builtin.log);
}

} // namespace
} // namespace tallow
