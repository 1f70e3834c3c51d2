// Files byte for byte: line ends of each line, tabs, NULs and bytes 128-255.
#include "file_text.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace bittern;

namespace {

// Re-encodes decoded text the way the editor writes it: each line with its own end.
QByteArray round_trip(const QByteArray &bytes) {
    const FileText f = decode_file(bytes);
    QByteArray out;
    qsizetype unmapped = 0;
    const QStringList lines = f.text.split('\n');
    EXPECT_EQ(size_t(lines.size()), f.line_ends.size());
    for (int i = 0; i < lines.size(); ++i) encode_line(out, lines[i], f.line_ends[i], unmapped);
    EXPECT_EQ(unmapped, 0);
    return out;
}

} // namespace

TEST(FileText, RoundTripsEveryByte) {
    const QByteArray cases[] = {
        "",
        "no end",
        "a\r\nb\nc\rd\r\n",
        "\t\tLD A,B\r\n\n\n",
        "\r\r\n\n\r",
        QByteArray("x\0y\n\0", 5),
    };
    for (const QByteArray &bytes : cases) EXPECT_EQ(round_trip(bytes), bytes) << bytes.toHex().toStdString();

    QByteArray all;
    for (int b = 0; b < 256; ++b) all += char(b);
    EXPECT_EQ(round_trip(all + all), all + all);
}

TEST(FileText, LineEndsAndDominant) {
    const FileText f = decode_file("a\r\nb\nc");
    EXPECT_EQ(f.text, "a\nb\nc");
    EXPECT_EQ(f.line_ends, (std::vector<LineEnd>{LineEnd::CRLF, LineEnd::LF, LineEnd::None}));
    EXPECT_EQ(f.dominant, LineEnd::CRLF);
    EXPECT_EQ(decode_file("abc").dominant, LineEnd::LF);
    EXPECT_FALSE(f.has_nul);
    EXPECT_TRUE(decode_file(QByteArray("a\0", 2)).has_nul);
}

TEST(FileText, HighBytesShowAsWindows1252) {
    EXPECT_EQ(byte_to_char(0x80), QChar(0x20AC)); // euro sign
    EXPECT_EQ(byte_to_char(0xE9), QChar(0xE9));   // e acute
    EXPECT_EQ(byte_to_char(0x81), QChar(0x81));   // undefined in 1252: kept as is
    EXPECT_EQ(char_to_byte(QChar(0x20AC)), 0x80);
    EXPECT_EQ(char_to_byte(QChar(0x263A)), -1);   // not in the character set
}

TEST(FileText, UnmappedCharactersAreCounted) {
    qsizetype unmapped = 0;
    EXPECT_EQ(encode_text(QString::fromUtf8("a\u263Ab\nc"), LineEnd::CRLF, &unmapped), "a?b\r\nc");
    EXPECT_EQ(unmapped, 1);
}
