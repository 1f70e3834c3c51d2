// Decoding and encoding file bytes for the editor.
#include "file_text.h"

#include <array>

namespace bittern {
namespace {

// Windows-1252 for 80-9F; 0 where it defines no character (the byte then maps to itself).
constexpr std::array<char16_t, 32> cp1252_high = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

QChar byte_to_char(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0 && cp1252_high[byte - 0x80] != 0)
        return QChar(cp1252_high[byte - 0x80]);
    return QChar(byte);
}

int char_to_byte(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x100) return u;
    for (int i = 0; i < 32; ++i)
        if (cp1252_high[i] == u) return 0x80 + i;
    return -1;
}

FileText decode_file(const QByteArray &bytes) {
    FileText result;
    result.text.reserve(bytes.size());
    bool seen_end = false;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        LineEnd end = LineEnd::None;
        if (b == '\n') {
            end = LineEnd::LF;
        } else if (b == '\r') {
            end = (i + 1 < n && bytes[i + 1] == '\n') ? LineEnd::CRLF : LineEnd::CR;
            if (end == LineEnd::CRLF) ++i;
        } else {
            if (b == 0) result.has_nul = true;
            result.text += byte_to_char(b);
            continue;
        }
        result.text += QLatin1Char('\n');
        result.line_ends.push_back(end);
        if (!seen_end) result.dominant = end;
        seen_end = true;
    }
    result.line_ends.push_back(LineEnd::None);
    return result;
}

const char *line_end_bytes(LineEnd end) {
    switch (end) {
    case LineEnd::LF: return "\n";
    case LineEnd::CRLF: return "\r\n";
    case LineEnd::CR: return "\r";
    case LineEnd::None: break;
    }
    return "";
}

void encode_line(QByteArray &out, QStringView line, LineEnd end, qsizetype &unmapped) {
    for (QChar c : line) {
        int b = char_to_byte(c);
        if (b < 0) {
            b = '?';
            ++unmapped;
        }
        out += char(b);
    }
    out += line_end_bytes(end);
}

QByteArray encode_text(QStringView text, LineEnd end, qsizetype *unmapped) {
    QByteArray out;
    out.reserve(text.size() + text.size() / 16);
    qsizetype count = 0;
    qsizetype start = 0;
    for (;;) {
        const qsizetype nl = text.indexOf(QLatin1Char('\n'), start);
        if (nl < 0) {
            encode_line(out, text.mid(start), LineEnd::None, count);
            break;
        }
        encode_line(out, text.mid(start, nl - start), end, count);
        start = nl + 1;
    }
    if (unmapped) *unmapped = count;
    return out;
}

} // namespace bittern
