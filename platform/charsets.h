// The two 8-bit character sets the suite shows bytes 128-255 in: Windows-1252 (ANSI) and
// code page 437 (MS-DOS).
#pragma once

#include <cstdint>

namespace platform {

/// The Unicode code point of a Windows-1252 byte; the five bytes it leaves undefined
/// are drawn as blanks.
char16_t windows1252_char(uint8_t byte);

/// The Unicode code point of a code page 437 byte (bytes below 128 are ASCII).
char16_t cp437_char(uint8_t byte);

} // namespace platform
