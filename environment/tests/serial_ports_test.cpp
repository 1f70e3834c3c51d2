// The port dialog's list: serial devices found in a device folder and by the system, in order.
#include "serial_ports.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace bittern {
namespace {

TEST(SerialPorts, ListsSerialDevicesInNumericOrderUsbFirst) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps concurrent runs from sharing one folder.
    fs::path dev = fs::temp_directory_path() / ("serial_ports_" + std::to_string(::getpid()));
    fs::create_directories(dev);
    // Empty regular files, where only the names matter. Of these, tty1, bare ttyS, ttySx, sda,
    // ttyUSB0.lock and console must be left out.
    for (const char *name : {"ttyS10", "ttyS2", "ttyUSB1", "ttyUSB0", "ttyACM0", "tty1", "ttyS", "ttySx",
                             "sda", "ttyUSB0.lock", "console"})
        std::ofstream(dev / name) << "";
    std::string d = dev.string();

    // For this input the list is USB devices, then ACM, then the system-only /dev/ttyAMA0, then
    // ttyS. Numbers sort numerically, so 2 comes before 10, and ttyS2, found both ways, appears
    // once.
    auto ports = list_serial_ports(d, {d + "/ttyS2", "/dev/ttyAMA0"});
    EXPECT_EQ(ports, (std::vector<std::string>{d + "/ttyUSB0", d + "/ttyUSB1", d + "/ttyACM0", "/dev/ttyAMA0",
                                               d + "/ttyS2", d + "/ttyS10"}));
    fs::remove_all(dev);

    EXPECT_EQ(list_serial_ports(d, {"/dev/ttyUSB3"}), std::vector<std::string>{"/dev/ttyUSB3"})
        << "a missing folder leaves what the system reported";
}

} // namespace
} // namespace bittern
