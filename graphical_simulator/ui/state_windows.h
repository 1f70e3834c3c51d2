// Ties the register, memory and stack windows, the Properties dialog and the peripherals
// to the main window's commands and to the run control's moments.
#pragma once

#include <QObject>

namespace tallow {

class MainWindow;
class MemoryWindow;
class Peripherals;
class RegisterWindow;
class StackWindow;

class StateWindows : public QObject {
    Q_OBJECT
public:
    /// Wires into `main`, whose register and memory windows already exist; creates the
    /// stack window and the peripherals, attaches the port router and loads the
    /// configured device library.
    explicit StateWindows(MainWindow &main);

    RegisterWindow *registers() const { return registers_; }
    MemoryWindow *memory() const { return memory_; }
    StackWindow *stack() const { return stack_; }
    Peripherals *peripherals() const { return peripherals_; }

    /// The memory edit dialog for `address` (a right double-click in the memory window).
    void edit_memory(uint16_t address);
    /// Properties ... (504).
    void show_properties();
    /// Configure peripherals ... (408).
    void configure();

private:
    void refresh_views();
    void refresh_stack();

    MainWindow &main_;
    RegisterWindow *registers_;
    MemoryWindow *memory_;
    StackWindow *stack_;
    Peripherals *peripherals_;
};

} // namespace tallow
