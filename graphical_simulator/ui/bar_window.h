// The bar display "BAR": a column filled in proportion to its port's byte.
#pragma once

#include "peripheral_window.h"

namespace tallow {

class BarWindow : public PeripheralWindow {
    Q_OBJECT
public:
    BarWindow(PortRouter &router, QWidget *owner);
    void refresh() override;
    uint8_t shown() const { return static_cast<uint8_t>(cached_); }

protected:
    void forget_cache() override { cached_ = -1; }

private:
    int cached_ = 0;
    QWidget *cell_;
};

} // namespace tallow
