#pragma once

#include <QString>
#include <QStringList>

// The folder a map set is written into. An earlier run left a list of the files it wrote there;
// only those are ever replaced or removed, and anything else in the folder is the user's.
class MapSetFolder
{
public:
    // The list of written files, kept in the folder itself.
    static QString manifestName() { return QStringLiteral(".plexima-mapset"); }

    explicit MapSetFolder(const QString& dir);

    // Files under the folder that no earlier run wrote, as paths relative to it, sorted.
    QStringList foreignFiles() const;

    // Moves `files` (paths relative to `staging`, at most one folder deep) from `staging` into
    // the folder, removes the files the earlier run wrote that are not among them, and leaves
    // the new list behind. A folder that does not exist yet becomes `staging` itself, with the
    // permissions the umask gives a new folder. False with the reason on the first failure.
    bool install(const QString& staging, const QStringList& files, QString* error);

private:
    QString dir;
    QStringList written; // by the earlier run, from its list, safe entries only
};
