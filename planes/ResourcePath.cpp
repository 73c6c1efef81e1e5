#include "planes/ResourcePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ResourcePath {

QStringList roots()
{
    QStringList found;
    if (QCoreApplication::instance()) {
        const QString programFolder = QCoreApplication::applicationDirPath();
        found << programFolder
              << QDir(programFolder).filePath(QStringLiteral(PLEXIMA_DATA_RELATIVE_DIR));
    }
    found << QStringLiteral(PLEXIMA_DATA_INSTALL_DIR);
    return found;
}

QString resolve(const QString& relativePath)
{
    if (QFileInfo::exists(relativePath))
        return relativePath;
    for (const QString& root : roots()) {
        const QString candidate = QDir(root).filePath(relativePath);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return relativePath;
}

QByteArray resolveLocal8Bit(const QString& relativePath)
{
    return QFile::encodeName(resolve(relativePath));
}

QByteArray resolveMapPicture(const QString& relativePath, const QString& dataFolder)
{
    if (!dataFolder.isEmpty()) {
        const QDir folder(dataFolder);
        // This one file decides for the whole set: a region picture absent from the folder is not
        // looked for elsewhere.
        if (QFileInfo(folder.filePath(QStringLiteral("map/usa.tga"))).isFile())
            return QFile::encodeName(folder.filePath(relativePath));
    }
    return resolveLocal8Bit(relativePath);
}

} // namespace ResourcePath
