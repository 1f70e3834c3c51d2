// Runs scripted monitor sessions for the tests: keys in, terminal text out.
#pragma once

#include "monitor.h"
#include "stream_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

/// A 64 KiB image and a way to run the monitor over it with a key script.
class Session : public testing::Test {
protected:
    std::vector<uint8_t> memory = std::vector<uint8_t>(0x10000, 0);
    z80::Z80State state; // the processor state when the session ended

    /// Runs the monitor until the keys run out (quit); returns the text after the banner.
    std::string run(const std::string &keys, const char *start_file = nullptr) {
        std::size_t next = 0;
        std::string out;
        kestrel::StreamHost host(
            [&] { return next < keys.size() ? static_cast<unsigned char>(keys[next++]) : -1; },
            [&](int ch) { out += static_cast<char>(ch); });
        kestrel::Monitor monitor(host, memory.data(), start_file);
        monitor.run();
        state = monitor.state();
        const std::string head = std::string("\f") + kestrel::banner + "\r\n";
        EXPECT_EQ(out.substr(0, head.size()), head);
        return out.size() >= head.size() ? out.substr(head.size()) : out;
    }

    void poke(uint16_t address, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes)
            memory[address++] = b;
    }
};
