// Which serial ports the port dialog offers; no Qt.
#include "serial_ports.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <tuple>

namespace bittern {
namespace {

// Device name prefixes in the order they are offered; anything else sorts between ACM and S.
constexpr std::array<std::string_view, 3> prefixes = {"ttyUSB", "ttyACM", "ttyS"};
constexpr int other_group = 2, builtin_group = 3;

/// The prefix group of a device's file name, or -1 if it is not a numbered serial device.
int group_of(std::string_view name) {
    for (size_t i = 0; i < prefixes.size(); ++i) {
        if (name.size() > prefixes[i].size() && name.substr(0, prefixes[i].size()) == prefixes[i] &&
            std::all_of(name.begin() + prefixes[i].size(), name.end(),
                        [](unsigned char c) { return std::isdigit(c); }))
            return i == 2 ? builtin_group : static_cast<int>(i);
    }
    return -1;
}

/// Sort key: group, then the name with its trailing number compared as a number.
std::tuple<int, std::string, unsigned long long, std::string> sort_key(const std::string &path) {
    std::string name = std::filesystem::path(path).filename().string();
    int group = group_of(name);
    if (group < 0)
        group = other_group;
    size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    std::string number = name.substr(digits);
    unsigned long long value = number.empty() || number.size() > 18 ? 0 : std::stoull(number);
    return {group, name.substr(0, digits), value, path};
}

} // namespace

std::vector<std::string> list_serial_ports(const std::string &dev_dir, const std::vector<std::string> &detected) {
    std::vector<std::string> ports(detected.begin(), detected.end());
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(dev_dir, error)) {
        std::string name = entry.path().filename().string();
        if (group_of(name) >= 0)
            ports.push_back(entry.path().string());
    }
    std::sort(ports.begin(), ports.end(),
              [](const std::string &a, const std::string &b) { return sort_key(a) < sort_key(b); });
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}

} // namespace bittern
