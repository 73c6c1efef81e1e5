// Adding a bar chart through the view until its first frame is on screen, when the first row's
// title and label cells hold 10 MiB of text, against the same chart with short titles. A label
// is drawn only as far as the plane shows it, so the long cell should cost little more than
// reading it. The closing ratio is the long-titled add over the short-titled one (median of a
// few).

#include "BenchSupport.h"
#include "Benchmark.h"
#include "GlBench.h"

#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "view/GLWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// name; short; value: 50 rows; the first row's name and short name are `first`.
std::shared_ptr<DataTable> titled(const QString& first)
{
    auto table = std::make_shared<DataTable>();
    std::vector<std::vector<DataCell>> records;
    for (int i = 0; i < 50; ++i)
        records.push_back(
            {{0.0f, i == 0 ? first : QStringLiteral("Row %1").arg(i), ColumnType::String},
             {0.0f, i == 0 ? first : QStringLiteral("R%1").arg(i), ColumnType::String},
             {static_cast<float>(1 + (i * 37) % 100), {}, ColumnType::Float}});
    table->setContent({QStringLiteral("name"), QStringLiteral("short"), QStringLiteral("value")},
                      {ColumnType::String, ColumnType::String, ColumnType::Float},
                      std::move(records));
    return table;
}

// Seconds from the request to the first settled frame that shows the chart.
double addBars(GLWidget& view)
{
    PlaneRequest request;
    request.kind = PlaneKind::Bar;
    request.columns = {0, 2};
    request.posZ = -8;
    QElapsedTimer clock;
    clock.start();
    {
        BenchSupport::QuietOutput quiet;
        const quint64 frames = view.frameCount;
        view.addPlane(request);
        while (view.frameCount == frames || !view.settled())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const double seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
    view.removePlane(PlaneKind::Bar, 0);
    QApplication::processEvents();
    return seconds;
}

double medianAdd(GLWidget& view, std::shared_ptr<DataTable> table, int runs)
{
    view.takeTable(std::move(table), true);
    addBars(view); // the font and the driver are set up once
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(addBars(view));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void longLabel()
{
    std::unique_ptr<GLWidget> view = GlBench::openView();
    if (!view) {
        std::printf("no OpenGL view\n");
        return;
    }
    const double plain = medianAdd(*view, titled(QStringLiteral("Row 0")), 5);
    const double longOne = medianAdd(*view, titled(QString(10 << 20, QLatin1Char('W'))), 5);
    std::printf("bar chart, short titles          %8.3f s\n", plain);
    std::printf("bar chart, a 10 MiB title cell   %8.3f s\n", longOne);
    Benchmark::reportRatio("long_label", longOne / plain);
}

} // namespace

PLEXIMA_BENCHMARK("long_label", true, longLabel);
