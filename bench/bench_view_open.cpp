// Opening a view file of a large data file, watched from the window's event loop: how long the
// window's thread went without answering, while the data loads and while the planes are built
// and first drawn.
#include "Benchmark.h"

#include "BenchSupport.h"

#include "app/Window.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Times are in seconds. All stay zero if the window never got a scene.
struct OpenFigures
{
    // from the call to the window settled (planes drawn, or the view refused)
    double whole = 0.0;
    // the longest turn of the event loop, and the longest until the table had arrived
    double longest = 0.0;
    double longestWhileLoading = 0.0;
    // Zero also means "not arrived yet": the ticker in openAndWatch tests it to decide which turns
    // count as loading.
    double loaded = 0.0;
    int planes = 0;
};

// `planes` is a list of JSON objects separated by commas, without the brackets. The path is put
// between the quotes unchanged, so it must hold nothing that JSON would need escaped.
bool writeView(const QString& path, const QString& data, const QByteArray& planes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(R"({"format": "plexima view", "version": 1, "data": ")" + data.toUtf8() +
               R"(", "planes": [)" + planes + "]}");
    return file.error() == QFileDevice::NoError;
}

// A CSV file of about `bytes` bytes: a name and nine one-digit numbers per row.
bool writeDigitsCsv(const QString& path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::string text = "name,a,b,c,d,e,f,g,h,i\n";
    char buffer[64];
    // The size on disk plus the text still waiting is the total so far, so the file ends less than
    // one row past `bytes`. Row 123 reads "r123,3,2,7,1,4,0,6,1,9".
    for (int row = 0; static_cast<qint64>(file.size()) + static_cast<qint64>(text.size()) < bytes;
         ++row) {
        std::snprintf(buffer, sizeof buffer, "r%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", row, row % 10,
                      (row / 10) % 10, (row / 7) % 10, (row / 3) % 10, row % 7, row % 3, row % 9,
                      (row / 11) % 10, (row / 13) % 10);
        text += buffer;
        // Written out in pieces of about 8 MiB to bound the memory. The flush makes the file's
        // size current before the text is cleared, as the loop condition adds the two.
        if (text.size() > (8 << 20)) {
            file.write(text.data(), static_cast<qint64>(text.size()));
            file.flush();
            text.clear();
        }
    }
    file.write(text.data(), static_cast<qint64>(text.size()));
    return file.error() == QFileDevice::NoError;
}

// Opens one view in a new window and measures the gaps between ticks of a zero-interval timer.
// Such a timer fires once per turn of the event loop, so a long gap is time in which the window's
// thread could not answer.
OpenFigures openAndWatch(const QString& viewPath)
{
    OpenFigures figures;
    auto window = std::make_unique<Window>();
    window->resize(1400, 800);
    window->show();
    GLWidget* view = window->glWidget;
    QElapsedTimer clock;
    clock.start();
    while ((!view->scene || view->frameCount < 1) && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!view->scene)
        return figures;
    // Same clock as the wait above: however soon the first frame came, the watch starts 10.5 s
    // after the window was shown, with start-up work kept out of the figures.
    while (clock.elapsed() < 10500)
        QApplication::processEvents(QEventLoop::AllEvents, 20);

    bool called = false;
    QElapsedTimer gap;
    QElapsedTimer whole;
    QTimer ticker;
    ticker.setInterval(0);
    // Captures locals by reference. The ticker is declared after them and so destroyed before
    // them, which ends the connection while they still exist.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double turn = static_cast<double>(gap.nsecsElapsed()) * 1e-9;
        figures.longest = std::max(figures.longest, turn);
        // Tested before `loaded` is set below, so the turn in which the table arrives still counts
        // as loading.
        if (figures.loaded == 0.0)
            figures.longestWhileLoading = std::max(figures.longestWhileLoading, turn);
        // Without `called`, the ticks before the view is opened would find no load running and
        // take it for finished.
        if (called && figures.loaded == 0.0 && !window->loadRunning())
            figures.loaded = static_cast<double>(whole.nsecsElapsed()) * 1e-9;
        gap.restart();
    });
    whole.start();
    gap.start();
    ticker.start();
    // Run from the event loop, so the time openViewFile itself blocks shows up as a gap between
    // two ticks. `called` is set only after it returns, when loadRunning() can be relied on to
    // tell of this load.
    QTimer::singleShot(0, window.get(), [&] {
        const BenchSupport::QuietOutput quiet;
        window->openViewFile(viewPath);
        called = true;
    });
    const BenchSupport::QuietOutput quiet;
    // The end of the load is not enough, as the planes are built and drawn after it; hence the
    // wait for the view to settle as well. After ten minutes the case is given up and its figures
    // stand as they are.
    while (!called || window->loadRunning() || !window->viewSettled()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (whole.elapsed() > 600000)
            break;
    }
    figures.whole = static_cast<double>(whole.nsecsElapsed()) * 1e-9;
    ticker.stop();
    figures.planes = view->scene->planeCount();
    // the planes go before the window does, with its context
    view->makeCurrent();
    // Index 0 is removed until its kind has none left, so the rest must move up. The outer loop
    // ends only when the scene is empty: a view with a plane of another kind needs that kind added
    // to the list.
    while (view->scene->planeCount() > 0) {
        for (int kind : {1, 2, 3})
            while (view->scene->plane(kind, 0))
                view->scene->removePlane(kind, 0);
    }
    return figures;
}

void viewOpenStall()
{
    QTemporaryDir dir;
    const QByteArray map = R"({"kind": "map", "position": [-2, 4, -10], "rotation": [0, 0]})";
    const QByteArray bar = R"({"kind": "bar", "columns": [{"index": 0, "name": "state"},
        {"index": 4, "name": "population"}], "position": [0, 3, -9], "rotation": [0, 0]})";
    const QByteArray pie = R"({"kind": "pie", "columns": [{"index": 5, "name": "income"},
        {"index": 8, "name": "murder"}], "position": [2, 2, -8], "rotation": [0, 0]})";
    // Index and name match the header line that writeDigitsCsv writes; change the two together.
    const QByteArray csvBar = R"({"kind": "bar", "columns": [{"index": 0, "name": "name"},
        {"index": 1, "name": "a"}], "position": [0, 3, -9], "rotation": [0, 0]})";

    struct Case
    {
        const char* name;
        QString view;
    };
    std::vector<Case> cases;
    const QString rows = dir.filePath(QStringLiteral("rows.txt"));
    const QString csv = dir.filePath(QStringLiteral("digits.csv"));
    const QString zeros = dir.filePath(QStringLiteral("zeros.txt"));
    QFile sparse(zeros);
    // Resizing gives the third file its 1 GiB without writing a byte of content, and it reads back
    // as zeros.
    if (!BenchSupport::writeSampleShape(rows, 1000000) || !writeDigitsCsv(csv, 20 << 20) ||
        !sparse.open(QIODevice::WriteOnly) || !sparse.resize(qint64(1) << 30)) {
        std::printf("cannot write the data files\n");
        return;
    }
    sparse.close();
    const QString rowsView = dir.filePath(QStringLiteral("rows.plexima"));
    const QString csvView = dir.filePath(QStringLiteral("digits.plexima"));
    const QString zerosView = dir.filePath(QStringLiteral("zeros.plexima"));
    if (!writeView(rowsView, rows, map + ", " + bar + ", " + pie) ||
        !writeView(csvView, csv, csvBar) || !writeView(zerosView, zeros, map)) {
        std::printf("cannot write the views\n");
        return;
    }
    cases = {{"20 MB CSV, a bar chart", csvView},
             {"1,000,000 rows, three planes", rowsView},
             {"1 GB of NULs, a map", zerosView}};

    double worst = 0.0;
    // The worst case is kept as numerator and denominator, starting from 0 / 1. Cases compare by
    // share and not by seconds: 0.2 s out of 4 s (0.05) outranks 0.3 s out of 10 s (0.03).
    double worstWhole = 1.0;
    for (const Case& c : cases) {
        const OpenFigures f = openAndWatch(c.view);
        std::printf("%s: %d planes, settled after %.2f s (table in place after %.2f s); longest "
                    "event-loop turn %.3f s, %.3f s while the data loaded\n",
                    c.name, f.planes, f.whole, f.loaded, f.longest, f.longestWhileLoading);
        std::fflush(stdout);
        // The floor of 1e-9 avoids dividing by zero for a case that never got a scene; its share
        // is then 0 and it cannot become the worst.
        if (f.longestWhileLoading / std::max(f.whole, 1e-9) > worst / worstWhole) {
            worst = f.longestWhileLoading;
            worstWhole = std::max(f.whole, 1e-9);
        }
    }
    // The longest turn while the data loads, against the whole open, in the worst of the cases.
    Benchmark::reportRatio("view_open_stall", worst / worstWhole);
}

} // namespace

PLEXIMA_BENCHMARK("view_open_stall", true, viewOpenStall);
