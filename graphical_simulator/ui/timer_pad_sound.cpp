// Wiring of the timer, the interrupt buttons, the draw pad and the sound device.
#include "timer_pad_sound.h"

#include <QAction>

#include "draw_pad_window.h"
#include "main_window.h"
#include "sound_output.h"
#include "timer_dialog.h"

namespace tallow {

void TimerPadSound::RunControlLine::raise(int level) { window_.run_control().raise_interrupt(level); }

TimerPadSound::TimerPadSound(MainWindow &window, PortBus &builtin, const PeripheralConfig &config,
                             const DeviceLibrary *device)
    : QObject(&window), window_(window), line_(window), ports_(builtin, config) {
    ports_.set_draw_pad(&pad_);
    ports_.set_sound(&sound_);
    ports_.set_device(device);
    window.run_control().set_port_bus(&ports_);

    timer_dialog_ = new TimerDialog(line_, &window);
    pad_window_ = new DrawPadWindow(pad_, &window);
    sound_output_ = new SoundOutput(sound_, this);

    QAction *pad_action = window.action(command_draw_pad);
    QAction *timer_action = window.action(command_interrupt_timer);
    pad_action->setCheckable(true);
    timer_action->setCheckable(true);
    // Toggle from the state of the window, not from the check mark Qt already flipped.
    connect(pad_action, &QAction::triggered, this, &TimerPadSound::toggle_draw_pad);
    connect(timer_action, &QAction::triggered, this, &TimerPadSound::toggle_timer);
    connect(pad_window_, &DrawPadWindow::closed, pad_action, [pad_action] { pad_action->setChecked(false); });
    connect(timer_dialog_, &TimerDialog::closed, timer_action, [timer_action] { timer_action->setChecked(false); });
    connect(window.action(command_interrupt_1), &QAction::triggered, this, [this] { line_.raise(1); });
    connect(window.action(command_interrupt_2), &QAction::triggered, this, [this] { line_.raise(2); });

    // Reset silences the tones still queued; closing the window ends the timer's dialog.
    connect(&window, &MainWindow::resetDone, this, [this] { sound_.clear(); });
    connect(&window, &MainWindow::closing, this, [this] {
        if (timer_dialog_) {
            timer_dialog_->stop();
            delete timer_dialog_;
        }
    });
}

// The main window's members (the run control among them) are gone by the time its
// children go, so nothing here touches the window. The windows that read the draw pad
// and the sound device go first, before the devices themselves.
TimerPadSound::~TimerPadSound() {
    delete sound_output_;
    delete pad_window_.data();
    delete timer_dialog_.data();
}

void TimerPadSound::toggle_draw_pad() {
    const bool show = !pad_window_->isVisible();
    pad_window_->setVisible(show);
    window_.action(command_draw_pad)->setChecked(show);
    window_.activateWindow();  // the focus returns to the main window
}

void TimerPadSound::toggle_timer() {
    if (!timer_dialog_) return;
    const bool show = !timer_dialog_->isVisible();
    timer_dialog_->setVisible(show);
    window_.action(command_interrupt_timer)->setChecked(show);
}

} // namespace tallow
