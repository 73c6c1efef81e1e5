// What a user feels in the real window as the table grows: frames drawn while nothing moves, a
// click that highlights a bar, a drag, the memory planes add, and how long a load stalls the
// event loop. Every scene goes through Window and GLWidget and their event loop.
#include "common/OpenGL.h"

#include "BenchSupport.h"
#include "Benchmark.h"

#include "../tests/SceneSupport.h"
#include "../tests/ViewProjection.h"

#include "app/Window.h"
#include "data/TableLoader.h"
#include "panel/ScatterTab.h"
#include "planes/planeBar.h"
#include "planes/planePie.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Runs the event loop for `ms` milliseconds.
void spin(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Counts the frames the view has put on screen.
struct SwapCounter
{
    explicit SwapCounter(GLWidget* view)
    {
        QObject::connect(view, &QOpenGLWidget::frameSwapped, view, [this] { ++swaps; });
    }
    quint64 swaps = 0;
};

// Runs the event loop until the view has shown a frame after now; false after `limitMs`.
bool waitForFrame(SwapCounter& counter, int limitMs = 120000)
{
    const quint64 target = counter.swaps + 1;
    QElapsedTimer clock;
    clock.start();
    while (counter.swaps < target && clock.elapsed() < limitMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return counter.swaps >= target;
}

// Runs the event loop until no frame has come for `quietMs`, at most `limitMs`.
void settle(SwapCounter& counter, int quietMs, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer quiet;
    quiet.start();
    quint64 seen = counter.swaps;
    while (clock.elapsed() < limitMs && quiet.elapsed() < quietMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (counter.swaps != seen) {
            seen = counter.swaps;
            quiet.restart();
        }
    }
}

std::unique_ptr<Window> openWindow()
{
    auto window = std::make_unique<Window>();
    window->resize(1400, 800);
    window->show();
    QElapsedTimer clock;
    clock.start();
    GLWidget* view = window->glWidget;
    while ((!view->scene || view->frameCount < 1) && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!view->scene)
        return nullptr;
    return window;
}

// A window that has loaded a table of `rows` rows of the sample's shape; null without an
// OpenGL view or when the file cannot be written.
std::unique_ptr<Window> windowWithRows(int rows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.txt"));
    if (!BenchSupport::writeSampleShape(path, rows))
        return nullptr;
    std::unique_ptr<Window> window = openWindow();
    if (!window)
        return nullptr;
    window->loadFile(path);
    BenchSupport::waitForLoad(*window);
    return window;
}

void place(QLineEdit* x, QLineEdit* y, QLineEdit* z, QLineEdit* rx, QLineEdit* ry, int px, int py,
           int pz)
{
    x->setText(QString::number(px));
    y->setText(QString::number(py));
    z->setText(QString::number(pz));
    rx->setText(QStringLiteral("0"));
    ry->setText(QStringLiteral("0"));
}

// A bar chart of the population, facing the camera.
void addBar(Window& w)
{
    w.barTitleBox->setCurrentIndex(0);
    w.barSourceBox->setCurrentIndex(0);
    place(w.barPosX, w.barPosY, w.barPosZ, w.barRotX, w.barRotY, 2, 2, -6);
    w.addBarPlane();
}

// The bar chart and a pie of two columns beside it.
void addBarAndPie(Window& w)
{
    addBar(w);
    w.pieTitleBox->setCurrentIndex(0);
    w.addPieTitle();
    w.pieTitleBox->setCurrentIndex(1);
    w.addPieTitle();
    place(w.piePosX, w.piePosY, w.piePosZ, w.pieRotX, w.pieRotY, 7, 2, -9);
    w.addPiePlane();
}

void addMap(Window& w)
{
    place(w.landPosX, w.landPosY, w.landPosZ, w.landRotX, w.landRotY, -3, 2, -9);
    w.addLandPlane();
}

void sendMouse(GLWidget* view, QEvent::Type type, QPointF at, Qt::MouseButton button,
               Qt::MouseButtons held, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    QMouseEvent event(type, at, view->mapToGlobal(at), button, held, keys);
    QApplication::sendEvent(view, &event);
}

void sendControl(GLWidget* view, bool down)
{
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Control,
                    down ? Qt::ControlModifier : Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A window of rows with planes added, its view, and the frames the view shows; no window without
// an OpenGL view or when the file cannot be written.
struct SettledScene
{
    std::unique_ptr<Window> window;
    GLWidget* view = nullptr;
    std::unique_ptr<SwapCounter> counter;
};

// A window of `rows` rows of the sample's shape, `addPlanes` run on it, then the event loop run
// until their first frame is shown and no frame has come for 300 ms, at most `settleLimitMs`.
SettledScene settledScene(int rows, const std::function<void(Window&)>& addPlanes,
                          int settleLimitMs)
{
    SettledScene scene;
    scene.window = windowWithRows(rows);
    if (!scene.window)
        return scene;
    scene.view = scene.window->glWidget;
    scene.counter = std::make_unique<SwapCounter>(scene.view);
    addPlanes(*scene.window);
    waitForFrame(*scene.counter);
    settle(*scene.counter, 300, settleLimitMs);
    return scene;
}

// Clicks bars of `bars` in turn, one left of the centre, then one right of it, so each click
// changes the highlight: the median seconds from a click to the frame showing it.
double timeBarClicks(GLWidget* view, SwapCounter& counter, const planeBar* bars, int clicks,
                     int settleLimitMs)
{
    std::vector<double> clickTimes;
    for (int i = 0; i < clicks; ++i) {
        // the middle of a bar, a little above the base line
        const float u = i % 2 == 0 ? 0.3f : 0.7f;
        const QPointF at = ViewProjection::onScreen(view, bars, u, 0.13f);
        const int before = bars->highlighted;
        QElapsedTimer clock;
        clock.start();
        sendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        sendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        waitForFrame(counter);
        clickTimes.push_back(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        if (bars->highlighted == before)
            std::printf("  click %d left the highlight at %d\n", i, before);
        settle(counter, 200, settleLimitMs);
    }
    return median(clickTimes);
}

// A click on empty space, which clears a highlight or a pick and links every row again, and the
// frames after it.
void clickEmptySpace(GLWidget* view, SwapCounter& counter, int settleLimitMs)
{
    sendMouse(view, QEvent::MouseButtonPress, QPointF(4, 4), Qt::LeftButton, Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, QPointF(4, 4), Qt::LeftButton, Qt::NoButton);
    waitForFrame(counter);
    settle(counter, 300, settleLimitMs);
}

// Frames drawn in two seconds after a map, a bar chart and a pie of the sample's shape settled.
void idleFrames()
{
    std::unique_ptr<Window> window = windowWithRows(50);
    if (!window) {
        std::printf("no OpenGL view\n");
        return;
    }
    GLWidget* view = window->glWidget;
    SwapCounter counter(view);
    addMap(*window);
    addBarAndPie(*window);
    settle(counter, 1000, 20000);
    const quint64 before = counter.swaps;
    spin(2000);
    const quint64 frames = counter.swaps - before;
    std::printf("frames in 2 s with three still planes: %llu\n",
                static_cast<unsigned long long>(frames));
    Benchmark::reportRatio("idle_frames", static_cast<double>(frames));
}

// Holds Control, takes `plane` by its move handle and drags it by `steps` mouse moves, then lets
// go: the median seconds from a move to the frame showing it. `links` becomes the number of
// links the last dragged frame drew.
double dragFrames(GLWidget* view, SwapCounter& counter, const planeBase* plane, int steps,
                  int& links)
{
    sendControl(view, true);
    waitForFrame(counter);
    settle(counter, 200, 30000);
    QPointF at = ViewProjection::onScreen(view, plane, 0.5f, 0.5f);
    sendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton,
              Qt::ControlModifier);
    std::vector<double> frameTimes;
    for (int i = 0; i < steps; ++i) {
        at += QPointF(3.0, 1.0);
        QElapsedTimer clock;
        clock.start();
        sendMouse(view, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
        waitForFrame(counter);
        frameTimes.push_back(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
    }
    links = view->scene->linksDrawn;
    sendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton,
              Qt::ControlModifier);
    sendControl(view, false);
    settle(counter, 200, 30000);
    return median(frameTimes);
}

struct Timings
{
    double highlight = 0.0;  // seconds from a click on a bar to the frame showing it
    double dragFrame = 0.0;  // median seconds per frame while the bar chart is dragged
    double stillFrame = 0.0; // seconds for one frame of the still scene, every link drawn
};

// A bar chart and a pie of `rows` rows; clicks bars in turn, then drags the bar chart.
Timings interact(int rows, int clicks, int dragSteps)
{
    Timings result;
    const int settleLimitMs = 30000;
    SettledScene scene = settledScene(rows, addBarAndPie, settleLimitMs);
    if (!scene.window)
        return result;
    GLWidget* view = scene.view;
    SwapCounter& counter = *scene.counter;
    if (view->scene->barPlanes.empty()) {
        std::printf("no bar chart at %d rows\n", rows);
        return result;
    }
    planeBar* bars = view->scene->barPlanes.front();
    result.highlight = timeBarClicks(view, counter, bars, clicks, settleLimitMs);

    // the drag moves all the links
    clickEmptySpace(view, counter, settleLimitMs);
    if (bars->highlighted != -1)
        std::printf("  the bar chart kept its highlight\n");

    int movingLinks = 0;
    result.dragFrame = dragFrames(view, counter, bars, dragSteps, movingLinks);
    // a still frame copies the links kept from the frame after the release; the frame that
    // drew them is timed with the kept picture off
    const auto stillFrame = [&] {
        QElapsedTimer clock;
        clock.start();
        view->requestFrame();
        waitForFrame(counter);
        return static_cast<double>(clock.nsecsElapsed()) * 1e-9;
    };
    result.stillFrame = stillFrame();
    view->scene->keepLinks = false;
    const double everyLink = stillFrame();
    view->scene->keepLinks = true;
    std::printf("%6d rows: click to highlighted frame %.3f s, drag frame %.3f s (%.1f frames/s), "
                "%d links while dragged; still frame %.3f s, a frame drawing all %d links "
                "%.3f s\n",
                rows, result.highlight, result.dragFrame, 1.0 / std::max(result.dragFrame, 1e-9),
                movingLinks, result.stillFrame, view->scene->linksDrawn, everyLink);
    return result;
}

void highlightAndDrag()
{
    const Timings small = interact(1000, 5, 9);
    const Timings large = interact(10000, 3, 5);
    if (small.highlight <= 0.0 || small.dragFrame <= 0.0) {
        std::printf("no OpenGL view\n");
        return;
    }
    Benchmark::reportRatio("highlight_10k", large.highlight / small.highlight);
    Benchmark::reportRatio("drag_10k", large.dragFrame / small.dragFrame);
}

// The same at 100,000 rows, against 1,000: how a drag and a click scale further.
void frames100k()
{
    const Timings small = interact(1000, 3, 5);
    const Timings large = interact(100000, 1, 3);
    if (small.dragFrame <= 0.0) {
        std::printf("no OpenGL view\n");
        return;
    }
    Benchmark::reportRatio("drag_100k", large.dragFrame / small.dragFrame);
}

// A scatter plot of `rows` rows (income against population) linked to a bar chart of the
// population: the median frame while the scatter plot is dragged.
double scatterDragFrame(int rows, int dragSteps)
{
    const auto addBarAndScatter = [](Window& w) {
        addBar(w);
        ScatterTab* tab = w.scatterTab;
        tab->xBox->setCurrentIndex(1);
        tab->yBox->setCurrentIndex(0);
        place(tab->posX, tab->posY, tab->posZ, tab->rotX, tab->rotY, -2, 2, -8);
        tab->requestAdd();
    };
    SettledScene scene = settledScene(rows, addBarAndScatter, 60000);
    if (!scene.window)
        return 0.0;
    GLWidget* view = scene.view;
    SwapCounter& counter = *scene.counter;
    const planeBase* scatter = view->scene->plane(PlaneKind::Scatter, 0);
    if (!scatter || view->scene->barPlanes.empty()) {
        std::printf("no scatter plot or bar chart at %d rows\n", rows);
        return 0.0;
    }
    int links = 0;
    const double frame = dragFrames(view, counter, scatter, dragSteps, links);
    std::printf("%6d rows: scatter plot dragged, frame %.3f s (%.1f frames/s), %d links\n", rows,
                frame, 1.0 / std::max(frame, 1e-9), links);
    return frame;
}

void scatterDrag100k()
{
    const double small = scatterDragFrame(1000, 7);
    const double large = scatterDragFrame(100000, 5);
    if (small <= 0.0 || large <= 0.0) {
        std::printf("no OpenGL view\n");
        return;
    }
    Benchmark::reportRatio("scatter_drag_100k", large / small);
}

struct HandleTimings
{
    double handle = 0.0; // median seconds from a mouse move that lights a handle to its frame
    // median seconds for a frame after the pie moved a little, which draws every link, with
    // what the links left kept afterwards and without
    double movedKept = 0.0;
    double movedDrawn = 0.0;
};

// Frames over a still bar chart and pie of `rows` rows that only light the bar chart's move
// handle and put it out again, with the links kept as a picture or drawn in every frame (as
// every frame was drawn before they were kept); then frames after the pie moved a little, which
// draw every link either way, keeping them and not in turn.
HandleTimings handleFrames(int rows, bool keep, int moves)
{
    HandleTimings result;
    SettledScene settled = settledScene(rows, addBarAndPie, 60000);
    if (!settled.window)
        return result;
    GLWidget* view = settled.view;
    SwapCounter& counter = *settled.counter;
    PlaneScene* scene = view->scene;
    if (scene->barPlanes.empty() || scene->piePlanes.empty()) {
        std::printf("no bar chart or pie at %d rows\n", rows);
        return result;
    }
    scene->keepLinks = keep;
    {
        const BenchSupport::QuietOutput quiet;
        sendControl(view, true);
        waitForFrame(counter);
        settle(counter, 200, 60000);
    }

    const QPointF on = ViewProjection::onScreen(view, scene->barPlanes.front(), 0.5f, 0.5f);
    const QPointF off(4.0, 4.0);
    const std::uint64_t reusedBefore = scene->keptLinks.reuses;
    std::vector<double> times;
    for (int i = 0; i < moves; ++i) {
        QElapsedTimer clock;
        clock.start();
        sendMouse(view, QEvent::MouseMove, i % 2 == 0 ? on : off, Qt::NoButton, Qt::NoButton,
                  Qt::ControlModifier);
        waitForFrame(counter);
        times.push_back(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        settle(counter, 100, 60000);
    }
    result.handle = median(times);
    const auto reused = scene->keptLinks.reuses - reusedBefore;
    {
        const BenchSupport::QuietOutput quiet;
        sendControl(view, false);
        settle(counter, 100, 60000);
    }

    std::vector<double> kept;
    std::vector<double> drawn;
    planeBase* pie = scene->piePlanes.front();
    for (int i = 0; i < 2 * moves; ++i) {
        PlanePose pose = pie->pose();
        pose.x += i % 2 == 0 ? 0.01f : -0.01f;
        pie->setPose(pose);
        scene->keepLinks = i % 2 == 0;
        QElapsedTimer clock;
        clock.start();
        view->requestFrame();
        waitForFrame(counter);
        (i % 2 == 0 ? kept : drawn).push_back(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        settle(counter, 100, 60000);
    }
    result.movedKept = median(kept);
    result.movedDrawn = median(drawn);
    std::printf("%6d rows, links %s: handle frame %.4f s (%llu of %d from the kept picture); "
                "frame after a move %.4f s kept, %.4f s not; %d links\n",
                rows, keep ? "kept" : "drawn", result.handle,
                static_cast<unsigned long long>(reused), moves, result.movedKept, result.movedDrawn,
                scene->linksDrawn);
    return result;
}

// A handle lighting up over a still scene of 100,000 rows, its links kept, against the same
// frame drawing every link. Also printed: the kept frame at 100,000 rows against 1,000, and what
// keeping the links adds to a frame that has to draw them.
void handleFrame100k()
{
    const HandleTimings smallKept = handleFrames(1000, true, 6);
    const HandleTimings drawn = handleFrames(100000, false, 3);
    const HandleTimings kept = handleFrames(100000, true, 3);
    if (smallKept.handle <= 0.0 || drawn.handle <= 0.0 || kept.handle <= 0.0 ||
        kept.movedDrawn <= 0.0) {
        std::printf("no OpenGL view\n");
        return;
    }
    std::printf("handle frame, links kept, at 100,000 rows against 1,000: %.2f\n",
                kept.handle / smallKept.handle);
    std::printf("frame after a move, links kept against drawn only: %.2f at 1,000 rows, %.2f at "
                "100,000\n",
                smallKept.movedKept / smallKept.movedDrawn, kept.movedKept / kept.movedDrawn);
    Benchmark::reportRatio("handle_frame_100k", kept.handle / drawn.handle);
}

constexpr int millionRows = 1000000;

// Resident memory a map, a bar chart and a pie add to a loaded table of a million rows.
void planeMemory()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.txt"));
    if (!BenchSupport::writeSampleShape(path, millionRows))
        return;
    std::unique_ptr<Window> window = openWindow();
    if (!window) {
        std::printf("no OpenGL view\n");
        return;
    }
    GLWidget* view = window->glWidget;
    spin(200);
    BenchSupport::trimHeap();
    const long empty = BenchSupport::residentKiB();
    window->loadFile(path);
    BenchSupport::waitForLoad(*window);
    BenchSupport::trimHeap();
    const long loaded = BenchSupport::residentKiB();
    {
        // a map prints a line for every region it looks for
        const BenchSupport::QuietOutput quiet;
        addMap(*window);
        addBarAndPie(*window);
    }
    BenchSupport::trimHeap();
    const long planes = BenchSupport::residentKiB();
    const double cells = static_cast<double>(millionRows) * BenchSupport::sampleColumns;
    const double tableBytes = static_cast<double>(loaded - empty) * 1024.0;
    std::printf("table %.1f MB resident, %.1f bytes per cell; three planes add %.1f MB (%d)\n",
                tableBytes / 1e6, tableBytes / cells,
                static_cast<double>(planes - loaded) * 1024.0 / 1e6, view->scene->planeCount());
    // the planes go before a frame could draw a million bars
    window->loadFile(QStringLiteral("/nonexistent"));
    view->makeCurrent();
    SceneSupport::removeEveryPlane(view->scene);
    Benchmark::reportRatio("plane_memory", static_cast<double>(planes - loaded) /
                                               static_cast<double>(std::max(1L, loaded - empty)));
}

// The longest gap between two turns of the event loop while a million rows load, against the
// whole load, from the call to Window::loadFile to the turn after the one that hands the table
// over (choosers filled, planes removed, the new status).
void loadStall()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.txt"));
    if (!BenchSupport::writeSampleShape(path, millionRows))
        return;
    std::unique_ptr<Window> window = openWindow();
    if (!window) {
        std::printf("no OpenGL view\n");
        return;
    }
    // the window's first paints are done before the clock starts
    spin(500);
    double longest = 0.0;
    double longestEnd = 0.0;
    quint64 turns = 0;
    double slowTurns = 0.0;
    QElapsedTimer gap;
    QElapsedTimer whole;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double turn = static_cast<double>(gap.nsecsElapsed()) * 1e-9;
        if (turn > longest) {
            longest = turn;
            longestEnd = static_cast<double>(whole.nsecsElapsed()) * 1e-9;
        }
        // turns long enough to feel: what the window's thread spent not listening
        if (turn > 0.01)
            slowTurns += turn;
        ++turns;
        gap.restart();
    });
    int reports = 0;
    QObject::connect(window->loader, &TableLoader::progress, [&] { ++reports; });
    whole.start();
    gap.start();
    ticker.start();
    QTimer::singleShot(0, window.get(), [&] { window->loadFile(path); });
    QApplication::processEvents();
    BenchSupport::waitForLoad(*window);
    // the turn that hands the table over to the window counts too
    const quint64 turnsAtHandOver = turns;
    while (turns == turnsAtHandOver)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double total = static_cast<double>(whole.nsecsElapsed()) * 1e-9;
    ticker.stop();
    std::printf("load through the window %.3f s, %d progress reports, longest event-loop gap "
                "%.3f s, ending %.3f s after the start; %.3f s in turns over 10 ms\n",
                total, reports, longest, longestEnd, slowTurns);
    Benchmark::reportRatio("load_stall", longest / total);
}

// Picking many rows at once at 100,000 rows: from the release of a Shift+drag rectangle over
// 10,000 bars to the frame that shows them lit on the bar chart and the pie with their links,
// against a plain click on one bar to its highlighted frame.
void brush100k()
{
    const int rows = 100000;
    const int settleLimitMs = 60000;
    SettledScene scene = settledScene(rows, addBarAndPie, settleLimitMs);
    if (!scene.window) {
        std::printf("no OpenGL view\n");
        return;
    }
    GLWidget* view = scene.view;
    SwapCounter& counter = *scene.counter;
    if (view->scene->barPlanes.empty()) {
        std::printf("no bar chart at %d rows\n", rows);
        return;
    }
    planeBar* bars = view->scene->barPlanes.front();
    const auto middle = [bars](int row) { return bars->places.barLeft(row) + bars->barWidth / 2; };

    const double click = timeBarClicks(view, counter, bars, 3, settleLimitMs);
    clickEmptySpace(view, counter, settleLimitMs);

    // from the middle of bar 45,000 to that of bar 54,999, across the base line
    const QPointF from = ViewProjection::onScreen(view, bars, middle(45000), 0.05f);
    const QPointF to = ViewProjection::onScreen(view, bars, middle(54999), 0.5f);
    std::vector<double> brushTimes;
    std::vector<double> fullTimes;
    int picked = 0;
    int firstLinks = 0;
    int allLinks = 0;
    for (int i = 0; i < 3; ++i) {
        sendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton,
                  Qt::ShiftModifier);
        sendMouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
        waitForFrame(counter);
        settle(counter, 200, 60000);
        QElapsedTimer clock;
        clock.start();
        sendMouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton,
                  Qt::ShiftModifier);
        waitForFrame(counter);
        brushTimes.push_back(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        // the first frame draws a sample of the picked rows' links, the next one all of them
        firstLinks = view->scene->linksDrawn;
        waitForFrame(counter);
        fullTimes.push_back(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        allLinks = view->scene->linksDrawn;
        picked = view->scene->pick.count();
        settle(counter, 200, 60000);
        clickEmptySpace(view, counter, settleLimitMs);
    }
    const double brush = median(brushTimes);
    std::printf("%d rows: click to highlighted frame %.3f s; rectangle of %d rows, release to "
                "lit frame %.3f s (%d links), to the frame with every link %.3f s (%d links, "
                "%.2f times the click)\n",
                rows, click, picked, brush, firstLinks, median(fullTimes), allLinks,
                median(fullTimes) / std::max(click, 1e-9));
    if (click <= 0.0) {
        std::printf("no click timed\n");
        return;
    }
    Benchmark::reportRatio("brush_100k", brush / click);
}

} // namespace

// A map, a bar chart and a scatter plot of `rows` rows. The camera orbits by a right drag:
// the median frame; then the bar chart is dragged by its handle in the same scene, the frame
// every plane's drag had before the camera.
struct OrbitTimings
{
    double orbit = 0.0;
    double drag = 0.0;
};

OrbitTimings orbitFrames(int rows, int steps)
{
    OrbitTimings result;
    const auto addThree = [](Window& w) {
        addMap(w);
        addBar(w);
        ScatterTab* tab = w.scatterTab;
        tab->xBox->setCurrentIndex(1);
        tab->yBox->setCurrentIndex(0);
        place(tab->posX, tab->posY, tab->posZ, tab->rotX, tab->rotY, 7, 2, -9);
        tab->requestAdd();
    };
    SettledScene scene = settledScene(rows, addThree, 120000);
    if (!scene.window)
        return result;
    GLWidget* view = scene.view;
    SwapCounter& counter = *scene.counter;
    if (view->scene->planeCount() != 3) {
        std::printf("not three planes at %d rows\n", rows);
        return result;
    }
    QPointF at(view->viewWidth / 2.0, view->viewHeight / 2.0);
    sendMouse(view, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    std::vector<double> times;
    for (int i = 0; i < steps; ++i) {
        at += QPointF(i == 0 ? 6.0 : 3.0, 1.0);
        QElapsedTimer clock;
        clock.start();
        sendMouse(view, QEvent::MouseMove, at, Qt::NoButton, Qt::RightButton);
        waitForFrame(counter);
        times.push_back(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
    }
    const int links = view->scene->linksDrawn;
    sendMouse(view, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    settle(counter, 400, 120000);
    result.orbit = median(times);
    // The drag frame of the same scene, seen from the opening camera as before.
    view->resetCamera();
    settle(counter, 400, 120000);
    int dragLinks = 0;
    result.drag = dragFrames(view, counter, view->scene->barPlanes.front(), steps, dragLinks);
    std::printf("%6d rows: camera orbits, frame %.4f s, %d links; bar chart dragged, frame "
                "%.4f s, %d links\n",
                rows, result.orbit, links, result.drag, dragLinks);
    return result;
}

void cameraOrbit100k()
{
    const OrbitTimings small = orbitFrames(1000, 9);
    const OrbitTimings large = orbitFrames(100000, 7);
    if (small.orbit <= 0.0 || large.orbit <= 0.0 || large.drag <= 0.0) {
        std::printf("no OpenGL view\n");
        return;
    }
    std::printf("orbit frame over drag frame at 100,000 rows: %.2f\n", large.orbit / large.drag);
    Benchmark::reportRatio("camera_orbit_100k", large.orbit / small.orbit);
}

// The orbiting camera's frame against a plane's drag frame in one scene of 100,000 rows: the
// view stays as live while it turns as it was while a plane moved.
void orbitAgainstDrag()
{
    const OrbitTimings timings = orbitFrames(100000, 7);
    if (timings.orbit <= 0.0 || timings.drag <= 0.0) {
        std::printf("no OpenGL view\n");
        return;
    }
    Benchmark::reportRatio("orbit_vs_drag_frame", timings.orbit / timings.drag);
}

PLEXIMA_BENCHMARK("idle_frames", true, idleFrames);
PLEXIMA_BENCHMARK("camera_orbit_100k", true, cameraOrbit100k);
PLEXIMA_BENCHMARK("orbit_vs_drag_frame", true, orbitAgainstDrag);
PLEXIMA_BENCHMARK("highlight_drag", true, highlightAndDrag);
PLEXIMA_BENCHMARK("drag_100k", true, frames100k);
PLEXIMA_BENCHMARK("scatter_drag_100k", true, scatterDrag100k);
PLEXIMA_BENCHMARK("handle_frame_100k", true, handleFrame100k);
PLEXIMA_BENCHMARK("plane_memory", true, planeMemory);
PLEXIMA_BENCHMARK("load_stall", true, loadStall);
PLEXIMA_BENCHMARK("brush_100k", true, brush100k);
