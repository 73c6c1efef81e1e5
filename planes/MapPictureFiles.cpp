#include "planes/MapPictureFiles.h"

#include "planes/ResourcePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <sys/stat.h>
#include <time.h>
#include <vector>

namespace {

const QString mapFolder = QStringLiteral("map");

// A folder's last change, in nanoseconds; -1 when it is not there. An entry added or removed
// changes it.
qint64 stampOf(const QString& folder)
{
    struct stat info;
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return -1;
    return qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

qint64 nowNanoseconds()
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

std::shared_ptr<const MapPictureFiles> MapPictureFiles::of(const QString& dataFolder)
{
    struct Kept
    {
        QString key;
        std::shared_ptr<const MapPictureFiles> files;
    };
    static QMutex guard;
    static std::vector<Kept> kept;
    // the working folder takes part: the fallback listing starts there
    const QString key = dataFolder + QLatin1Char('\n') + QDir::currentPath();
    const QMutexLocker lock(&guard);
    for (auto entry = kept.begin(); entry != kept.end(); ++entry) {
        if (entry->key != key)
            continue;
        if (entry->files->current())
            return entry->files;
        kept.erase(entry);
        break;
    }
    auto files = std::make_shared<const MapPictureFiles>(dataFolder);
    // a few map sets at a time are plenty; the oldest goes first
    if (kept.size() >= 4)
        kept.erase(kept.begin());
    kept.push_back({key, files});
    return files;
}

MapPictureFiles::MapPictureFiles(const QString& dataFolder) : listedAt(nowNanoseconds())
{
    QStringList roots;
    if (!dataFolder.isEmpty() &&
        QFileInfo(QDir(dataFolder).filePath(QStringLiteral("map/usa.tga"))).isFile()) {
        roots << dataFolder;
    } else {
        // as ResourcePath::resolve looks: the working folder first
        roots << QString() << ResourcePath::roots();
    }
    for (const QString& root : std::as_const(roots)) {
        const QString folder = root.isEmpty() ? mapFolder : QDir(root).filePath(mapFolder);
        const int index = static_cast<int>(listed.size());
        listed << folder;
        stamps << stampOf(folder);
        // regular files, symbolic links to them included; hidden names are names too
        const QStringList names =
            QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        // a later folder never replaces an earlier one's file
        for (const QString& name : names) {
            if (where.contains(name))
                continue;
            where.insert(name, index);
            if (name.endsWith(QLatin1String(".tga")))
                regions.insert(name.chopped(4).toUtf8());
        }
    }
}

QByteArray MapPictureFiles::path(const QString& relativePath) const
{
    if (!relativePath.startsWith(mapFolder + QLatin1Char('/')))
        return {};
    const QString name = relativePath.mid(mapFolder.size() + 1);
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    const auto found = where.constFind(name);
    if (found == where.constEnd())
        return {};
    return QFile::encodeName(QDir(listed[found.value()]).filePath(name));
}

bool MapPictureFiles::hasRegion(std::string_view name) const
{
    return regions.contains(
        QByteArray::fromRawData(name.data(), static_cast<qsizetype>(name.size())));
}

bool MapPictureFiles::current() const
{
    // A folder changed within the clock's coarse steps of the listing may have changed again
    // unseen, with the same time: such a listing is never taken as current.
    constexpr qint64 margin = 100 * 1000000;
    for (qsizetype i = 0; i < listed.size(); ++i)
        if (stampOf(listed[i]) != stamps[i] || stamps[i] > listedAt - margin)
            return false;
    return true;
}
