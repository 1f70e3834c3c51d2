// Source files byte for byte: bytes to editor text and back, with each line's own line
// end, so that CR LF, LF and CR, tabs, NULs and bytes 128-255 survive an open and a save.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace bittern {

enum class LineEnd : uint8_t { None, LF, CRLF, CR };

/// A file's text as the editor holds it: lines joined with "\n", and the line end each
/// line had in the file (the last line's is None when the file does not end in one).
struct FileText {
    QString text;
    std::vector<LineEnd> line_ends;
    /// The first line end of the file, for new lines; LF for a file without any.
    LineEnd dominant = LineEnd::LF;
    bool has_nul = false; ///< the file holds NUL bytes (a binary file, most likely)
};

/// Bytes as characters: Windows-1252 where it defines 128-159, every other byte as the
/// character of the same number, so the mapping can be undone exactly.
QChar byte_to_char(unsigned char byte);
/// The byte of a character, or -1 for a character outside the character set.
int char_to_byte(QChar c);

FileText decode_file(const QByteArray &bytes);

/// Appends the bytes of one line and its line end; counts characters that have no byte
/// (they are written as "?") in `unmapped`.
void encode_line(QByteArray &out, QStringView line, LineEnd end, qsizetype &unmapped);

/// The bytes of a whole text whose lines end in `end` (the last line in none).
QByteArray encode_text(QStringView text, LineEnd end, qsizetype *unmapped = nullptr);

const char *line_end_bytes(LineEnd end);

} // namespace bittern
