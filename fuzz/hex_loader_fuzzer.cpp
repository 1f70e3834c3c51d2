// Fuzzes the HEX loader on a file's bytes, loaded into an image of exactly 64 KiB.
#include "hex_loader.h"
#include "scratch_dir.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    static const std::string path = fuzz::scratch_dir() + "/input.hex";
    fuzz::write_file(path, data, size);

    // A heap block of the exact size, so that AddressSanitizer sees any byte
    // written past the image.
    std::unique_ptr<uint8_t[]> memory(new uint8_t[0x10000]());
    const kestrel::HexLoadResult result = kestrel::load_hex(path, memory.get());
    if (!result.ok && result.entry != 0)
        std::abort(); // only an end record sets the entry point

    // Loading the same bytes again gives the same image and the same report.
    std::unique_ptr<uint8_t[]> again(new uint8_t[0x10000]());
    const kestrel::HexLoadResult second = kestrel::load_hex(path, again.get());
    if (second.ok != result.ok || second.begin != result.begin || second.end != result.end ||
        second.entry != result.entry || std::memcmp(memory.get(), again.get(), 0x10000) != 0)
        std::abort();
    return 0;
}
