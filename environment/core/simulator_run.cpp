// The simulator thread: loads libkestrel.so in that thread, calls Kestrel, unloads it.
#include "simulator_run.h"

#include "kestrel_api.h"
#include "module_loader.h"
#include "module_messages.h"

#include <cstring>
#include <vector>

namespace bittern {

SimulatorRun::SimulatorRun(std::string module)
    : module_(std::move(module)), link_(std::make_unique<platform::TerminalLink>(nullptr)) {}

SimulatorRun::~SimulatorRun() { stop(); }

bool SimulatorRun::start(std::optional<std::string> start_file, SimulatorCallbacks callbacks) {
    if (running_.load())
        return false;
    join();
    callbacks_ = std::move(callbacks);
    // A fresh queue per run: keys typed into an earlier window do not carry over.
    link_ = std::make_unique<platform::TerminalLink>(
        [this](unsigned message, long wparam, long) {
            if (message == TM_PUTCHAR && callbacks_.output)
                callbacks_.output(wparam);
        },
        [this](const char *text) {
            if (callbacks_.message_box)
                callbacks_.message_box(text ? text : "");
        });
    running_ = true;
    try {
        thread_ = std::thread(&SimulatorRun::thread_main, this, std::move(start_file));
    } catch (...) {
        running_ = false;
        return false;
    }
    return true;
}

void SimulatorRun::thread_main(std::optional<std::string> start_file) {
    SimulatorEnd end = SimulatorEnd::returned;
    std::string message;
    {
        platform::Module module;
        if (!module.load(module_)) {
            end = SimulatorEnd::cannot_load;
            message = cannot_load_message(module_, module);
        } else if (auto kestrel = reinterpret_cast<KestrelFunction>(module.symbol("Kestrel"));
                   !kestrel) {
            end = SimulatorEnd::cannot_run;
            message = "Cannot run KESTREL";
        } else {
            // The library may upper-case the name and append ".hex": give it room.
            std::vector<char> buffer;
            if (start_file) {
                buffer.assign(start_file->size() + 260, '\0');
                std::memcpy(buffer.data(), start_file->data(), start_file->size());
            }
            kestrel(link_->window(), start_file ? buffer.data() : nullptr);
        }
        // The module is unloaded here, in its own thread, before the run is reported done.
    }
    auto finished = callbacks_.finished;
    running_ = false;
    if (finished)
        finished(end, message);
}

void SimulatorRun::stop() {
    if (thread_.joinable()) {
        link_->input().post_quit();
        thread_.join();
    }
}

void SimulatorRun::join() {
    if (thread_.joinable())
        thread_.join();
}

} // namespace bittern
