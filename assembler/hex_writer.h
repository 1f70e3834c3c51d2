// Intel HEX output: 16-byte data records and the end record.
#pragma once

#include "text_output.h"

#include <cstdint>

namespace marlin {

/// Collects code bytes and writes them as data records of 16 bytes.
class HexWriter {
public:
    explicit HexWriter(TextOutput &out) : out_(out) {}

    /// Appends bytes (a line gives at most four); writes a record once 16 are pending.
    void add(const uint8_t *bytes, int count);
    /// Writes the pending bytes (if any) as one record; the caller then sets the
    /// record address and empties the buffer.
    void flush();
    /// Drops the pending bytes and starts the next record at `address`.
    void restart(int32_t address) {
        pending_ = 0;
        address_ = address;
    }
    void clear() { pending_ = 0; }
    /// The end record ":00000001FF".
    void end_record();
    /// The end record that carries the program's start address.
    void end_record(int32_t start);

    int pending() const { return pending_; }
    int32_t record_address() const { return address_; }

private:
    void record(int count);

    TextOutput &out_;
    uint8_t buffer_[20] = {};
    int pending_ = 0;
    int32_t address_ = 0;
};

} // namespace marlin
