// The interrupt timer, the toolbar's interrupt buttons, the draw pad and the sound device
// as the main window carries them: their commands, windows and port routing.
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

#include "device_ports.h"
#include "draw_pad.h"
#include "draw_pad_window.h"
#include "interrupt_line.h"
#include "sound_device.h"
#include "timer_dialog.h"

class QAction;

namespace tallow {

class MainWindow;
class SoundOutput;

/// Menu and toolbar ids served here.
inline constexpr int command_draw_pad = 406, command_interrupt_timer = 407,
                     command_interrupt_1 = 701, command_interrupt_2 = 702;

/// Builds the timer dialog, the draw pad window and the sound output for `window`, serves
/// commands 406, 407, 701 and 702, and puts the draw pad, the sound device and the custom
/// device's access entry points on the processor's bus in front of `builtin` (the router
/// of the console and the built-in peripherals).
class TimerPadSound : public QObject {
    Q_OBJECT
public:
    TimerPadSound(MainWindow &window, PortBus &builtin, const PeripheralConfig &config,
                  const DeviceLibrary *device);
    ~TimerPadSound() override;

    DrawPad &draw_pad() { return pad_; }
    SoundDevice &sound() { return sound_; }
    DevicePorts &ports() { return ports_; }
    TimerDialog *timer_dialog() const { return timer_dialog_.data(); }
    DrawPadWindow *draw_pad_window() const { return pad_window_.data(); }
    SoundOutput *sound_output() const { return sound_output_; }

    /// "&Draw pad": shows or hides the window, the menu item follows.
    void toggle_draw_pad();
    /// "&Interrupt timer": shows or hides the dialog; a started timer keeps running.
    void toggle_timer();

private:
    /// Requests go to the run control, which also wakes a halted processor.
    class RunControlLine : public InterruptLine {
    public:
        explicit RunControlLine(MainWindow &window) : window_(window) {}
        void raise(int level) override;

    private:
        MainWindow &window_;
    };

    MainWindow &window_;
    RunControlLine line_;
    DrawPad pad_;
    SoundDevice sound_;
    DevicePorts ports_;
    QPointer<TimerDialog> timer_dialog_;
    QPointer<DrawPadWindow> pad_window_;
    SoundOutput *sound_output_;
};

} // namespace tallow
