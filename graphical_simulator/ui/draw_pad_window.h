// The "Draw pad" window: the draw pad's surface, twice its size, and the pointer over it.
#pragma once

#include <QWidget>

#include "draw_pad.h"

namespace tallow {

/// Window "DRAWPAD". Paints the surface (each pixel as a 2 × 2 square) and reports the
/// pointer's position and buttons to the draw pad while the pointer is over it.
class DrawPadWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int scale = 2;

    DrawPadWindow(DrawPad &pad, QWidget *owner);
    ~DrawPadWindow() override;

signals:
    /// The close box hid the window (the menu item unchecks).
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void take_pointer(QMouseEvent *event);

    DrawPad &pad_;
};

} // namespace tallow
