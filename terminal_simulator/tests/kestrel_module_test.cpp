// libkestrel.so loaded with dlopen and driven through its C structure from another thread.
#include "kestrel_api.h"
#include "message_queue.h"
#include "module_loader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

/// The window side: collects TM_PUTCHAR text and lets the test wait for it.
class Window {
public:
    platform::TerminalLink link{[this](unsigned message, long wparam, long lparam) {
                                    std::lock_guard<std::mutex> lock(mutex_);
                                    if (message == TM_PUTCHAR && lparam == 0)
                                        text_ += static_cast<char>(wparam);
                                    changed_.notify_all();
                                },
                                [this](const char *text) { boxes_ += text; }};

    /// Waits until the text ends with `tail` (at most five seconds).
    bool wait_for_tail(const std::string &tail) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] {
            return text_.size() >= tail.size() &&
                   text_.compare(text_.size() - tail.size(), tail.size(), tail) == 0;
        });
    }
    void type(const std::string &keys) {
        for (char c : keys)
            link.input().post_char(static_cast<unsigned char>(c));
    }
    std::string text() {
        std::lock_guard<std::mutex> lock(mutex_);
        return text_;
    }
    std::string boxes_;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string text_;
};

/// Runs Kestrel in a thread of its own; closes the window and joins on the way out,
/// also when an assertion failed halfway.
class Simulator {
public:
    Simulator(KestrelFunction kestrel, Window &window, char *path)
        : window_(window), thread_([=, &window] { kestrel(window.link.window(), path); }) {}
    ~Simulator() { join(); }
    void join() {
        if (!thread_.joinable())
            return;
        window_.link.input().post_quit();
        thread_.join();
    }

private:
    Window &window_;
    std::thread thread_;
};

KestrelFunction bind(platform::Module &module) {
    if (!module.load(KESTREL_MODULE_PATH))
        return nullptr;
    return reinterpret_cast<KestrelFunction>(module.symbol("Kestrel"));
}

} // namespace

TEST(KestrelModule, PromptsRunsCommandsAndQuitsOnQ) {
    platform::Module module;
    KestrelFunction kestrel = bind(module);
    ASSERT_NE(kestrel, nullptr);

    Window window;
    char path[256];
    std::snprintf(path, sizeof path, "%s/good", KESTREL_FIXTURES);
    const std::string typed = path;
    Simulator simulator(kestrel, window, path);
    ASSERT_TRUE(window.wait_for_tail("Entry point  : 0100\r\n$ "));
    window.type("X\r");
    ASSERT_TRUE(window.wait_for_tail("PC=0100 SP=FFFF IX=0000 IY=0000\r\n$ "));
    window.type("Q\r");
    simulator.join();
    EXPECT_EQ(window.text().substr(0, 20), "\fZ80 SIMULATOR  vers");
    EXPECT_EQ(std::string(path), typed); // the caller's buffer is left as it was
    EXPECT_EQ(window.boxes_, "");
}

TEST(KestrelModule, BreakAndQuitReachAHaltedProgram) {
    platform::Module module;
    KestrelFunction kestrel = bind(module);
    ASSERT_NE(kestrel, nullptr);

    Window window;
    std::string path = std::string(KESTREL_FIXTURES) + "/halt.hex";
    Simulator simulator(kestrel, window, path.data());
    ASSERT_TRUE(window.wait_for_tail("$ "));
    window.type("G\r");
    ASSERT_TRUE(window.wait_for_tail("$ G\r\n"));
    window.link.input().post_break(); // CTL-BREAK: banner again, start file again
    ASSERT_TRUE(window.wait_for_tail("Entry point  : 0100\r\n$ "));
    window.type("G\r");
    ASSERT_TRUE(window.wait_for_tail("$ G\r\n"));
    simulator.join(); // the window closes: quit
    const std::string text = window.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);
}
