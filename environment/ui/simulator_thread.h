// The Simulator command's run: the terminal window "Z80 Simulator" and the thread in
// which libkestrel.so is loaded and runs until the user quits.
#pragma once

#include "run_messages.h"
#include "simulator_run.h"
#include "terminal_window.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace bittern {

/// One simulator run at a time: opens the terminal window, starts the thread, passes
/// keys, CTL-BREAK and the close box to the thread's queue, and closes the window when
/// Kestrel returns.
class SimulatorThread : public QObject, public TerminalSession {
    Q_OBJECT
public:
    /// `mainWindow` owns the failure messages and comes to the front after a run.
    explicit SimulatorThread(QWidget *mainWindow = nullptr, QObject *parent = nullptr);
    ~SimulatorThread() override;

    /// The module file or path (tests use a renamed or missing one).
    void setModule(const QString &module);
    void setCharset(TerminalCharset charset);
    void setErrorMessage(ErrorMessageFunction show) { error_message_ = std::move(show); }

    /// Opens the window and starts the thread with the HEX file (none for an untitled
    /// document). False, after "Cannot create simulator-thread", when it cannot start.
    bool start(const std::optional<QString> &startFile);
    bool running() const { return window_ != nullptr; }
    /// The terminal window of the run in progress, or null.
    TerminalWindow *window() const { return window_; }
    /// Asks the run to end and waits for the thread (used when the program closes).
    void stop();

    // The terminal window's session.
    void key_typed(int ch) override;
    void break_pressed() override;
    void close_requested() override;
    int help_context() const override { return 800; }

signals:
    /// True when a run starts, false when it has ended: the Simulator and External
    /// computer commands are disabled in between.
    void runningChanged(bool running);
    void helpRequested(int context);

private slots:
    void threadFinished(int generation, int end, const QString &message);
    void libraryMessage(const QString &text);

private:
    void closeWindow();

    QPointer<QWidget> main_window_;
    SimulatorRun run_;
    TerminalCharset charset_ = TerminalCharset::ansi;
    QPointer<TerminalWindow> window_;
    ErrorMessageFunction error_message_ = showErrorMessage;
    int generation_ = 0;
};

} // namespace bittern
