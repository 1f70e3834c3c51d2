// How the terminal shows the bytes 128-255: as Windows-1252 (ANSI) or code page 437 (MS-DOS).
#pragma once

#include <cstdint>

namespace bittern {

/// The character-set setting: 0 ANSI, 1 MS-DOS.
enum class TerminalCharset { ansi = 0, ms_dos = 1 };

/// The Unicode code point drawn for one screen byte. Bytes below 128 are ASCII in both;
/// the five bytes Windows-1252 leaves undefined are drawn as blanks.
char16_t terminal_char(uint8_t byte, TerminalCharset charset);

} // namespace bittern
