// The example programs of the timer, the draw pad and the sound device, assembled with
// marlin and run through the run control over the full port routing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "assembled_listing.h"
#include "device_ports.h"
#include "io_screen.h"
#include "port_router.h"
#include "run_control.h"

namespace tallow {
namespace {

class ExampleProgram : public ::testing::Test {
protected:
    ExampleProgram() {
        ports.set_draw_pad(&pad);
        ports.set_sound(&sound);
        control.set_port_bus(&ports);
    }

    /// Assembles examples/<name>.asm and loads its listing.
    void load(const std::string &name) {
        std::ifstream file(std::string(TALLOW_EXAMPLES_DIR) + "/" + name + ".asm");
        std::stringstream source;
        source << file.rdbuf();
        ASSERT_FALSE(source.str().empty()) << name;
        const std::string listing = tallow_test::assemble(dir, name, source.str());
        ASSERT_FALSE(listing.empty()) << name;
        ASSERT_TRUE(control.load_file(listing).ok()) << name;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) control.single_step();
    }
    std::vector<uint8_t> digits() const {
        return {router.latch()[0x0A], router.latch()[0x0B], router.latch()[0x0C], router.latch()[0x0D]};
    }

    tallow_test::TempDir dir;
    IoConsole console;
    RunControl control{console};
    PeripheralConfig config;
    PortRouter router{config, console};
    DevicePorts ports{router, config};
    DrawPad pad;
    SoundDevice sound;
};

using Digits = std::vector<uint8_t>;
constexpr uint8_t zero = 0x3F, one = 0x06, two = 0x5B;

/// Each accepted request adds one on the display; with none raised the program only
/// waits; a request of another level counts too (IM 1).
TEST_F(ExampleProgram, TimerCountsInterruptsOnTheDisplay) {
    load("timer");
    steps(300);
    EXPECT_EQ(Digits({zero, zero, zero, zero}), digits());
    EXPECT_EQ(" Interrupt: Enabled", std::string(interrupt_text(control.cpu.state.iff)));
    control.raise_interrupt(7);
    steps(300);
    EXPECT_EQ(Digits({zero, zero, zero, one}), digits());
    EXPECT_EQ(1, control.cpu.state.iff);          // EI in the routine re-enabled them
    control.raise_interrupt(1);
    steps(300);
    EXPECT_EQ(Digits({zero, zero, zero, two}), digits());
    for (int i = 0; i < 10; ++i) {
        control.raise_interrupt(2);
        steps(300);
    }
    EXPECT_EQ(Digits({zero, zero, one, two}), digits());   // 12: the carry into the tens
}

TEST_F(ExampleProgram, DrawPadPictureAndPainting) {
    load("drawpad");
    steps(3000);
    struct Spot { int x, y; uint8_t colour; };
    const Spot spots[] = {{0, 0, 11}, {100, 130, 10}, {70, 70, 7}, {90, 45, 4},
                          {90, 100, 6}, {170, 25, 14}, {199, 149, 10}, {30, 50, 11}};
    for (const Spot &s : spots) EXPECT_EQ(s.colour, pad.pixel(s.x, s.y)) << s.x << "," << s.y;
    steps(200);                                   // buttons up: nothing painted
    EXPECT_EQ(11, pad.pixel(10, 10));
    pad.set_pointer(10, 10);
    pad.set_buttons(DrawPad::left_button);
    steps(200);
    EXPECT_EQ(0, pad.pixel(10, 10));
}

/// The tune queues its fifteen tones, waits while they play and then ends.
TEST_F(ExampleProgram, TunePlaysItsNotes) {
    load("tune");
    steps(1000);
    ASSERT_EQ(15u, sound.queued());
    EXPECT_EQ(CpuStatus::single_stepping, control.status());
    std::vector<int16_t> first(SoundDevice::samples_for(300));
    ASSERT_EQ(first.size(), sound.render(first.data(), first.size()));
    int edges = 0;
    for (size_t i = 1; i < first.size(); ++i) edges += first[i - 1] < 0 && first[i] > 0;
    EXPECT_NEAR(262 * 3 / 10, edges, 1);          // middle C for 300 ms
    const size_t rest = SoundDevice::samples_for(5100) - first.size();
    EXPECT_EQ(rest, sound.render(nullptr, rest + 1000));
    for (int i = 0; i < 20 && control.status() != CpuStatus::terminated; ++i) steps(1);
    EXPECT_EQ(CpuStatus::terminated, control.status());
}

} // namespace
} // namespace tallow
