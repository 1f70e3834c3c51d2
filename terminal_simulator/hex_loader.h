// Reads an Intel HEX file into the 64 KiB memory image.
#pragma once

#include <cstdint>
#include <string>

namespace kestrel {

/// What a load reports. On failure the records before the bad one are in memory anyway.
struct HexLoadResult {
    bool ok = false;
    uint16_t begin = 0; ///< address of the first record in the file
    uint16_t end = 0;   ///< last address of the last data record
    uint16_t entry = 0; ///< address of the end record; the caller puts it in PC
};

/// Loads `path` into `memory` (65,536 bytes). Only data (00) and end (01) records
/// are accepted; addresses past FFFF wrap to 0000 so that no byte leaves the image.
HexLoadResult load_hex(const std::string &path, uint8_t *memory);

} // namespace kestrel
