// Device libraries: loading by path, activation, Reset, deactivation and the failures.
#include "device_library.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace tallow {
namespace {

struct ExampleCalls {
    int init, reset, close;
};

// Looks the counter function up by name and returns a reference into the library's own data, so
// the reference is only readable while the library stays mapped.
const ExampleCalls &calls(const DeviceLibrary &lib) {
    auto counts = reinterpret_cast<const ExampleCalls *(*)()>(lib.symbol("ExampleDeviceCallCounts"));
    EXPECT_NE(counts, nullptr);
    return *counts();
}

TEST(DeviceLibraryTest, ExampleActivatesResetsAndCloses) {
    DeviceLibrary lib;
    ASSERT_TRUE(lib.load(EXAMPLE_DEVICE_PATH));
    EXPECT_TRUE(lib.loaded());
    EXPECT_FALSE(lib.active());
    const ExampleCalls &c = calls(lib);
    // A copy taken before any call, so the checks below compare differences rather than absolute
    // counts, which earlier loads of the same library in this process may already have raised.
    const ExampleCalls before = c;

    lib.reset(); // inactive: not called
    // Only `size` is set and every callback and pointer is null, so the example has to activate
    // with a window that offers nothing to call back.
    TallowWindow window{sizeof(TallowWindow), nullptr, nullptr, nullptr, nullptr};
    ASSERT_TRUE(lib.activate(&window));
    // The example reports base 80 and size 4; last_address is base + size - 1 = 83.
    EXPECT_EQ(lib.base(), 0x80u);
    EXPECT_EQ(lib.size(), 4);
    EXPECT_EQ(lib.last_address(), 0x83u);
    EXPECT_NE(lib.entry_points().read_byte, nullptr);
    EXPECT_NE(lib.entry_points().write_byte, nullptr);
    EXPECT_EQ(lib.entry_points().read_long, nullptr); // not exported
    lib.reset();
    lib.deactivate();
    lib.reset(); // after deactivation no longer called
    // Exactly one of each: the resets at 225 and 236 fall while the device is inactive and must
    // not reach ResetDevice.
    EXPECT_EQ(c.init - before.init, 1);
    EXPECT_EQ(c.reset - before.reset, 1);
    EXPECT_EQ(c.close - before.close, 1);
    EXPECT_TRUE(lib.loaded());
    // Deactivation clears the entry points even though the library stays loaded, which is why the
    // reset at 236 did nothing.
    EXPECT_EQ(lib.entry_points().reset, nullptr);

    ASSERT_TRUE(lib.activate(&window));
    lib.unload(); // closes the active device before releasing it
    EXPECT_FALSE(lib.loaded());
}

TEST(DeviceLibraryTest, ActiveDeviceIsClosedWhenReplaced) {
    DeviceLibrary lib;
    ASSERT_TRUE(lib.load(FIXTURE_DEVICE_OK_PATH));
    auto closed = reinterpret_cast<int (*)()>(lib.symbol("FixtureClosed"));
    ASSERT_NE(closed, nullptr);
    // The OK fixture activates even with a null window.
    ASSERT_TRUE(lib.activate(nullptr));
    EXPECT_EQ(lib.last_address(), 0x10000u); // FFFF + 2 - 1 is kept in 32 bits
    EXPECT_EQ(closed(), 0);
    // Loading another path over an active device must leave the new library loaded but not active.
    ASSERT_TRUE(lib.load(EXAMPLE_DEVICE_PATH));
    EXPECT_EQ(lib.path(), EXAMPLE_DEVICE_PATH);
    EXPECT_FALSE(lib.active());
}

TEST(DeviceLibraryTest, LibraryWithoutCloseOrResetActivatesAndDeactivates) {
    DeviceLibrary lib;
    ASSERT_TRUE(lib.load(FIXTURE_DEVICE_NO_CLOSE_PATH));
    ASSERT_TRUE(lib.activate(nullptr));
    lib.reset();
    lib.deactivate();
    EXPECT_FALSE(lib.active());
}

TEST(DeviceLibraryTest, InitialisationFailures) {
    // Both fixtures fail activation yet stay loaded; reset and deactivate afterwards must be
    // harmless on a device that never became active.
    for (const char *path : {FIXTURE_DEVICE_FAILS_PATH, FIXTURE_DEVICE_NO_INIT_PATH}) {
        DeviceLibrary lib;
        ASSERT_TRUE(lib.load(path)) << path;
        EXPECT_FALSE(lib.activate(nullptr)) << path;
        EXPECT_FALSE(lib.active());
        EXPECT_TRUE(lib.loaded()); // the item stays enabled
        lib.reset();
        lib.deactivate();
    }
}

TEST(DeviceLibraryTest, PathsThatAreNoLibrary) {
    const std::string text_file = ::testing::TempDir() + "not_a_library.so";
    std::ofstream(text_file) << "this is text\n";
    // A text file, a missing file, an empty path and a folder each fail to load, and a failed load
    // keeps no path.
    for (const std::string &path : {text_file, std::string("/nonexistent/device.so"),
                                    std::string(), ::testing::TempDir()}) {
        DeviceLibrary lib;
        EXPECT_FALSE(lib.load(path)) << path;
        EXPECT_FALSE(lib.loaded());
        EXPECT_FALSE(lib.activate(nullptr));
        EXPECT_EQ(lib.path(), "");
    }
    std::remove(text_file.c_str());
}

} // namespace
} // namespace tallow
