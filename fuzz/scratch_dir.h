// A private directory for the fuzz targets that must hand their input over as files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

/// Creates the process's scratch directory once (in /dev/shm when it exists, so that
/// the file round trip stays in memory) and returns its path. It is removed at exit.
const std::string &scratch_dir();

/// Writes `size` bytes to `path`, replacing the file; aborts when that fails, since a
/// harness that cannot write its input tests nothing.
void write_file(const std::string &path, const uint8_t *data, std::size_t size);

/// Removes `path` if it exists.
void remove_file(const std::string &path);

/// The whole content of `path`, or "" when it cannot be read.
std::string read_file(const std::string &path);

} // namespace fuzz
