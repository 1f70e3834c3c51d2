// A private directory for the fuzz targets that must hand their input over as files.
#include "scratch_dir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fuzz {

namespace {

// Prefers /dev/shm when it is writable and falls back to /tmp; mkdtemp overwrites the XXXXXX in
// place, which is why the buffer is passed and the changed pattern returned, and failure aborts.
std::string make_dir() {
    const char *base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/z80fuzz.XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern;
}

void remove_dir() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal at exit from throwing.
    std::filesystem::remove_all(scratch_dir(), ignored);
}

} // namespace

const std::string &scratch_dir() {
    // Never destroyed: the exit handler still needs it.
    static const std::string *dir = [] {
        // The exit handler is registered only after the directory exists, so it never runs for a
        // directory that was not made.
        auto *d = new std::string(make_dir());
        std::atexit(remove_dir);
        return d;
    }();
    return *dir;
}

void write_file(const std::string &path, const uint8_t *data, std::size_t size) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    // fwrite is skipped for empty input, leaving an empty file; fclose is checked because a
    // buffered write error may surface only there.
    if (!f || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
}

void remove_file(const std::string &path) { unlink(path.c_str()); }

// A missing file and an empty one both give "": streaming from an unopened buffer inserts nothing.
std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace fuzz
