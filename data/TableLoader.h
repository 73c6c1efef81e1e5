#pragma once

#include "data/TableChoices.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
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
    void start(const QString& path, const QString& mapSetChoice = {},
               const TableChoices& choices = {});
    // Stops the load under way, if any; it will not report.
    void cancel();
    bool running() const { return job != nullptr; }

    // The shortest time between two progress reports; the first goes out at once. Every report
    // repaints the status line, and a window holding an OpenGL view composes all of itself for
    // any repaint (tens of milliseconds with software OpenGL): a report per percent kept the
    // window's thread composing for the whole load, on the cores the reader needs. Read when a
    // load starts.
    std::chrono::milliseconds progressInterval{250};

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
