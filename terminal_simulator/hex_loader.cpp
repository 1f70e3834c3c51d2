// Reads an Intel HEX file into the 64 KiB memory image.
#include "hex_loader.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace kestrel {

namespace {

/// Each read takes at most this many characters of a line, its line end included.
constexpr int max_read = 79;

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

/// Reads the next piece of a line as a text-mode read would: CR LF becomes LF,
/// at most max_read characters, stopping after LF. False at end of file.
bool read_line(std::FILE *f, char (&line)[max_read + 1], int &length) {
    length = 0;
    while (length < max_read) {
        int c = std::fgetc(f);
        if (c == EOF)
            break;
        if (c == '\r') {
            int next = std::fgetc(f);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, f);
        }
        line[length++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    line[length] = '\0';
    return length > 0;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

/// Decodes the byte at `pos`; positions past the end of the line are not digits.
bool byte_at(const char *line, int length, int pos, int &value) {
    if (pos + 1 >= length)
        return false;
    int hi = hex_digit(line[pos]), lo = hex_digit(line[pos + 1]);
    if (hi < 0 || lo < 0)
        return false;
    value = hi * 16 + lo;
    return true;
}

} // namespace

HexLoadResult load_hex(const std::string &path, uint8_t *memory) {
    HexLoadResult result;
    // Only a regular file: a pipe or a device could block the monitor or never end.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return result;
    File file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return result;

    char line[max_read + 1];
    int length = 0;
    bool first = true;
    bool have_end = false;
    while (read_line(file.get(), line, length)) {
        if (line[0] != ':')
            return result;
        int count, high, low, type;
        if (!byte_at(line, length, 1, count) || !byte_at(line, length, 3, high) ||
            !byte_at(line, length, 5, low) || !byte_at(line, length, 7, type))
            return result;
        const int address = high * 256 + low;
        if (first) {
            result.begin = static_cast<uint16_t>(address);
            first = false;
        }
        if (type == 0x00) {
            int sum = count + high + low;
            int pos = 9;
            for (int i = 0; i < count; ++i, pos += 2) {
                int data;
                if (!byte_at(line, length, pos, data))
                    return result;
                memory[(address + i) & 0xFFFF] = static_cast<uint8_t>(data);
                sum += data;
            }
            int checksum;
            if (!byte_at(line, length, pos, checksum) || (sum + checksum) % 256 != 0)
                return result;
            result.end = static_cast<uint16_t>(address + count - 1);
            have_end = true;
        } else if (type == 0x01) {
            int checksum;
            if (count != 0 || !byte_at(line, length, 9, checksum) ||
                (count + high + low + 1 + checksum) % 256 != 0)
                return result;
            // With no data record the program is empty: it ends where it begins.
            if (!have_end)
                result.end = result.begin;
            result.entry = static_cast<uint16_t>(address);
            result.ok = true;
            return result;
        } else {
            return result;
        }
    }
    return result; // no end record
}

} // namespace kestrel
