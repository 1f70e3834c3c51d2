// The bar display "BAR": a column filled in proportion to its port's byte.
#pragma once

#include "peripheral_window.h"

namespace tallow {

class BarWindow : public PeripheralWindow {
    Q_OBJECT
public:
    BarWindow(PortRouter &router, QWidget *owner);

protected:
    void repaint_bits(int k, int changed) override;

private:
    QWidget *cell_;
};

} // namespace tallow
