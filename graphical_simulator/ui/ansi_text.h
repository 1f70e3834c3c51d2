// Text of the simulated program as the fixed-pitch ANSI font shows it: bytes 128-255 are
// Windows-1252 characters.
#pragma once

#include "charsets.h"

#include <QString>

#include <string_view>

namespace tallow {

/// The bytes as Windows-1252 text.
inline QString ansi_text(std::string_view bytes) {
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar *out = text.data();
    for (char c : bytes) *out++ = QChar(platform::windows1252_char(static_cast<uint8_t>(c)));
    return text;
}

} // namespace tallow
