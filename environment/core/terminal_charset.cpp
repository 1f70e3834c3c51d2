// The terminal's character-set setting applied to one screen byte.
#include "terminal_charset.h"

#include "charsets.h"

namespace bittern {

char16_t terminal_char(uint8_t byte, TerminalCharset charset) {
    return charset == TerminalCharset::ms_dos ? platform::cp437_char(byte)
                                              : platform::windows1252_char(byte);
}

} // namespace bittern
