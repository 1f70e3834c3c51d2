// The slider window "SLIDER": a track bar whose position the program reads as a byte.
#pragma once

#include "peripheral_window.h"

class QSlider;

namespace tallow {

class SliderWindow : public PeripheralWindow {
    Q_OBJECT
public:
    SliderWindow(PortRouter &router, QWidget *owner);
    QSlider *slider() const { return slider_; }

signals:
    /// The user dragged the thumb; memory and stack views refresh when not running.
    void changed();

private:
    QSlider *slider_;
};

} // namespace tallow
