// The draw pad: commands changing the surface, clipping, the pointer and buttons.
#include "draw_pad.h"

#include <gtest/gtest.h>

#include <string>

namespace tallow {
namespace {

/// Writes X, Y, colour and a command as a program would.
void command(DrawPad &pad, int x, int y, int colour, int cmd) {
    pad.write(DrawPad::port_x, static_cast<uint8_t>(x));
    pad.write(DrawPad::port_y, static_cast<uint8_t>(y));
    pad.write(DrawPad::port_colour, static_cast<uint8_t>(colour));
    pad.write(DrawPad::port_command, static_cast<uint8_t>(cmd));
}

int count(const DrawPad &pad, uint8_t colour) {
    int n = 0;
    for (uint8_t p : pad.pixels()) n += p == colour;
    return n;
}

TEST(DrawPad, StartsWhiteAndPlots) {
    DrawPad pad;
    EXPECT_EQ(DrawPad::width * DrawPad::height, count(pad, DrawPad::white));
    int changes = 0;
    pad.on_change = [&] { ++changes; };
    command(pad, 10, 20, 4, DrawPad::plot);
    EXPECT_EQ(4, pad.pixel(10, 20));
    EXPECT_EQ(1, count(pad, 4));
    EXPECT_EQ(1, changes);
    EXPECT_EQ(4, pad.read(DrawPad::port_command));   // the pixel under the pen reads back
    command(pad, 11, 20, 0x1C, DrawPad::plot);       // colour keeps its low four bits
    EXPECT_EQ(0x0C, pad.pixel(11, 20));
}

TEST(DrawPad, LineRectangleFillAndClear) {
    DrawPad pad;
    command(pad, 0, 0, 1, DrawPad::move);
    command(pad, 9, 9, 1, DrawPad::line);            // the diagonal, both ends included
    EXPECT_EQ(10, count(pad, 1));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(1, pad.pixel(i, i));
    command(pad, 19, 5, 2, DrawPad::line);           // on from the last point (9,9)
    EXPECT_EQ(2, pad.pixel(19, 5));
    EXPECT_EQ(2, pad.pixel(9, 9));

    DrawPad box;
    command(box, 10, 10, 3, DrawPad::move);
    command(box, 19, 14, 3, DrawPad::rectangle);     // corners in either order
    EXPECT_EQ(10 * 5, count(box, 3));
    EXPECT_EQ(3, box.pixel(10, 14));
    EXPECT_EQ(DrawPad::white, box.pixel(20, 14));
    // A closed outline, then a fill inside stops at it, a fill outside covers the rest.
    DrawPad ring;
    command(ring, 50, 50, 0, DrawPad::move);
    command(ring, 60, 50, 0, DrawPad::line);
    command(ring, 60, 60, 0, DrawPad::line);
    command(ring, 50, 60, 0, DrawPad::line);
    command(ring, 50, 50, 0, DrawPad::line);
    command(ring, 55, 55, 14, DrawPad::fill);
    EXPECT_EQ(9 * 9, count(ring, 14));
    command(ring, 0, 0, 9, DrawPad::fill);
    EXPECT_EQ(DrawPad::width * DrawPad::height - 81 - 40, count(ring, 9));
    command(ring, 0, 0, 6, DrawPad::clear);
    EXPECT_EQ(DrawPad::width * DrawPad::height, count(ring, 6));
}

/// Points outside the surface write nothing outside it; lines and rectangles keep their
/// part inside; a fill from outside does nothing; unknown commands are ignored.
TEST(DrawPad, OutOfRangeIsClipped) {
    DrawPad pad;
    int changes = 0;
    pad.on_change = [&] { ++changes; };
    command(pad, 255, 255, 0, DrawPad::plot);
    command(pad, DrawPad::width, 0, 0, DrawPad::plot);
    command(pad, 0, DrawPad::height, 0, DrawPad::fill);
    EXPECT_EQ(0, count(pad, 0));
    EXPECT_EQ(0xFF, pad.read(DrawPad::port_command));
    command(pad, 190, 10, 0, DrawPad::move);
    command(pad, 255, 10, 0, DrawPad::line);         // runs off the right edge
    EXPECT_EQ(10, count(pad, 0));
    EXPECT_EQ(0, pad.pixel(DrawPad::width - 1, 10));
    command(pad, 100, 140, 5, DrawPad::move);
    command(pad, 255, 255, 5, DrawPad::rectangle);
    EXPECT_EQ((DrawPad::width - 100) * (DrawPad::height - 140), count(pad, 5));
    const int before = changes;
    command(pad, 1, 1, 7, 6);
    command(pad, 1, 1, 7, 255);
    EXPECT_EQ(before, changes);
    EXPECT_EQ(0, count(pad, 7));
    EXPECT_EQ(static_cast<size_t>(DrawPad::width * DrawPad::height), pad.pixels().size());
}

TEST(DrawPad, PointerAndButtonsReadBack) {
    DrawPad pad;
    pad.set_pointer(123, 45);
    pad.set_buttons(DrawPad::left_button | DrawPad::middle_button);
    EXPECT_EQ(123, pad.read(DrawPad::port_x));
    EXPECT_EQ(45, pad.read(DrawPad::port_y));
    EXPECT_EQ(5, pad.read(DrawPad::port_colour));
    pad.set_pointer(-4, 999);                        // clamped to the surface
    EXPECT_EQ(0, pad.read(DrawPad::port_x));
    EXPECT_EQ(DrawPad::height - 1, pad.read(DrawPad::port_y));
    EXPECT_EQ(0xFF, pad.read(4));
}

} // namespace
} // namespace tallow
