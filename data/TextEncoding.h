#pragma once

#include <QByteArray>
#include <QString>

// Brings the bytes of a text file to UTF-8, whichever of the common
// encodings wrote them: UTF-8 (with or without a mark), UTF-16 and UTF-32 with a mark, UTF-16
// without one (told by its zero bytes), and, for bytes that are no valid UTF-8, Windows-1252 (a
// spreadsheet's default export; Latin-1 is part of it).
class TextEncoding
{
public:
    enum Kind {
        Utf8,
        Utf16LittleEndian,
        Utf16BigEndian,
        Utf32LittleEndian,
        Utf32BigEndian,
        Windows1252
    };

    // The encoding the bytes were written in.
    static Kind detect(const QByteArray& bytes);

    // The text of `bytes` as UTF-8 without a byte order mark; `bytes` itself (shared, not copied,
    // its mark kept) when it already is UTF-8. Allocates about the size of the text otherwise.
    static QByteArray toUtf8(const QByteArray& bytes, Kind kind);

    // The encoding's name as a user knows it: "UTF-16", "Windows-1252".
    static QString name(Kind kind);
};
