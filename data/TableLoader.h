#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

class DataTable;

// Loads a data file into a new DataTable on a worker thread. Progress and the result arrive as
// signals on the thread the loader lives on. Starting a load stops the one under way: a stopped
// load never reports.
class TableLoader : public QObject
{
    Q_OBJECT

public:
    explicit TableLoader(QObject* parent = nullptr);
    ~TableLoader() override;
    TableLoader(const TableLoader&) = delete;
    TableLoader& operator=(const TableLoader&) = delete;

    // `mapSetChoice` goes to the new table before it reads (see DataTable::mapSetChoice).
    void start(const QString& path, const QString& mapSetChoice = {});
    // Stops the load under way, if any; it will not report.
    void cancel();
    bool running() const { return job != nullptr; }

signals:
    void progress(int percent);
    // `table` holds the new content when `read` is true, and the reason in its lastMessage when
    // it is false.
    void finished(std::shared_ptr<DataTable> table, bool read);

private:
    struct Job
    {
        std::atomic<bool> stopped{false};
        std::thread worker;
    };
    void stopAndJoin();

    std::unique_ptr<Job> job;
    quint64 jobNumber = 0;
};
