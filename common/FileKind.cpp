/*
 * Asks the system what a path names and puts anything but a plain file into words for a message.
 */
#include "common/FileKind.h"

#include <QFile>
#include <sys/stat.h>

namespace FileKind {

QString notPlainFile(const QString& path)
{
    struct stat status;
    // a name with a NUL in it names nothing the system knows
    if (path.contains(QChar(0)) || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    // Empty is also the answer when stat fails, for instance for lack of permission, so it does
    // not prove that the file exists.
    if (S_ISREG(status.st_mode))
        return {};
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(status.st_mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(status.st_mode))
        return QStringLiteral("a block device");
    if (S_ISSOCK(status.st_mode))
        return QStringLiteral("a socket");
    return QStringLiteral("no plain file");
}

} // namespace FileKind
