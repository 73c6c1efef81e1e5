#include "data/TableReader.h"

#include <QFileInfo>

bool TableReader::takesName(const QString& path) const
{
    const QString name = QFileInfo(path).fileName();
    for (const QString& pattern : patterns()) {
        // every pattern is "*.ending"
        const QString ending = pattern.mid(1);
        if (name.size() > ending.size() && name.endsWith(ending, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
