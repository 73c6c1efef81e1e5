#include "data/ZipParts.h"

#include <quazip.h>
#include <quazipfile.h>

ZipParts::ZipParts(const QByteArray& bytes) : zip(std::make_unique<QuaZip>(&buffer))
{
    buffer.setData(bytes);
    opened = looksLikeZip(bytes) && zip->open(QuaZip::mdUnzip);
}

ZipParts::~ZipParts()
{
    part.reset();
    if (opened)
        zip->close();
}

bool ZipParts::has(const QString& name) const
{
    return opened && zip->setCurrentFile(name);
}

QIODevice* ZipParts::open(const QString& name)
{
    part.reset();
    if (!opened || !zip->setCurrentFile(name))
        return nullptr;
    auto file = std::make_unique<QuaZipFile>(zip.get());
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    part = std::move(file);
    return part.get();
}

QByteArray ZipParts::readAll(const QString& name, qint64 limit)
{
    QIODevice* device = open(name);
    if (!device)
        return {};
    QByteArray all = device->read(limit);
    part.reset();
    return all;
}

bool ZipParts::looksLikeZip(const QByteArray& bytes)
{
    return bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06");
}
