// The seven-segment display "SEG7": four digits from four consecutive ports.
#pragma once

#include "peripheral_window.h"

#include <array>

namespace tallow {

class Seg7Window : public PeripheralWindow {
    Q_OBJECT
public:
    Seg7Window(PortRouter &router, QWidget *owner);

protected:
    int port_count() const override { return 4; }
    void repaint_bits(int digit, int changed) override;

private:
    std::array<std::array<QWidget *, 8>, 4> cells_{}; // by digit, then segment bit
};

} // namespace tallow
