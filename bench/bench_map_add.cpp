// Adding a map plane through the view, as "add plane" does, until its first frame is on screen:
// a table of 1,000,000 rows in the sample's column shape against one of 1,000. The rows name
// regions the map set has no pictures for ("Region N"), as a generated or joined table's do, so
// what is timed is the work per row: finding (or not finding) each row's picture, its anchor and
// its dot. The closing ratio is the 1,000,000-row add over the 1,000-row add (median of a few).

#include "BenchSupport.h"
#include "Benchmark.h"
#include "GlBench.h"

#include "common/SceneTypes.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Seconds from the request to the first settled frame that shows the plane.
double addMap(GLWidget& view)
{
    PlaneRequest request;
    request.kind = PlaneKind::Map;
    request.columns = {0, 2, 3};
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
    view.removePlane(PlaneKind::Map, 0);
    QApplication::processEvents();
    return seconds;
}

double medianAdd(GLWidget& view, const QString& file, int runs)
{
    {
        BenchSupport::QuietOutput quiet;
        if (!view.loadData(file))
            return -1.0;
    }
    addMap(view); // warms the file cache and the driver
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(addMap(view));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void mapAdd1m()
{
    QTemporaryDir folder;
    const QString small = folder.filePath(QStringLiteral("rows-1k.txt"));
    const QString large = folder.filePath(QStringLiteral("rows-1m.txt"));
    if (!folder.isValid() || !BenchSupport::writeSampleShape(small, 1000) ||
        !BenchSupport::writeSampleShape(large, 1000000)) {
        std::printf("cannot write the data files\n");
        return;
    }
    // The map comes from the build tree, as when the program starts there.
    const QString startFolder = QDir::currentPath();
    const QString tree =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(".."));
    if (QFileInfo::exists(QDir(tree).filePath(QStringLiteral("map/usa.tga"))))
        QDir::setCurrent(tree);
    std::unique_ptr<GLWidget> view = GlBench::openView();
    if (!view) {
        std::printf("no OpenGL view\n");
        return;
    }
    const double few = medianAdd(*view, small, 5);
    const double many = medianAdd(*view, large, 3);
    QDir::setCurrent(startFolder);
    if (few <= 0.0 || many <= 0.0) {
        std::printf("cannot load the data files\n");
        return;
    }
    std::printf("map plane over     1,000 rows %8.3f s\n", few);
    std::printf("map plane over 1,000,000 rows %8.3f s\n", many);
    Benchmark::reportRatio("map_add_1m", many / few);
}

} // namespace

PLEXIMA_BENCHMARK("map_add_1m", true, mapAdd1m);
