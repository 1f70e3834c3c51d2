// One run of the terminal-mode simulator: libkestrel.so loaded in a thread of its own,
// its output handed on, its keyboard, CTL-BREAK and quit messages queued to it.
#pragma once

#include "message_queue.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace bittern {

/// How the simulator thread ended.
enum class SimulatorEnd {
    returned,    ///< Kestrel returned (Q, the close box, or its own failure)
    cannot_load, ///< the module could not be loaded
    cannot_run,  ///< the module has no Kestrel export
};

/// What the run reports; every function is called from the simulator thread.
struct SimulatorCallbacks {
    /// One TM_PUTCHAR parameter, in the order the simulator wrote them.
    std::function<void(long wparam)> output;
    /// The library's own message ("KESTREL: insufficient memory"); must not block.
    std::function<void(const std::string &text)> message_box;
    /// The thread's last act; `message` is "Cannot load ..." or "Cannot run KESTREL"
    /// for the two failures, empty otherwise.
    std::function<void(SimulatorEnd end, const std::string &message)> finished;
};

/// Runs Kestrel in its own thread. Only one run per object at a time.
class SimulatorRun {
public:
    /// `module` is a file name looked for beside the program first, or a path.
    explicit SimulatorRun(std::string module = "libkestrel.so");
    ~SimulatorRun();
    SimulatorRun(const SimulatorRun &) = delete;
    SimulatorRun &operator=(const SimulatorRun &) = delete;

    /// Starts the thread; false when it cannot be created or a run is in progress.
    /// `start_file` is the HEX file to load, or none for an untitled document.
    bool start(std::optional<std::string> start_file, SimulatorCallbacks callbacks);

    /// Keyboard, CTL-BREAK and quit messages for the simulator thread.
    platform::MessageQueue &input() { return link_->input(); }
    /// True from start() until the thread has made its last callback.
    bool running() const { return running_.load(); }
    /// Asks the run to end (the quit message) and waits for the thread.
    void stop();
    /// Waits for the thread of a run that ended or was asked to end.
    void join();

    const std::string &module() const { return module_; }
    /// Another module for the next run (tests use a renamed or missing one).
    void set_module(std::string module) { module_ = std::move(module); }

private:
    void thread_main(std::optional<std::string> start_file);

    std::string module_;
    SimulatorCallbacks callbacks_;
    std::unique_ptr<platform::TerminalLink> link_;
    std::thread thread_;
    std::atomic<bool> running_{false};
};

} // namespace bittern
