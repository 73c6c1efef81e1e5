#include "data/LoadBudget.h"

#include <QFile>
#include <QLocale>
#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A limit in bytes from a control-group file: "max" or nothing means none.
qint64 cgroupLimit(const char* path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const qint64 limit = file.readLine(64).trimmed().toLongLong(&ok);
    return ok && limit > 0 ? limit : 0;
}

qint64 measured()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    qint64 memory = pages > 0 && pageSize > 0 ? qint64(pages) * qint64(pageSize) : qint64(1) << 32;
    for (const char* path :
         {"/sys/fs/cgroup/memory.max", "/sys/fs/cgroup/memory/memory.limit_in_bytes"}) {
        if (const qint64 limit = cgroupLimit(path))
            memory = std::min(memory, limit);
    }
    rlimit space{};
    if (::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY)
        memory = std::min(memory, static_cast<qint64>(space.rlim_cur));
    return memory;
}

} // namespace

namespace LoadBudget {

qint64 memoryBytes()
{
    static const qint64 memory = measured();
    return memory;
}

qint64 maxFileSize()
{
    return memoryBytes() / 4;
}

QString refusal(qint64 size)
{
    const QLocale c = QLocale::c();
    return QStringLiteral("error - the file is %1 (%2 bytes); this machine's memory loads files "
                          "up to %3")
        .arg(c.formattedDataSize(size, 1))
        .arg(size)
        .arg(c.formattedDataSize(maxFileSize(), 1));
}

} // namespace LoadBudget
