// The state windows' and peripherals' connections to the main window.
#include "state_windows.h"

#include "actions.h"
#include "config_dialog.h"
#include "main_window.h"
#include "memedit_dialog.h"
#include "memory_window.h"
#include "peripherals.h"
#include "properties_dialog.h"
#include "register_fields.h"
#include "register_window.h"
#include "stack_window.h"
#include "timer_pad_sound.h"

#include <QAction>

namespace tallow {

// Creates the stack window and the peripherals, then makes the router the run control's port bus
// before TimerPadSound is placed in front of it.
StateWindows::StateWindows(MainWindow &main)
    : QObject(&main), main_(main), registers_(main.register_window()),
      memory_(main.memory_window()) {
    RunControl &control = main.run_control();
    stack_ = new StackWindow(control, &main);
    peripherals_ = new Peripherals(control, main.console(), main.settings().ports, &main);
    control.set_port_bus(&peripherals_->router());
    // The draw pad, the sound device and the custom device's traffic go in front of the
    // router on the bus (the run control then reaches the router through them).
    new TimerPadSound(main, peripherals_->router(), peripherals_->config(), &peripherals_->device());
    // Each of the six peripheral commands is bound to its menu action and forwarded to Peripherals
    // by its id.
    for (int id : {cmd_switches, cmd_leds, cmd_slider, cmd_bar, cmd_seg7, cmd_custom_device}) {
        QAction *action = main.action(id);
        peripherals_->bind_action(id, action);
        connect(action, &QAction::triggered, peripherals_, [this, id] { peripherals_->command(id); });
    }
    peripherals_->load_library_at_start(QString::fromStdString(main.settings().device_library));

    // Connects a menu action to a slot, with this object as the context. Slots that take a bool
    // receive the action's checked state.
    auto on = [&main, this](int id, auto slot) {
        connect(main.action(id), &QAction::triggered, this, slot);
    };
    on(cmd_configure, [this] { configure(); });
    on(cmd_properties, [this] { show_properties(); });
    // The checked state shows or hides the stack window, and then the main window is made active
    // again.
    on(cmd_stack, [this](bool checked) {
        if (checked) stack_->show();
        else stack_->hide();
        main_.activateWindow();
    });
    connect(stack_, &StackWindow::closed, this, [this] { main_.action(cmd_stack)->setChecked(false); });
    // The eight actions from cmd_memory_scroll onward map to memory scroll commands 0 to 7.
    for (int i = 0; i < 8; ++i) on(cmd_memory_scroll + i, [this, i] { memory_->scroll_command(i); });

    // The run control's moments.
    connect(&main, &MainWindow::takeRegisterFields, registers_, &RegisterWindow::take_into_processor);
    // At the start of a run, the registers, memory and stack views all turn grey or read-only
    // together.
    connect(&main, &MainWindow::runStarted, this, [this] {
        registers_->set_running(true);
        memory_->set_greyed(true);
        stack_->set_running(true);
    });
    connect(&main, &MainWindow::executionEnded, this, [this] { refresh_views(); });
    // After a load, the memory view jumps to the entry point unless it is 0, and then every view
    // refreshes.
    connect(&main, &MainWindow::programLoaded, this, [this] {
        const uint16_t entry = main_.run_control().listing().entry_point();
        if (entry != 0) memory_->scroll_to(entry);
        refresh_views();
    });
    connect(&main, &MainWindow::resetDone, this, [this] {
        stack_->reset_offset();
        peripherals_->reset_device();
    });
    // The library path is stored into the settings before the device is closed at exit.
    connect(&main, &MainWindow::closing, this, [this] {
        main_.settings().device_library = peripherals_->library_path().toStdString();
        peripherals_->close_device_at_exit();
    });

    // The windows' own requests.
    connect(registers_, &RegisterWindow::follow_pc_requested, &main, &MainWindow::pc_set_by_hand);
    connect(registers_, &RegisterWindow::focus_main_requested, this, [this] { main_.setFocus(); });
    // Leaving the PC field tells the run control that PC was set by hand; the stack list is
    // re-read after any field is taken.
    connect(registers_, &RegisterWindow::fields_taken, this, [this](int id) {
        if (id == field_pc) main_.run_control().pc_set_by_hand();
        refresh_stack();
    });
    connect(memory_, &MemoryWindow::refreshed, this, [this] { refresh_stack(); });
    connect(memory_, &MemoryWindow::edit_requested, this, &StateWindows::edit_memory);
    connect(peripherals_, &Peripherals::input_changed, memory_, &MemoryWindow::refresh);
    connect(peripherals_, &Peripherals::focus_main_requested, this, [this] {
        main_.activateWindow();
        main_.setFocus();
    });
}

// Registers come first, and then memory, whose refreshed signal updates the stack list before the
// stack list is enabled again.
void StateWindows::refresh_views() {
    registers_->show_processor();
    memory_->refresh(); // and through it the stack list
    stack_->set_running(false);
}

// A hidden stack window is skipped; its showEvent refreshes it when it is opened.
void StateWindows::refresh_stack() {
    if (stack_->isVisible()) stack_->refresh();
}

// Both dialogs here run modally on the stack and return when they close.
void StateWindows::edit_memory(uint16_t address) {
    MemoryEditDialog dialog(main_.run_control(), address, memory_, &main_);
    dialog.exec();
}

void StateWindows::show_properties() {
    const RunControl &control = main_.run_control();
    const Listing &listing = control.listing();
    PropertiesDialog dialog(QString::fromStdString(control.path()), listing.begin_address(),
                            listing.end_address(), listing.entry_point(), &main_);
    dialog.exec();
}

void StateWindows::configure() {
    ConfigDialog dialog(*peripherals_, &main_);
    dialog.exec();
}

} // namespace tallow
