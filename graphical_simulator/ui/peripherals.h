// The built-in peripherals and the custom device behind the Peripherals menu: their
// windows, the port router, the configured addresses and the device library.
#pragma once

#include "device_library.h"
#include "peripheral_config.h"
#include "port_router.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>

class QAction;
class QWidget;

namespace tallow {

class BarWindow;
class LedsWindow;
class PeripheralWindow;
class RunControl;
class Seg7Window;
class SliderWindow;
class SwitchesWindow;

/// Menu ids of the Peripherals menu that this class answers.
inline constexpr int command_switches = 401, command_leds = 402, command_slider = 403,
                     command_bar = 404, command_seg7 = 405, command_custom_device = 409;

class Peripherals : public QObject {
    Q_OBJECT
public:
    /// The windows are created hidden, owned by `main_window`. `config` holds the port
    /// addresses (the settings' copy, so that what the dialog sets is what is saved).
    Peripherals(RunControl &control, ConsolePort &console, PeripheralConfig &config,
                QWidget *main_window);
    ~Peripherals() override;

    PeripheralConfig &config() { return config_; }
    PortRouter &router() { return router_; }
    DeviceLibrary &device() { return device_; }
    SwitchesWindow *switches() const { return switches_; }
    LedsWindow *leds() const { return leds_; }
    SliderWindow *slider() const { return slider_; }
    BarWindow *bar() const { return bar_; }
    Seg7Window *seg7() const { return seg7_; }
    /// The window of a built-in peripheral, or nullptr (draw pad, sound, timer).
    PeripheralWindow *window(Peripheral p) const;

    /// The menu items 401 to 405 and 409; they become checkable and follow the windows
    /// and the device. Triggering them is left to the caller (see command()).
    void bind_action(int id, QAction *action);
    /// Runs a Peripherals command (401 to 405, 409); false for other ids.
    bool command(int id);
    /// Checked: uncheck and hide. Unchecked: check and show at the configured address.
    void toggle(Peripheral p);
    /// "&Custom device": activates an inactive device, deactivates an active one.
    void toggle_custom_device();

    /// The configured library path ("" for none).
    const QString &library_path() const { return library_path_; }
    /// Start-up: loads the configured library; a failure clears the path silently.
    void load_library_at_start(const QString &path);
    /// OK or Apply with a changed path: the old library goes, the new one is loaded
    /// inactive. A failure shows "Cannot load device library" over `owner`.
    void replace_library(const QString &path, QWidget *owner);
    /// "&Default": the library is closed and released at once; the path stays configured
    /// until OK or Apply.
    void unload_library();
    /// Reset: ResetDevice while the device is active.
    void reset_device() { call_library([this] { device_.reset(); }); }
    /// The main window closes: CloseDevice while the device is active, then release.
    void close_device_at_exit();

    /// How errors are shown (a message box with the error icon); tests replace it.
    std::function<void(QWidget *owner, const QString &text)> show_error;

signals:
    /// The switches or the slider changed while the processor was not running: the
    /// memory window and the stack list refresh.
    void input_changed();
    /// After a Peripherals command the keyboard focus returns to the main window.
    void focus_main_requested();

private:
    void update_custom_action();
    void call_library(const std::function<void()> &call);
    static void send_message(void *context, unsigned message, long wparam, long lparam);
    /// TallowWindow::request_interrupt: level 1 to 7, or 0 for the NMI.
    static void request_interrupt(void *context, int level);

    RunControl &control_;
    QWidget *main_window_;
    PeripheralConfig &config_;
    PortRouter router_;
    DeviceLibrary device_;
    QString library_path_;
    TallowWindow device_window_{};
    bool in_library_ = false;

    SwitchesWindow *switches_;
    LedsWindow *leds_;
    SliderWindow *slider_;
    BarWindow *bar_;
    Seg7Window *seg7_;
    std::map<int, QAction *> actions_;
};

} // namespace tallow
