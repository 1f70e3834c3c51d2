// The slider window.
#include "slider_window.h"

#include <QSlider>

namespace tallow {

SliderWindow::SliderWindow(PortRouter &router, QWidget *owner)
    : PeripheralWindow(router, "SLIDER", "Slider", QPoint(360, 300), QSize(100, 200), owner) {
    slider_ = new QSlider(Qt::Vertical, this);
    slider_->setObjectName("trackbar");
    slider_->setGeometry(32, 10, 40, 180);
    slider_->setRange(0, 255);
    slider_->setInvertedAppearance(true); // position 0 at the top
    slider_->setValue(255);
    slider_->setTickPosition(QSlider::TicksBothSides);
    slider_->setTickInterval(16);
    // Only dragging the thumb sets the byte; the top reads FF, the bottom 00.
    connect(slider_, &QSlider::sliderMoved, this, [this](int position) {
        set_latch_byte(static_cast<uint8_t>(255 - position));
        emit changed();
    });
}

} // namespace tallow
