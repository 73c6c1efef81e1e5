#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include <QSettings>

// The files opened or saved last, newest first, kept in the user's settings so the next start
// offers them again. A path is listed once, as an absolute path; the oldest beyond `limit` go.
class RecentFiles
{
public:
    // Reads and writes `settings`, which the list takes over.
    explicit RecentFiles(std::unique_ptr<QSettings> settings);
    ~RecentFiles();
    RecentFiles(const RecentFiles&) = delete;
    RecentFiles& operator=(const RecentFiles&) = delete;

    // The user's settings of the program: under the application's organisation and name when
    // it has them (tests set their own), else the program's own.
    static std::unique_ptr<QSettings> userSettings();

    static constexpr int limit = 10;

    QStringList files() const;
    // `path` goes first, out of wherever it stood before.
    void add(const QString& path);
    void remove(const QString& path);
    void clear();

private:
    void store(const QStringList& files);
    std::unique_ptr<QSettings> settings;
};
