#include "app/RecentFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString key = QStringLiteral("recentFiles");

QString absolute(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

} // namespace

RecentFiles::RecentFiles(std::unique_ptr<QSettings> s) : settings(std::move(s)) {}

RecentFiles::~RecentFiles() = default;

std::unique_ptr<QSettings> RecentFiles::userSettings()
{
    QString organisation = QCoreApplication::organizationName();
    QString application = QCoreApplication::applicationName();
    if (organisation.isEmpty())
        organisation = QStringLiteral("Plexima");
    if (application.isEmpty())
        application = QStringLiteral("plexima");
    return std::make_unique<QSettings>(organisation, application);
}

QStringList RecentFiles::files() const
{
    QStringList kept;
    // a list edited by hand may hold blanks, repeats or more than the limit
    for (const QString& file : settings->value(key).toStringList()) {
        if (!file.isEmpty() && !kept.contains(file) && kept.size() < limit)
            kept << file;
    }
    return kept;
}

void RecentFiles::add(const QString& path)
{
    const QString file = absolute(path);
    if (file.isEmpty())
        return;
    QStringList list = files();
    list.removeAll(file);
    list.prepend(file);
    store(list);
}

void RecentFiles::remove(const QString& path)
{
    QStringList list = files();
    if (list.removeAll(absolute(path)) > 0)
        store(list);
}

void RecentFiles::clear()
{
    store({});
}

void RecentFiles::store(const QStringList& list)
{
    settings->setValue(key, list.mid(0, limit));
    settings->sync();
}
