#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace ResidentMemory {

// The process's resident memory in KiB, as /proc/self/status gives it; 0 when it cannot be read.
inline long kiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

} // namespace ResidentMemory
