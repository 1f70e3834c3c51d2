// Which serial ports the port dialog offers; no Qt.
#pragma once

#include <string>
#include <vector>

namespace bittern {

/// The serial devices found in `dev_dir` (ttyUSB*, ttyACM*, ttyS* followed by digits, as full
/// paths) together with `detected` (what the system's port enumeration reported), without
/// duplicates: USB adapters first, then ACM devices, the other detected ports, and the
/// built-in ttyS ports last, each group in numeric order (ttyS2 before ttyS10).
std::vector<std::string> list_serial_ports(const std::string &dev_dir, const std::vector<std::string> &detected);

} // namespace bittern
