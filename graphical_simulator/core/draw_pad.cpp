// Drawing commands of the draw pad, clipped to its surface.
#include "draw_pad.h"

#include <algorithm>
#include <cstdlib>

namespace tallow {

const std::array<uint32_t, 16> DrawPad::palette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

DrawPad::DrawPad() : pixels_(width * height, white) {}

void DrawPad::reset() {
    std::fill(pixels_.begin(), pixels_.end(), white);
    x_ = y_ = last_x_ = last_y_ = 0;
    colour_ = 0;
    changed();
}

uint8_t DrawPad::pixel(int x, int y) const {
    return inside(x, y) ? pixels_[y * width + x] : 0xFF;
}

void DrawPad::set(int x, int y) {
    if (inside(x, y)) pixels_[y * width + x] = colour_;
}

void DrawPad::set_pointer(int x, int y) {
    pointer_x_ = std::clamp(x, 0, width - 1);
    pointer_y_ = std::clamp(y, 0, height - 1);
}

uint8_t DrawPad::read(int offset) const {
    switch (offset) {
    case port_x: return static_cast<uint8_t>(pointer_x_);
    case port_y: return static_cast<uint8_t>(pointer_y_);
    case port_colour: return buttons_;
    case port_command: return pixel(x_, y_);
    default: return 0xFF;
    }
}

void DrawPad::write(int offset, uint8_t value) {
    switch (offset) {
    case port_x: x_ = value; return;
    case port_y: y_ = value; return;
    case port_colour: colour_ = value & 0x0F; return;
    case port_command: break;
    default: return;
    }
    switch (value) {
    case move: break;
    case plot: set(x_, y_); break;
    case line: draw_line(last_x_, last_y_, x_, y_); break;
    case rectangle: fill_rectangle(last_x_, last_y_, x_, y_); break;
    case fill: flood_fill(x_, y_); break;
    case clear: std::fill(pixels_.begin(), pixels_.end(), colour_); break;
    default: return;  // unknown: ignored, the last point stays
    }
    last_x_ = x_, last_y_ = y_;
    if (value != move) changed();
}

// Bresenham over the whole line (both ends lie in 0..255, so at most 256 steps); only the
// pixels inside the surface are written.
void DrawPad::draw_line(int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        set(x0, y0);
        if (x0 == x1 && y0 == y1) return;
        const int twice = 2 * error;
        if (twice >= dy) error += dy, x0 += sx;
        if (twice <= dx) error += dx, y0 += sy;
    }
}

void DrawPad::fill_rectangle(int x0, int y0, int x1, int y1) {
    const int left = std::max(std::min(x0, x1), 0), right = std::min(std::max(x0, x1), width - 1);
    const int top = std::max(std::min(y0, y1), 0), bottom = std::min(std::max(y0, y1), height - 1);
    for (int y = top; y <= bottom; ++y)
        std::fill(pixels_.begin() + y * width + left, pixels_.begin() + y * width + right + 1, colour_);
}

// An explicit stack of pixels (at most one entry per pixel pushed while its colour is still
// the old one), so a large area cannot overflow the call stack.
void DrawPad::flood_fill(int x, int y) {
    if (!inside(x, y)) return;
    const uint8_t old = pixels_[y * width + x];
    if (old == colour_) return;
    std::vector<int> stack{y * width + x};
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        if (pixels_[at] != old) continue;
        pixels_[at] = colour_;
        const int px = at % width, py = at / width;
        if (px > 0) stack.push_back(at - 1);
        if (px < width - 1) stack.push_back(at + 1);
        if (py > 0) stack.push_back(at - width);
        if (py < height - 1) stack.push_back(at + width);
    }
}

} // namespace tallow
