// The External computer command's run: the terminal window talking to a board on a serial port.
#pragma once

#include "run_messages.h"
#include "send_file_dialog.h"
#include "serial_link.h"
#include "serial_settings.h"
#include "terminal_window.h"

#include <QObject>
#include <QPointer>

class QThread;

namespace bittern {

/// One serial terminal at a time: the window "Z80 Terminal Emulator (port: baud Baud)",
/// the port in a thread of its own (SerialLink), typed characters to the board, the board's
/// bytes to the screen, CTL-BREAK, F2 to send a file, F1 help context 900. Closing the
/// window releases the port; runningChanged(false) comes once it is free again.
class SerialSession : public QObject, public TerminalSession {
    Q_OBJECT
public:
    /// `mainWindow` owns "Cannot create terminal-thread" and comes to the front after a run.
    explicit SerialSession(QWidget *mainWindow = nullptr, QObject *parent = nullptr);
    ~SerialSession() override;

    void setCharset(TerminalCharset charset);
    void setErrorMessage(ErrorMessageFunction show) { error_message_ = std::move(show); }
    /// What F2 offers: the document's HEX path (empty when untitled) and the folder where
    /// Browse starts (the output directory, or empty).
    void setSendFileDefaults(const QString &hexPath, const QString &outputDirectory);
    /// Replaces how bytes are put on the port, for the next start (tests).
    void setByteWriter(SerialLink::ByteWriter writer) { byte_writer_ = std::move(writer); }

    /// Opens the terminal window and starts the port's thread, which opens the port; false,
    /// after "Cannot create terminal-thread", when the thread cannot start. A port that
    /// cannot be opened is reported later ("Cannot open %s") and ends the run.
    bool start(const SerialSettings &settings);
    bool running() const { return window_ != nullptr; }
    /// True between the port's opening and the end of the run (or the port's loss).
    bool portOpen() const { return port_open_; }
    TerminalWindow *window() const { return window_; }
    /// The F2 dialog while it is open, or null.
    SendFileDialog *sendFileDialog() const { return send_dialog_; }
    /// Ends the run at once and waits for the port's thread (used when the program closes).
    void stop();

    /// "Z80 Terminal Emulator (%s: %d Baud)".
    static QString title(const SerialSettings &settings);

    // The terminal window's session.
    void key_typed(int ch) override;
    void break_pressed() override;
    void close_requested() override;
    int help_context() const override { return 900; }
    /// F2 opens "SendFileDlg"; Ctrl+C is sent as the character 3.
    bool command_key(int qt_key, Qt::KeyboardModifiers modifiers) override;

signals:
    /// True when a run starts, false when it has ended and the port is released.
    void runningChanged(bool running);
    void helpRequested(int context);
    /// The port is open and the terminal talks to the board.
    void portOpened();

private:
    void openSendFile();
    void linkOpened();
    void openFailed(const QString &message);
    void portLost(const QString &message);
    void threadFinished();
    void closeWindow();

    QPointer<QWidget> main_window_;
    QPointer<TerminalWindow> window_;
    QPointer<SendFileDialog> send_dialog_;
    QThread *thread_ = nullptr;
    SerialLink *link_ = nullptr;
    SerialSettings settings_;
    TerminalCharset charset_ = TerminalCharset::ansi;
    QString hex_path_, output_directory_;
    SerialLink::ByteWriter byte_writer_;
    ErrorMessageFunction error_message_ = showErrorMessage;
    bool port_open_ = false;
    bool closing_ = false;
    bool quitting_ = false; ///< the port's thread was told to end
};

} // namespace bittern
