// The seven-segment display "SEG7": four digits from four consecutive ports.
#pragma once

#include "peripheral_window.h"

#include <array>

namespace tallow {

class Seg7Window : public PeripheralWindow {
    Q_OBJECT
public:
    Seg7Window(PortRouter &router, QWidget *owner);
    /// Repaints the segments whose bits differ from the ones shown.
    void refresh() override;
    uint8_t shown(int digit) const { return static_cast<uint8_t>(cached_[digit]); }

protected:
    int port_count() const override { return 4; }
    void forget_cache() override { cached_.fill(-1); }

private:
    std::array<int, 4> cached_{};
    std::array<std::array<QWidget *, 8>, 4> cells_{}; // by digit, then segment bit
};

} // namespace tallow
