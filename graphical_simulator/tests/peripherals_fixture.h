// The peripherals of a bare owner window over a fresh run control, as the window tests use them.
#pragma once

#include "peripherals.h"
#include "run_control.h"

#include <QWidget>

#include <memory>

namespace tallow {

/// Members a Qt Test class inherits; make_peripherals() in init(), drop_peripherals() in cleanup().
class PeripheralsFixture {
protected:
    void make_peripherals() {
        console = std::make_unique<IoConsole>();
        control = std::make_unique<RunControl>(*console);
        main = std::make_unique<QWidget>();
        config = PeripheralConfig();
        peripherals = new Peripherals(*control, *console, config, main.get());
    }
    /// The owner window takes the peripherals with it, before the run control they use.
    void drop_peripherals() {
        main.reset();
        control.reset();
        console.reset();
    }

    std::unique_ptr<IoConsole> console;
    std::unique_ptr<RunControl> control;
    std::unique_ptr<QWidget> main;
    PeripheralConfig config;
    Peripherals *peripherals = nullptr;
};

} // namespace tallow
