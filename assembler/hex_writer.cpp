// Data and end records of the HEX file.
#include "hex_writer.h"

#include <cstdio>
#include <cstring>

namespace marlin {

// Bytes beyond the 20-byte buffer are dropped; since a line adds at most four, pending stays at or
// below 19. For example, 14 pending plus 4 gives 18: one 16-byte record goes out at address_,
// address_ advances by 16, and the remaining 2 bytes move to the front.
void HexWriter::add(const uint8_t *bytes, int count) {
    for (int i = 0; i < count && pending_ < 20; ++i) buffer_[pending_++] = bytes[i];
    if (pending_ >= 16) {
        record(16);
        address_ = static_cast<int32_t>(static_cast<uint32_t>(address_) + 16);
        std::memmove(buffer_, buffer_ + 16, size_t(pending_ - 16));
        pending_ -= 16;
    }
}

void HexWriter::flush() {
    if (pending_ > 0) record(pending_ > 16 ? 16 : pending_);
}

void HexWriter::record(int count) {
    char line[64];
    uint32_t a = static_cast<uint32_t>(address_);
    int n = std::snprintf(line, sizeof line, ":%02X%04X00", count, a);
    // The checksum is the two's complement of the low byte of count plus both address bytes plus
    // the data. Record type 00 adds nothing to the sum.
    unsigned sum = unsigned(count) + ((a >> 8) & 0xFF) + (a & 0xFF);
    static const char hex[] = "0123456789ABCDEF";
    for (int i = 0; i < count; ++i) {
        line[n++] = hex[buffer_[i] >> 4];
        line[n++] = hex[buffer_[i] & 15];
        sum += buffer_[i];
    }
    n += std::snprintf(line + n, sizeof line - size_t(n), "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
    out_.write({line, size_t(n)});
}

void HexWriter::end_record() { out_.write(":00000001FF\n"); }

// For start 0100h: 1 + 0 + 1 (type) is 2, so the checksum is FE and the line reads ":00010001FE".
void HexWriter::end_record(int32_t start) {
    unsigned hi = (uint32_t(start) >> 8) & 0xFF, lo = uint32_t(start) & 0xFF;
    char line[32];
    int n = std::snprintf(line, sizeof line, ":00%02X%02X01%02X\n", hi, lo,
                          (256 - (hi + lo + 1) % 256) % 256);
    out_.write({line, size_t(n)});
}

} // namespace marlin
