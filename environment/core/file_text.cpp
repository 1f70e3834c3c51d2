// Decoding and encoding file bytes for the editor.
#include "file_text.h"

#include "charsets.h"

namespace bittern {
namespace {

// The shared Windows-1252 table draws the five bytes it leaves undefined as a blank; the
// editor keeps them as themselves instead, so that every file reads back byte for byte.
char16_t windows1252_or_self(uint8_t byte) {
    const char16_t u = platform::windows1252_char(byte);
    return u == u' ' && byte != ' ' ? char16_t(byte) : u;
}

} // namespace

QChar byte_to_char(unsigned char byte) {
    // Outside 80-9F Windows-1252 is Latin-1: no call per byte when a large file loads.
    if (byte < 0x80 || byte >= 0xA0) return QChar(byte);
    return QChar(windows1252_or_self(byte));
}

int char_to_byte(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x100) return u;
    for (int b = 0x80; b < 0xA0; ++b)
        if (windows1252_or_self(uint8_t(b)) == u) return b;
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
