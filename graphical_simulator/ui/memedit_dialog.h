// The memory edit dialog "MEMEDITDLG": one byte at an address, stepped by a spin control.
#pragma once

#include <QDialog>
#include <cstdint>

namespace tallow {

class HexEdit;
class MemoryWindow;
class RunControl;
class SpinControl;

class MemoryEditDialog : public QDialog {
    Q_OBJECT
public:
    /// Opens at `address`; `window` scrolls to the addresses chosen here and is refreshed
    /// when memory has been modified.
    MemoryEditDialog(RunControl &control, uint16_t address, MemoryWindow *window,
                     QWidget *parent = nullptr);

    /// The spin control's step: −1 (up) or +1 (down).
    void step(int delta);
    void accept() override;

private:
    void show_address(uint16_t address);
    void store_if_modified(uint16_t address);
    void address_left();
    void focus_data();

    RunControl &control_;
    MemoryWindow *window_;
    HexEdit *address_, *data_;
    SpinControl *spin_;
};

} // namespace tallow
