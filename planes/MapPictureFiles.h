#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <string_view>

// The picture files one map set offers, found by listing its map/ folders once rather than by
// asking the file system about every row: the map/ folder beside the data file when that folder
// holds a map of its own (the whole map set from one place), else the places ResourcePath looks
// in, the first that has a file winning, as ResourcePath::resolve would find it.
class MapPictureFiles
{
public:
    // The files for a table loaded from `dataFolder` (empty: none). Map planes of one map set
    // share one listing while its folders are unchanged.
    static std::shared_ptr<const MapPictureFiles> of(const QString& dataFolder);

    explicit MapPictureFiles(const QString& dataFolder);

    // The path of a picture such as "map/usa.tga" for the C file API, or empty when no listed
    // folder holds a file of that name. Only names right inside map/ are looked up.
    QByteArray path(const QString& relativePath) const;
    // Whether map/ holds "<name>.tga" for a region name given as its UTF-8 bytes: a quick answer
    // for names of plain ASCII, without building a path.
    bool hasRegion(std::string_view name) const;
    // How many files the listing found.
    int count() const { return static_cast<int>(where.size()); }
    // The map/ folders listed, in the order they are looked in.
    QStringList folders() const { return listed; }
    // Whether the listed folders are still as they were when listed (by their change times,
    // and long enough before the listing that a change within one tick of the clock is seen).
    bool current() const;

private:
    // When the listing began, in nanoseconds of the real-time clock.
    qint64 listedAt;
    QStringList listed;
    QList<qint64> stamps;
    // A file's name in map/ and the listed folder it was found in first.
    QHash<QString, int> where;
    // The names of the listed .tga files without the ending, as UTF-8.
    QSet<QByteArray> regions;
};
