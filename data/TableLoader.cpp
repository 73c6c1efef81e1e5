#include "data/TableLoader.h"

#include "data/DataTable.h"
#include "data/ProgressPace.h"

#include <QMetaObject>

TableLoader::TableLoader(QObject* parent) : QObject(parent) {}

TableLoader::~TableLoader()
{
    stopAndJoin();
}

void TableLoader::stopAndJoin()
{
    if (!job)
        return;
    job->stopped = true;
    if (job->worker.joinable())
        job->worker.join();
    job.reset();
}

void TableLoader::cancel()
{
    stopAndJoin();
}

void TableLoader::start(const QString& path, const QString& mapSetChoice,
                        const TableChoices& choices)
{
    stopAndJoin();
    job = std::make_unique<Job>();
    const quint64 number = ++jobNumber;
    std::atomic<bool>* stopped = &job->stopped;
    // Reports are queued to this object; one that arrives after a newer start is dropped, and
    // none arrives after this object is gone.
    auto report = [this, number](auto function) {
        QMetaObject::invokeMethod(
            this,
            [this, number, function] {
                if (number == jobNumber && job)
                    function();
            },
            Qt::QueuedConnection);
    };
    const std::chrono::milliseconds interval = progressInterval;
    job->worker = std::thread([path, mapSetChoice, choices, stopped, report, interval, this] {
        auto table = std::make_shared<DataTable>();
        table->mapSetChoice = mapSetChoice;
        table->choices = choices;
        ProgressPace pace(interval);
        int lastSent = -1;
        const bool read = table->load(path, [stopped, report, &pace, &lastSent, this](int percent) {
            if (*stopped)
                return false;
            // The readers also call between percents, to hear a stop sooner; only a new percent
            // is worth a report.
            if (percent > lastSent && pace.due(ProgressPace::Clock::now())) {
                lastSent = percent;
                report([this, percent] { emit progress(percent); });
            }
            return true;
        });
        if (*stopped)
            return;
        report([this, table, read] {
            // the worker has finished; it is joined before the result is handed on
            stopAndJoin();
            emit finished(table, read);
        });
    });
}
