// The External computer command's run: the terminal window talking to a board on a serial port.
#include "serial_session.h"

#include "send_file_dialog.h"

#include <QThread>

namespace bittern {

SerialSession::SerialSession(QWidget *mainWindow, QObject *parent) : QObject(parent), main_window_(mainWindow) {}

SerialSession::~SerialSession() {
    // No signals from here: the receivers may be going away themselves.
    blockSignals(true);
    stop();
}

// Port "/dev/ttyUSB0" at 9600 gives "Z80 Terminal Emulator (/dev/ttyUSB0: 9600 Baud)".
QString SerialSession::title(const SerialSettings &settings) {
    return QStringLiteral("%1 (%2: %3 Baud)")
        .arg(QStringLiteral("Z80 Terminal Emulator"), QString::fromStdString(settings.port))
        .arg(settings.baud);
}

// The charset is stored for the next window and applied to an open window at once.
void SerialSession::setCharset(TerminalCharset charset) {
    charset_ = charset;
    if (window_)
        window_->setCharset(charset);
}

// These become the path and directory of the next send-file dialog.
void SerialSession::setSendFileDefaults(const QString &hexPath, const QString &outputDirectory) {
    hex_path_ = hexPath;
    output_directory_ = outputDirectory;
}

bool SerialSession::start(const SerialSettings &settings) {
    // A second start is refused while a window or thread still exists.
    if (window_ || thread_)
        return false;
    settings_ = settings;
    port_open_ = false;
    closing_ = false;
    quitting_ = false;
    emit runningChanged(true);

    // The window is made before the link, because its feed must exist before received is connected
    // below.
    window_ = new TerminalWindow(title(settings), this, charset_);
    connect(window_, &TerminalWindow::helpRequested, this, &SerialSession::helpRequested);
    window_->show();
    window_->raise();
    window_->activateWindow();

    thread_ = new QThread;
    thread_->setObjectName(QStringLiteral("serial terminal"));
    link_ = new SerialLink(settings);
    if (byte_writer_)
        link_->set_byte_writer(byte_writer_);
    // The link is created on this thread and then moved, so its queued slots run on the port's
    // thread.
    link_->moveToThread(thread_);

    // The board's bytes go straight from the port's thread into the window's feed, in order.
    std::shared_ptr<TerminalFeed> feed = window_->feed();
    // DirectConnection runs the lambda on the port's thread, so bytes reach the feed in order
    // without passing through the GUI event loop. The lambda holds the feed's shared pointer.
    connect(link_, &SerialLink::received, link_,
            [feed](const QByteArray &bytes) { feed->put(bytes.constData(), static_cast<size_t>(bytes.size())); },
            Qt::DirectConnection);
    connect(link_, &SerialLink::opened, this, &SerialSession::linkOpened);
    connect(link_, &SerialLink::openFailed, this, &SerialSession::openFailed);
    connect(link_, &SerialLink::writeFailed, this, [this](const QString &message) {
        if (!closing_)
            error_message_(window_, message);
    });
    // A failure of the system's own is shown without an owner, as the system reports it.
    connect(link_, &SerialLink::writeError, this, [this](const QString &message) {
        if (!closing_)
            error_message_(nullptr, message);
    });
    connect(link_, &SerialLink::portLost, this, &SerialSession::portLost);
    // quitting_ tells stop() that the thread's event loop is ending.
    connect(link_, &SerialLink::closed, this, [this] {
        quitting_ = true;
        if (thread_)
            thread_->quit();
    });
    connect(thread_, &QThread::finished, this, &SerialSession::threadFinished);

    thread_->start();
    // If the thread failed to start, the link and thread are deleted and the window is closed.
    // runningChanged(false) balances the true emitted above.
    if (!thread_->isRunning()) {
        delete link_;
        link_ = nullptr;
        delete thread_;
        thread_ = nullptr;
        closeWindow();
        emit runningChanged(false);
        error_message_(main_window_, QStringLiteral("Cannot create terminal-thread"));
        return false;
    }
    // open runs on the port's thread once its event loop starts.
    QMetaObject::invokeMethod(link_, &SerialLink::open, Qt::QueuedConnection);
    return true;
}

void SerialSession::linkOpened() {
    port_open_ = true;
    emit portOpened();
}

void SerialSession::openFailed(const QString &message) {
    // The message belongs to the terminal window, which then goes.
    closing_ = true;
    error_message_(window_, message);
    if (thread_) {
        quitting_ = true;
        thread_->quit();
    }
}

// port_open_ is cleared so F2 no longer opens a send dialog. A send in progress is stopped.
void SerialSession::portLost(const QString &message) {
    port_open_ = false;
    if (send_dialog_)
        send_dialog_->stopTransfer();
    if (!closing_)
        error_message_(window_, message);
}

// This path runs when the thread ends by itself, after a close or a failed open. wait() makes sure
// the thread has finished before the link and thread are deleted. The main window is raised before
// the terminal goes.
void SerialSession::threadFinished() {
    if (!thread_)
        return; // stop() has already ended the run
    thread_->wait();
    delete link_;
    link_ = nullptr;
    delete thread_;
    thread_ = nullptr;
    port_open_ = false;
    if (main_window_) {
        main_window_->raise();
        main_window_->activateWindow();
    }
    closeWindow();
    emit runningChanged(false);
}

// The send dialog is deleted before the window, because it is a child of the window and uses the
// link. setSession(nullptr) detaches the window from this session before it is deleted.
void SerialSession::closeWindow() {
    if (send_dialog_)
        delete send_dialog_.data();
    if (window_) {
        window_->feed()->close();
        window_->setSession(nullptr);
        delete window_.data();
    }
    window_ = nullptr;
}

// Unlike close_requested, this returns only after the port is closed and the thread has ended.
// With no thread it just closes the window.
void SerialSession::stop() {
    if (!thread_) {
        closeWindow();
        return;
    }
    closing_ = true;
    // Wake the port's thread if it waits for room in the feed, then close the port there.
    if (window_)
        window_->feed()->close();
    if (send_dialog_)
        send_dialog_->stopTransfer();
    link_->begin_closing();
    // Only a thread that still runs its event loop can take the call.
    if (!quitting_)
        QMetaObject::invokeMethod(link_, &SerialLink::close, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
    delete link_;
    link_ = nullptr;
    delete thread_;
    thread_ = nullptr;
    port_open_ = false;
    closeWindow();
    emit runningChanged(false);
}

// Each key becomes a queued write on the port's thread. Keys are dropped with no link or while
// closing.
void SerialSession::key_typed(int ch) {
    if (!link_ || closing_)
        return;
    QMetaObject::invokeMethod(link_, [link = link_, ch] { link->write_char(ch); }, Qt::QueuedConnection);
}

void SerialSession::break_pressed() {
    if (!link_ || closing_)
        return;
    QMetaObject::invokeMethod(link_, &SerialLink::send_break, Qt::QueuedConnection);
}

// This closes the port without waiting. The thread then ends through closed, quit and
// threadFinished.
void SerialSession::close_requested() {
    if (!link_ || closing_)
        return;
    closing_ = true;
    if (send_dialog_)
        send_dialog_->stopTransfer();
    link_->begin_closing();
    QMetaObject::invokeMethod(link_, &SerialLink::close, Qt::QueuedConnection);
}

bool SerialSession::command_key(int qt_key, Qt::KeyboardModifiers modifiers) {
    // Only Ctrl, Alt and Shift count, so other modifiers do not block a match. The result is true
    // when the key was used, and false lets the caller handle it.
    const auto chord = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    // Ctrl+C is the character 3 here, as board monitors expect; only Ctrl+Break breaks.
    if (qt_key == Qt::Key_C && chord == Qt::ControlModifier) {
        key_typed(3);
        return true;
    }
    if (qt_key != Qt::Key_F2 || chord)
        return false;
    openSendFile();
    return true;
}

void SerialSession::openSendFile() {
    // A send dialog opens only when the port is open, nothing is closing and no other send dialog
    // exists.
    if (!window_ || !link_ || !port_open_ || closing_ || send_dialog_)
        return;
    auto *dialog = new SendFileDialog(link_, hex_path_, output_directory_, settings_, window_);
    dialog->setErrorMessage(error_message_);
    // WA_DeleteOnClose deletes the dialog when it closes, which makes the QPointer send_dialog_
    // null. Window modality blocks only the terminal window, and open() does not block.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    send_dialog_ = dialog;
    dialog->open();
}

} // namespace bittern
