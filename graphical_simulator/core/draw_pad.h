// The draw pad: a small pixel surface the program draws on through four ports, and the
// pointer position and buttons it reads back.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace tallow {

/// Ports, as offsets from the configured address.
///
/// | Offset | OUT | IN |
/// |---|---|---|
/// | 0 | pen X | pointer X |
/// | 1 | pen Y | pointer Y |
/// | 2 | colour (0 to 15) | buttons: bit 0 left, bit 1 right, bit 2 middle |
/// | 3 | command (below) | colour of the pixel at (X, Y), FF outside the surface |
///
/// Commands act at (X, Y) with the colour and move the pen's last point there:
/// 0 move, 1 plot, 2 line from the last point, 3 filled rectangle between the last point
/// and (X, Y), 4 flood fill of the area that has (X, Y)'s colour, 5 clear to the colour.
/// Any other command is ignored. Points outside the surface are clipped: nothing is
/// written outside it, and a line or rectangle keeps its part inside.
class DrawPad {
public:
    static constexpr int width = 200, height = 150;
    static constexpr int port_count = 4;
    static constexpr uint8_t white = 15;

    enum Port { port_x = 0, port_y = 1, port_colour = 2, port_command = 3 };
    enum Command { move = 0, plot = 1, line = 2, rectangle = 3, fill = 4, clear = 5 };
    enum Button { left_button = 1, right_button = 2, middle_button = 4 };

    /// 16-colour palette as 0xRRGGBB, index = colour number.
    static const std::array<uint32_t, 16> palette;

    DrawPad();

    /// OUT to offset 0 to 3 (others ignored).
    void write(int offset, uint8_t value);
    /// IN from offset 0 to 3 (others read FF).
    uint8_t read(int offset) const;

    /// The pointer as the window sees it, in surface coordinates (clamped to the surface).
    void set_pointer(int x, int y);
    void set_buttons(uint8_t buttons) { buttons_ = buttons & 7; }

    /// Colour number of a pixel; FF outside.
    uint8_t pixel(int x, int y) const;
    /// Row-major colour numbers, width × height.
    const std::vector<uint8_t> &pixels() const { return pixels_; }
    /// Whole surface white, pen and last point at 0,0, colour 0.
    void reset();

    /// Called after a command changed pixels (the window repaints).
    std::function<void()> on_change;

private:
    static bool inside(int x, int y) { return x >= 0 && x < width && y >= 0 && y < height; }
    void set(int x, int y);
    void draw_line(int x0, int y0, int x1, int y1);
    void fill_rectangle(int x0, int y0, int x1, int y1);
    void flood_fill(int x, int y);
    void changed() {
        if (on_change) on_change();
    }

    std::vector<uint8_t> pixels_;
    int x_ = 0, y_ = 0, last_x_ = 0, last_y_ = 0;
    uint8_t colour_ = 0;
    int pointer_x_ = 0, pointer_y_ = 0;
    uint8_t buttons_ = 0;
};

} // namespace tallow
