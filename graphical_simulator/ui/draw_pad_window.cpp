// Painting the draw pad and feeding it the pointer.
#include "draw_pad_window.h"

#include <QCloseEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace tallow {

DrawPadWindow::DrawPadWindow(DrawPad &pad, QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), pad_(pad) {
    setObjectName("DRAWPAD");
    setWindowTitle("Draw pad");
    // The fixed size is the pad size times scale, so drawImage stretches each pad pixel over a 2 ×
    // 2 square.
    setFixedSize(DrawPad::width * scale, DrawPad::height * scale);
    move(400, 60);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Commands arrive between instructions; update() coalesces them into one paint at the
    // next pass of the event loop.
    pad_.on_change = [this] { update(); };
}

// The callback is cleared so that the pad never calls update() on a destroyed window.
DrawPadWindow::~DrawPadWindow() { pad_.on_change = nullptr; }

void DrawPadWindow::paintEvent(QPaintEvent *) {
    // The whole image is rebuilt on every paint. The low four bits of each byte pick one of 16
    // palette entries, and alpha is forced opaque. Because the image covers the whole rect,
    // WA_OpaquePaintEvent holds.
    QImage image(DrawPad::width, DrawPad::height, QImage::Format_RGB32);
    const std::vector<uint8_t> &pixels = pad_.pixels();
    for (int y = 0; y < DrawPad::height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < DrawPad::width; ++x)
            line[x] = 0xFF000000u | DrawPad::palette[pixels[y * DrawPad::width + x] & 0x0F];
    }
    QPainter painter(this);
    painter.drawImage(rect(), image);
}

void DrawPadWindow::take_pointer(QMouseEvent *event) {
    const QPointF at = event->position();
    // Dividing by scale turns widget coordinates into pad pixels, so x = 37 gives pixel 18.
    pad_.set_pointer(static_cast<int>(at.x()) / scale, static_cast<int>(at.y()) / scale);
    const Qt::MouseButtons b = event->buttons();
    pad_.set_buttons(static_cast<uint8_t>((b & Qt::LeftButton ? DrawPad::left_button : 0) |
                                          (b & Qt::RightButton ? DrawPad::right_button : 0) |
                                          (b & Qt::MiddleButton ? DrawPad::middle_button : 0)));
}

void DrawPadWindow::mouseMoveEvent(QMouseEvent *event) { take_pointer(event); }
void DrawPadWindow::mousePressEvent(QMouseEvent *event) { take_pointer(event); }
void DrawPadWindow::mouseReleaseEvent(QMouseEvent *event) { take_pointer(event); }

void DrawPadWindow::closeEvent(QCloseEvent *event) {
    hide();
    // Ignoring the close keeps the window and its callback alive, so it can be shown again.
    event->ignore();
    emit closed();
}

} // namespace tallow
