/*
 * Moves a finished map set from a staging folder into its destination, using a list of file names
 * kept there to tell its own files from others. The constructor loads the earlier list,
 * foreignFiles() compares the folder with it, and install() moves the new files in before it
 * removes the listed ones that are no longer needed.
 */
#include "MapSetFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// An entry of the list is a plain file name, or one inside `map/`: nothing the list says can
// reach outside the folder, whoever wrote it.
bool safeEntry(const QString& entry)
{
    // `a.json` and `map/a.png` pass; `/a` (its first part is empty), `other/a`, `map/` and
    // `map/x/a` do not.
    const QStringList parts = entry.split(QLatin1Char('/'));
    if (parts.size() > 2 || (parts.size() == 2 && parts.front() != QLatin1String("map")))
        return false;
    const QString& name = parts.back();
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QChar(0)) && !name.contains(QLatin1Char('\\'));
}

// Reads errno, so call it straight after the failure, before another call changes it.
QString reason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

MapSetFolder::MapSetFolder(const QString& folder) : dir(folder)
{
    QFile list(QDir(dir).filePath(manifestName()));
    // Without a list `written` stays empty, and every file but the list itself counts as foreign.
    if (!list.open(QIODevice::ReadOnly))
        return;
    const QStringList entries =
        QString::fromUtf8(list.read(64 * 1024 * 1024)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& entry : entries)
        if (safeEntry(entry))
            written << entry;
}

QStringList MapSetFolder::foreignFiles() const
{
    QStringList foreign;
    const QDir root(dir);
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = root.relativeFilePath(it.next());
        if (path != manifestName() && !written.contains(path))
            foreign << path;
    }
    foreign.sort();
    return foreign;
}

bool MapSetFolder::install(const QString& staging, const QStringList& files, QString* error)
{
    QFile list(QDir(staging).filePath(manifestName()));
    const QByteArray text = (files.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    // The flush brings out errors such as a full disk while the destination is still untouched.
    if (!list.open(QIODevice::WriteOnly) || list.write(text) != text.size() || !list.flush()) {
        *error = QStringLiteral("cannot write %1: %2").arg(list.fileName(), list.errorString());
        return false;
    }
    list.close();
    // The list moves last, so it replaces the earlier one only once every other file is in place.
    const QStringList all = files + QStringList{manifestName()};

    const QByteArray target = QFile::encodeName(dir);
    if (!QFileInfo::exists(dir)) {
        // rename() does not cross file systems, so staging must be on the same one as the
        // destination.
        if (std::rename(QFile::encodeName(staging).constData(), target.constData()) != 0) {
            *error = QStringLiteral("cannot write %1: %2").arg(dir, reason());
            return false;
        }
        // the staging folder was made for this user alone; the map set is made as any folder is
        const mode_t mask = umask(0);
        // umask() can be read only by setting it, so the old value is put back at once.
        umask(mask);
        // With a umask of 022 this gives 0755.
        chmod(target.constData(), 0777 & ~mask);
        return true;
    }
    const QDir into(dir);
    for (const QString& file : all) {
        const QString to = into.filePath(file);
        if (file.contains(QLatin1Char('/')) && !into.mkpath(QFileInfo(to).path())) {
            *error = QStringLiteral("cannot write %1: cannot make its folder").arg(to);
            return false;
        }
        // rename() replaces an earlier file in one step; QFile::rename would refuse
        if (std::rename(QFile::encodeName(QDir(staging).filePath(file)).constData(),
                        QFile::encodeName(to).constData()) != 0) {
            *error = QStringLiteral("cannot write %1: %2").arg(to, reason());
            return false;
        }
    }
    for (const QString& old : written) {
        if (all.contains(old))
            continue;
        // isFile() follows links, hence the second test: links and folders stay. A failed removal
        // does not fail the install.
        const QFileInfo info(into.filePath(old));
        if (info.isFile() && !info.isSymLink())
            QFile::remove(info.filePath());
    }
    return true;
}
