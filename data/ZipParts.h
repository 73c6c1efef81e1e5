#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <memory>

class QIODevice;
class QuaZip;

// The parts of a zip container held in memory (a spreadsheet's XML files), opened through
// QuaZip.
class ZipParts
{
public:
    explicit ZipParts(const QByteArray& bytes);
    ~ZipParts();
    ZipParts(const ZipParts&) = delete;
    ZipParts& operator=(const ZipParts&) = delete;

    // Whether the bytes open as a zip archive.
    bool valid() const { return opened; }
    bool has(const QString& name) const;
    // The part opened for reading, or null when there is none or it cannot be read. The device
    // stays valid while this object lives and no other part is opened.
    QIODevice* open(const QString& name);
    // A small part whole, at most `limit` bytes of it; empty when there is none.
    QByteArray readAll(const QString& name, qint64 limit = qint64(64) << 20);

    // Whether the bytes begin as a zip archive does (a local file header, or the end record of
    // an empty archive).
    static bool looksLikeZip(const QByteArray& bytes);

private:
    QBuffer buffer;
    std::unique_ptr<QuaZip> zip;
    std::unique_ptr<QIODevice> part;
    bool opened = false;
};
