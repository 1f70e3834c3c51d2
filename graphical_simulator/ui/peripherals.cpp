// The Peripherals menu's windows and the custom device's life.
#include "peripherals.h"

#include "bar_window.h"
#include "leds_window.h"
#include "run_control.h"
#include "seg7_window.h"
#include "slider_window.h"
#include "switches_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QMessageBox>
#include <QThread>

namespace tallow {

namespace {
// Pairs each menu id with its window. bind_action(), command(), toggle() and the closed()
// connections all look ids up here.
constexpr struct {
    int id;
    Peripheral peripheral;
} window_commands[] = {
    {command_switches, Peripheral::switches}, {command_leds, Peripheral::leds},
    {command_slider, Peripheral::slider},     {command_bar, Peripheral::bar},
    {command_seg7, Peripheral::seg7},
};
} // namespace

Peripherals::Peripherals(RunControl &control, ConsolePort &console, PeripheralConfig &config,
                         QWidget *main_window)
    : QObject(main_window), control_(control), main_window_(main_window), config_(config),
      router_(config_, console) {
    show_error = [](QWidget *owner, const QString &text) {
        QMessageBox::critical(owner, QGuiApplication::applicationDisplayName(), text);
    };
    switches_ = new SwitchesWindow(router_, main_window);
    leds_ = new LedsWindow(router_, main_window);
    slider_ = new SliderWindow(router_, main_window);
    bar_ = new BarWindow(router_, main_window);
    seg7_ = new Seg7Window(router_, main_window);
    // Only these three windows are registered as displays; the switches and the slider only write.
    router_.set_display(Peripheral::leds, leds_);
    router_.set_display(Peripheral::bar, bar_);
    router_.set_display(Peripheral::seg7, seg7_);

    auto input = [this] {
        // Input that arrives while the processor is running emits nothing.
        if (control_.mode() != RunMode::running) emit input_changed();
    };
    connect(switches_, &SwitchesWindow::changed, this, input);
    connect(slider_, &SliderWindow::changed, this, input);
    for (const auto &c : window_commands) {
        const int id = c.id;
        // The id is captured by value; if no action has been bound yet for that id, closing the
        // window changes nothing.
        connect(window(c.peripheral), &PeripheralWindow::closed, this, [this, id] {
            if (QAction *a = actions_.count(id) ? actions_[id] : nullptr) a->setChecked(false);
        });
    }

    // The callbacks are static functions, and `context` lets them find this object again.
    device_window_.size = sizeof(TallowWindow);
    device_window_.context = this;
    device_window_.send_message = &Peripherals::send_message;
    device_window_.widget = main_window;
    device_window_.request_interrupt = &Peripherals::request_interrupt;
}

Peripherals::~Peripherals() {
    // The library is released with the object; its CloseDevice ran at exit already.
    router_.set_display(Peripheral::leds, nullptr);
    router_.set_display(Peripheral::bar, nullptr);
    router_.set_display(Peripheral::seg7, nullptr);
}

PeripheralWindow *Peripherals::window(Peripheral p) const {
    switch (p) {
    case Peripheral::switches: return switches_;
    case Peripheral::leds: return leds_;
    case Peripheral::slider: return slider_;
    case Peripheral::bar: return bar_;
    case Peripheral::seg7: return seg7_;
    default: return nullptr;
    }
}

void Peripherals::bind_action(int id, QAction *action) {
    // Binding the same id twice replaces the earlier action; the initial check state follows the
    // window's visibility or, for 409, the device.
    actions_[id] = action;
    action->setCheckable(true);
    if (id == command_custom_device) {
        update_custom_action();
    } else {
        for (const auto &c : window_commands)
            if (c.id == id) action->setChecked(window(c.peripheral)->isVisible());
    }
}

bool Peripherals::command(int id) {
    if (id == command_custom_device) {
        toggle_custom_device();
        return true;
    }
    for (const auto &c : window_commands) {
        if (c.id == id) {
            toggle(c.peripheral);
            return true;
        }
    }
    return false;
}

void Peripherals::toggle(Peripheral p) {
    PeripheralWindow *w = window(p);
    if (!w) return;
    // id stays 0 for a peripheral that is not in the table, and then no action is found for it.
    int id = 0;
    for (const auto &c : window_commands)
        if (c.peripheral == p) id = c.id;
    QAction *action = actions_.count(id) ? actions_[id] : nullptr;
    if (w->isVisible()) {
        w->hide();
        if (action) action->setChecked(false);
    } else {
        // show_at() zeroes the latch bytes at the configured port.
        w->show_at(config_[p]);
        if (action) action->setChecked(true);
    }
    emit focus_main_requested();
}

void Peripherals::update_custom_action() {
    QAction *action = actions_.count(command_custom_device) ? actions_[command_custom_device] : nullptr;
    if (!action) return;
    action->setEnabled(device_.loaded());
    action->setChecked(device_.active());
}

// Only the outermost call clears in_library_: when one call runs inside another, the inner one
// finds the flag already set and leaves it set, so the flag stays true until the outer call
// returns.
void Peripherals::call_library(const std::function<void()> &call) {
    const bool outer = !in_library_;
    in_library_ = true;
    call();
    if (outer) in_library_ = false;
}

void Peripherals::toggle_custom_device() {
    if (!device_.loaded()) return;
    if (device_.active()) {
        call_library([this] { device_.deactivate(); });
    } else {
        bool ok = false;
        call_library([this, &ok] { ok = device_.activate(&device_window_); });
        // After a failed activation the error is shown, and update_custom_action() leaves the item
        // unchecked if the device did not become active.
        if (!ok) show_error(main_window_, device_init_failed_message);
    }
    update_custom_action();
    emit focus_main_requested();
}

void Peripherals::send_message(void *context, unsigned message, long wparam, long) {
    auto *self = static_cast<Peripherals *>(context);
    // Only TALLOW_USER_MESSAGE with wparam 0 toggles the device; lparam is ignored.
    if (message != TALLOW_USER_MESSAGE || wparam != 0) return;
    // Inside a call into the library, or from a thread of its own, the toggle waits for
    // the event loop, so that the library is never re-entered or called from two threads.
    const bool direct = !self->in_library_ && QThread::currentThread() == self->thread();
    QMetaObject::invokeMethod(self, [self] { self->toggle_custom_device(); },
                              direct ? Qt::DirectConnection : Qt::QueuedConnection);
}

void Peripherals::request_interrupt(void *context, int level) {
    auto *self = static_cast<Peripherals *>(context);
    // From another thread, or from inside InitDevice/ResetDevice/CloseDevice (a request may
    // resume a halted run), the request waits for the event loop.
    const bool direct = !self->in_library_ && QThread::currentThread() == self->thread();
    QMetaObject::invokeMethod(self, [self, level] { self->control_.raise_interrupt(level); },
                              direct ? Qt::DirectConnection : Qt::QueuedConnection);
}

void Peripherals::load_library_at_start(const QString &path) {
    library_path_ = path;
    // An empty path loads nothing; a failed load clears the path and shows no message.
    if (!path.isEmpty() && !device_.load(path.toStdString())) library_path_.clear();
    update_custom_action();
}

void Peripherals::replace_library(const QString &path, QWidget *owner) {
    // Closing the old device first, also when the new path is empty: a device left
    // loaded behind a disabled menu item could never be switched off again.
    call_library([this] { device_.unload(); });
    library_path_ = path;
    if (!path.isEmpty() && !device_.load(path.toStdString())) {
        library_path_.clear();
        show_error(owner, cannot_load_device_message);
    }
    update_custom_action();
}

void Peripherals::unload_library() {
    // The configured path changes only with OK or Apply.
    call_library([this] { device_.unload(); });
    update_custom_action();
}

void Peripherals::close_device_at_exit() {
    // Done through call_library(), so callbacks made during the unload are queued rather than run
    // directly.
    call_library([this] { device_.unload(); });
    update_custom_action();
}

} // namespace tallow
