#include "common/SaveCommit.h"

#include <QSaveFile>

namespace {

QString reasonOf(const QSaveFile& file)
{
    const QString text = file.errorString();
    return text.isEmpty() || file.error() == QFileDevice::NoError
               ? QStringLiteral("the file could not be written whole")
               : text;
}

} // namespace

namespace SaveCommit {

bool commit(QSaveFile& file, QString* error)
{
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        if (error)
            *error = reasonOf(file);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = reasonOf(file);
        return false;
    }
    return true;
}

} // namespace SaveCommit
