// The simulator thread and its terminal window.
#include "simulator_thread.h"

namespace bittern {

// The main window is held in a QPointer, so it reads as null after that window is destroyed.
SimulatorThread::SimulatorThread(QWidget *mainWindow, QObject *parent)
    : QObject(parent), main_window_(mainWindow) {}

// With signals blocked, the runningChanged(false) that stop() would emit never reaches anyone.
SimulatorThread::~SimulatorThread() {
    // No signals from here: the receivers may be going away themselves.
    blockSignals(true);
    stop();
}

void SimulatorThread::setModule(const QString &module) { run_.set_module(module.toStdString()); }

// The charset is stored for the next window and is also applied at once to a window that is open.
void SimulatorThread::setCharset(TerminalCharset charset) {
    charset_ = charset;
    if (window_)
        window_->setCharset(charset);
}

// A second start while a window exists is refused. runningChanged(true) is emitted before anything
// can fail, and the failure path pairs it with false.
bool SimulatorThread::start(const std::optional<QString> &startFile) {
    if (window_)
        return false;
    emit runningChanged(true);
    window_ = new TerminalWindow(QStringLiteral("Z80 Simulator"), this, charset_);
    connect(window_, &TerminalWindow::helpRequested, this, &SimulatorThread::helpRequested);
    window_->show();
    window_->raise();
    window_->activateWindow();

    std::optional<std::string> file;
    if (startFile)
        file = startFile->toStdString();
    std::shared_ptr<TerminalFeed> feed = window_->feed();
    SimulatorCallbacks callbacks;
    // The callback holds its own shared_ptr to the feed, so the feed object lives as long as the
    // callback does, even after the window is deleted.
    callbacks.output = [feed](long wparam) { feed->put(wparam); };
    // The message and finish callbacks are called from the run's side; queued invokeMethod runs
    // the named slots in this object's thread.
    callbacks.message_box = [this](const std::string &text) {
        QMetaObject::invokeMethod(this, "libraryMessage", Qt::QueuedConnection,
                                  Q_ARG(QString, QString::fromStdString(text)));
    };
    // Each start gets a new generation number. A finish report that carries an older number, from
    // a run that stop() already ended, is ignored by threadFinished.
    const int generation = ++generation_;
    callbacks.finished = [this, generation](SimulatorEnd end, const std::string &message) {
        QMetaObject::invokeMethod(this, "threadFinished", Qt::QueuedConnection,
                                  Q_ARG(int, generation), Q_ARG(int, static_cast<int>(end)),
                                  Q_ARG(QString, QString::fromStdString(message)));
    };
    if (!run_.start(std::move(file), std::move(callbacks))) {
        closeWindow();
        emit runningChanged(false);
        error_message_(main_window_, QStringLiteral("Cannot create simulator-thread"));
        return false;
    }
    return true;
}

// The order is join the thread, raise the main window, close the terminal window, then announce
// the end. An error is shown only when the run ended some way other than returned.
void SimulatorThread::threadFinished(int generation, int end, const QString &message) {
    if (generation != generation_ || !window_)
        return; // a run that stop() has already ended
    run_.join();
    if (main_window_) {
        main_window_->raise();
        main_window_->activateWindow();
    }
    closeWindow();
    emit runningChanged(false);
    if (static_cast<SimulatorEnd>(end) != SimulatorEnd::returned)
        error_message_(main_window_, message);
}

void SimulatorThread::libraryMessage(const QString &text) { error_message_(main_window_, text); }

// Closing the feed wakes a producer waiting for room. Clearing the session keeps the dying window
// from calling back into this object.
void SimulatorThread::closeWindow() {
    if (window_) {
        window_->feed()->close();
        window_->setSession(nullptr);
        delete window_.data();
    }
    window_ = nullptr;
}

// When neither a window nor a live run exists, join only collects a thread that has already ended.
// runningChanged(false) is emitted only if a window was open.
void SimulatorThread::stop() {
    if (!window_ && !run_.running()) {
        run_.join();
        return;
    }
    // Wake a producer that waits for room, so the quit message can be read.
    if (window_)
        window_->feed()->close();
    run_.stop();
    bool was_running = window_ != nullptr;
    closeWindow();
    if (was_running)
        emit runningChanged(false);
}

void SimulatorThread::key_typed(int ch) { run_.input().post_char(ch); }
void SimulatorThread::break_pressed() { run_.input().post_break(); }
// The close box only posts a quit request; the window closes when the thread's finish report
// arrives in threadFinished.
void SimulatorThread::close_requested() { run_.input().post_quit(); }

} // namespace bittern
