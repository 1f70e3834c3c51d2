// The main window "PLOVER_MAIN": menus, toolbar, status bar, the four views, the commands.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

#include <functional>

#include "io_screen.h"
#include "port_settings.h"
#include "run_control.h"

class QLabel;
class QSplitter;
class QHBoxLayout;

namespace tallow {

class HelpWindow;
class IoWindow;
class MemoryWindow;
class ProgramView;
class RegisterWindow;
class StateWindows;

/// The listing named on the command line: every argument after the program's name,
/// joined by blanks, so an unquoted path with blanks still names one file.
QString listing_path_from_arguments(const QStringList &arguments);

class MainWindow : public QMainWindow, private RunObserver, private IoConsole::Listener {
    Q_OBJECT
public:
    /// `settings`: as read at start; the window keeps them (settings()) until exit.
    explicit MainWindow(const Settings &settings = Settings(), QWidget *parent = nullptr);
    ~MainWindow() override;

    /// Loads a listing without dialog (command line); shows the loader's messages.
    bool load_listing(const QString &path);
    /// File > Open: the dialog, then the load.
    void open_file();

    /// A command by id ("action_<id>"): connect to triggered() to serve it.
    QAction *action(int id) const;
    RunControl &run_control() { return control_; }
    IoConsole &console() { return console_; }
    Settings &settings() { return settings_; }
    ProgramView *program_view() const { return program_view_; }
    IoWindow *io_window() const { return io_window_; }
    RegisterWindow *register_window() const { return register_window_; }
    MemoryWindow *memory_window() const { return memory_window_; }
    /// The register, memory and stack windows and the peripherals, wired to the commands.
    StateWindows *state_windows() const { return state_windows_; }
    QSplitter *splitter() const { return splitter_; }
    /// The share of the lower area given to the program view, in 1/10000.
    int split() const { return split_; }
    /// Text of part 0 to 3 of the status bar.
    QString status_text(int part) const;

    /// How message boxes are shown; tests put a recorder here. Returns the button pressed.
    using MessageHook = std::function<QMessageBox::StandardButton(
        QMessageBox::Icon, const QString &title, const QString &text, QMessageBox::StandardButtons)>;
    void set_message_hook(MessageHook hook) { message_hook_ = std::move(hook); }

public slots:
    /// PC was changed by hand (register window, tests): enables the Execute commands after
    /// a load without entry point, moves the current line, refreshes the state views.
    void pc_set_by_hand();
    /// Shows the I/O window (split 7000, menu check, keyboard focus).
    void show_io_window();

signals:
    /// Before each execution command: the register window's fields into the processor.
    void takeRegisterFields();
    /// A run begins: grey the register, memory and stack views.
    void runStarted();
    /// An execution command ended: refresh the register, memory and stack views.
    void executionEnded();
    /// A listing was loaded or reloaded (Open, command line, Reset, "&List file").
    void programLoaded();
    /// Reset was chosen, whether or not the reload succeeded (custom devices reset here).
    void resetDone();
    /// The main window is closing: dialogs and devices end here.
    void closing();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // RunObserver
    void status_changed() override;
    void cycles_changed() override;
    void interrupt_state_changed(bool enabled) override;
    void commands_enabled_changed(bool enabled) override;
    void auto_step_timer(bool running) override;
    bool confirm_outside_program() override;
    void halted_refused() override;
    void take_register_fields() override { emit takeRegisterFields(); }
    void focus_console() override;
    void run_started() override;
    void execution_ended() override;
    void pump() override;
    // IoConsole::Listener
    void console_show_requested() override { show_io_window(); }

    void create_state_windows(QHBoxLayout *row);
    void create_status_bar();
    void connect_commands();
    void update_title();
    void set_split(int split);
    void apply_split();
    void toggle_io_window(bool visible);
    void toggle_list_file(bool full);
    void reset_command();
    void show_help();
    void show_about();
    /// After a load or Reset: the missing entry point's warning, the views, programLoaded.
    void after_load(const RunControl::LoadOutcome &outcome);
    QMessageBox::StandardButton message(QMessageBox::Icon icon, const QString &title,
                                        const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    Settings settings_;
    IoConsole console_;
    RunControl control_{console_};
    QList<QAction *> actions_;
    ProgramView *program_view_ = nullptr;
    IoWindow *io_window_ = nullptr;
    QSplitter *splitter_ = nullptr;
    RegisterWindow *register_window_ = nullptr;
    MemoryWindow *memory_window_ = nullptr;
    StateWindows *state_windows_ = nullptr;
    QWidget *status_row_ = nullptr;
    QLabel *status_parts_[4] = {};
    HelpWindow *help_window_ = nullptr;
    QTimer auto_timer_;
    int split_ = 10000;
    bool cycles_pending_ = false;
    QElapsedTimer repaint_clock_;
    MessageHook message_hook_;
};

} // namespace tallow
