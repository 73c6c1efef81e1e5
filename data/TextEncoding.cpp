#include "data/TextEncoding.h"

#include <QStringDecoder>
#include <QUtf8StringView>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

bool startsWith(const QByteArray& bytes, const char* mark, qsizetype length)
{
    return bytes.size() >= length && std::equal(mark, mark + length, bytes.constData());
}

// Text without a byte order mark whose every second byte is zero, as ASCII text in UTF-16 is:
// the zeros on odd places for little-endian, on even places for big-endian. A file of nothing
// but zero bytes is neither.
TextEncoding::Kind guessUtf16(const QByteArray& bytes)
{
    const qsizetype pairs = std::min<qsizetype>(bytes.size(), 4096) / 2;
    if (pairs < 2)
        return TextEncoding::Utf8;
    qsizetype zeroEven = 0;
    qsizetype zeroOdd = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        zeroEven += bytes[2 * i] == '\0' ? 1 : 0;
        zeroOdd += bytes[2 * i + 1] == '\0' ? 1 : 0;
    }
    if (zeroOdd * 10 >= pairs * 4 && zeroEven * 20 < pairs)
        return TextEncoding::Utf16LittleEndian;
    if (zeroEven * 10 >= pairs * 4 && zeroOdd * 20 < pairs)
        return TextEncoding::Utf16BigEndian;
    return TextEncoding::Utf8;
}

// Whether no byte has its high bit set: ASCII, so UTF-8; looked at eight bytes at a time.
bool isAscii(const QByteArray& bytes)
{
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    std::uint64_t high = 0;
    for (; end - p >= 8; p += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, 8);
        high |= word;
    }
    for (; p != end; ++p)
        high |= static_cast<unsigned char>(*p);
    return (high & 0x8080808080808080ull) == 0;
}

// Decodes in pieces, so that the whole text is never held as UTF-16 as well.
QByteArray reencode(const QByteArray& bytes, QStringDecoder& decoder)
{
    constexpr qsizetype piece = 4 << 20;
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        out +=
            QString(decoder(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at))))
                .toUtf8();
    // a piece cut in a character leaves its start in the decoder; end it as a broken character
    out += QString(decoder(QByteArrayView())).toUtf8();
    return out;
}

} // namespace

TextEncoding::Kind TextEncoding::detect(const QByteArray& bytes)
{
    if (startsWith(bytes, "\xEF\xBB\xBF", 3))
        return Utf8;
    if (startsWith(bytes, "\xFF\xFE\0\0", 4))
        return Utf32LittleEndian;
    if (startsWith(bytes, "\0\0\xFE\xFF", 4))
        return Utf32BigEndian;
    if (startsWith(bytes, "\xFF\xFE", 2))
        return Utf16LittleEndian;
    if (startsWith(bytes, "\xFE\xFF", 2))
        return Utf16BigEndian;
    const Kind wide = guessUtf16(bytes);
    if (wide != Utf8)
        return wide;
    return isAscii(bytes) || QUtf8StringView(bytes).isValidUtf8() ? Utf8 : Windows1252;
}

QByteArray TextEncoding::toUtf8(const QByteArray& bytes, Kind kind)
{
    switch (kind) {
    case Utf8:
        return bytes;
    case Utf16LittleEndian: {
        QStringDecoder decoder(QStringConverter::Utf16LE);
        return reencode(bytes, decoder);
    }
    case Utf16BigEndian: {
        QStringDecoder decoder(QStringConverter::Utf16BE);
        return reencode(bytes, decoder);
    }
    case Utf32LittleEndian: {
        QStringDecoder decoder(QStringConverter::Utf32LE);
        return reencode(bytes, decoder);
    }
    case Utf32BigEndian: {
        QStringDecoder decoder(QStringConverter::Utf32BE);
        return reencode(bytes, decoder);
    }
    case Windows1252: {
        QStringDecoder decoder("windows-1252");
        if (!decoder.isValid()) {
            // without the system's converters: Latin-1, which differs only in 0x80 to 0x9F
            QStringDecoder latin1(QStringConverter::Latin1);
            return reencode(bytes, latin1);
        }
        return reencode(bytes, decoder);
    }
    }
    return bytes;
}

QString TextEncoding::name(Kind kind)
{
    switch (kind) {
    case Utf8:
        return QStringLiteral("UTF-8");
    case Utf16LittleEndian:
    case Utf16BigEndian:
        return QStringLiteral("UTF-16");
    case Utf32LittleEndian:
    case Utf32BigEndian:
        return QStringLiteral("UTF-32");
    case Windows1252:
        return QStringLiteral("Windows-1252");
    }
    return {};
}
