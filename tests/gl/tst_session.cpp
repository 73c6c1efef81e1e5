// A user's session in the real window, driven by mouse and key events: load the sample, add a
// map, a bar chart and a pie chart from their tabs, pick a state, fly a plane flat and back by
// its zoom icon, turn one by its edge, delete one by its icon, bring it back by Ctrl+Z and save
// the view from the File menu; then orbit and zoom the camera, pick and fly through it, frame
// everything and go back to the opening view; open a workbook from the File menu and chart it.
//
// With PLEXIMA_SCREENSHOTS set to a folder, the session leaves a picture of each step there.
#include "common/OpenGL.h"

#include "PanelFixture.h"
#include "PlaneReadback.h"
#include "TestSupport.h"
#include "ViewProjection.h"

#include "app/WindowDocument.h"
#include "app/WindowMenus.h"
#include "data/DataTable.h"
#include "panel/StatusLabel.h"
#include "planes/ColourScale.h"
#include "planes/planeBar.h"
#include "planes/planeMap.h"
#include "planes/planePie.h"
#include "view/PlaneScene.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>
#include <algorithm>
#include <cmath>

class SessionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void session();
    void countySample();
    void spreadsheet();

private:
    // Where the plane-unit point (u, v) of a plane is in the view, in logical pixels.
    QPoint onScreen(const planeBase* plane, float u, float v)
    {
        const QPointF at = ViewProjection::onScreen(window->glWidget, plane, u, v);
        return {int(at.x()), int(at.y())};
    }
    // The same through the view's camera, once it has moved.
    QPoint seen(const planeBase* plane, float u, float v)
    {
        const GLWidget* view = window->glWidget;
        const Point3 world =
            PlaneGeometry::localToWorld(plane->pose(), PlaneGeometry::planeUnitsToLocal(u, v));
        float x = -1.0f;
        float y = -1.0f;
        view->camera().toView(world, float(view->viewWidth), float(view->viewHeight), x, y);
        return {qRound(x), qRound(y)};
    }
    // Lets the view draw what the last step changed and finish any move it started.
    void waitFrames(int) { QVERIFY(TestSupport::settle(window->glWidget)); }
    void clickButton(int tab, QPushButton* button)
    {
        window->tabs->setCurrentIndex(tab);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void shoot(const char* name)
    {
        const QString folder = qEnvironmentVariable("PLEXIMA_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        waitFrames(3);
        QDir().mkpath(folder);
        window->grab().save(
            QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    }

    std::unique_ptr<Window> window;
};

void SessionTest::initTestCase()
{
    window = PanelFixture::makeWindow();
    if (!window)
        QSKIP("no OpenGL context on this machine");
    window->resize(1400, 800);
    QVERIFY(QTest::qWaitFor(
        [&] {
            return window->glWidget->viewHeight == 800 - 2 * 9 ||
                   window->glWidget->viewHeight >= 768;
        },
        3000));
}

void SessionTest::cleanupTestCase()
{
    window.reset();
}

void SessionTest::session()
{
    Window& w = *window;
    GLWidget* view = w.glWidget;
    PlaneScene* scene = view->scene;

    // Load the sample as a user would: through the file chooser.
    const QString sample = QFINDTESTDATA("../examples/usa-states.txt");
    w.chooseFile = [&] { return sample; };
    QTest::mouseClick(w.loadPage->findChild<QPushButton*>(), Qt::LeftButton);
    QCOMPARE(w.tabs->currentIndex(), 1);
    QVERIFY(w.statusLabel->toolTip().contains(QStringLiteral("50 rows")) ||
            w.statusLabel->text().contains(QStringLiteral("50 rows")));

    clickButton(1, w.landAddButton);
    w.barTitleBox->setCurrentText(QStringLiteral("state"));
    w.barSourceBox->setCurrentText(QStringLiteral("population"));
    clickButton(2, w.barAddButton);
    QPushButton* addColumn = nullptr;
    for (QPushButton* b : w.piePage->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral(">>"))
            addColumn = b;
    QVERIFY(addColumn);
    for (const char* name : {"income", "life exp", "hs grad", "frost"}) {
        w.pieTitleBox->setCurrentText(QString::fromLatin1(name));
        clickButton(3, addColumn);
    }
    clickButton(3, w.pieAddButton);
    QCOMPARE(scene->planeCount(), 3);
    QCOMPARE(w.landPlaneBox->currentText(), QStringLiteral("map: 1"));
    QCOMPARE(w.barPlaneBox->currentText(), QStringLiteral("bar chart: 1"));
    QCOMPARE(w.piePlaneBox->currentText(), QStringLiteral("pie chart: 1"));
    planeMap* map = scene->mapPlanes.front();
    planeBar* bar = scene->barPlanes.front();
    planePie* pie = scene->piePlanes.front();
    QCOMPARE(map->pose(), (PlanePose{-2, 4, -10, 0, 30}));
    QCOMPARE(bar->pose(), (PlanePose{0, 3, -9, 0, 30}));
    QCOMPARE(pie->pose(), (PlanePose{2, 2, -8, 0, 30}));

    // Three planes in a chain: two pairs of 50 links.
    waitFrames(3);
    QCOMPARE(scene->linksDrawn, 100);
    shoot("1-planes");

    // Pick a state on the map: the links narrow to its row on both pairs.
    int picked = -1;
    for (const char* state : {"Oregon", "Nevada", "California", "Idaho", "Montana"}) {
        int row = -1;
        for (int r = 0; r < view->table->getRowCount(); ++r)
            if (view->table->getCell(r, 0).text == QLatin1String(state))
                row = r;
        QVERIFY(row >= 0);
        const Point3 anchor = map->itemPoint(row);
        QTest::mouseClick(view, Qt::LeftButton, {}, onScreen(map, anchor.x, anchor.y));
        if (map->highlighted == row) {
            picked = row;
            break;
        }
    }
    QVERIFY2(picked >= 0, "no western state could be clicked");
    QCOMPARE(bar->highlighted, -1);
    waitFrames(2);
    QCOMPARE(scene->linksDrawn, 2);
    shoot("2-picked");

    // The landscape tab's 2D/3D button shows the map flat, the picked state on it, and back.
    clickButton(1, w.landAnimateButton);
    QVERIFY(QTest::qWaitFor([&] { return map->displayMode == DisplayMode::Flat; }, 10000));
    QVERIFY(!w.panelUnlocked);
    shoot("2-map");
    clickButton(1, w.landAnimateButton);
    QVERIFY(QTest::qWaitFor(
        [&] { return map->displayMode == DisplayMode::Spatial && w.panelUnlocked; }, 10000));
    QCOMPARE(map->pose(), (PlanePose{-2, 4, -10, 0, 30}));

    // Hold Control and fly the bar chart flat by its zoom icon: the panel locks on its tab.
    QTest::keyPress(view, Qt::Key_Control);
    waitFrames(1);
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, onScreen(bar, 0.9f, 0.95f));
    QVERIFY(QTest::qWaitFor(
        [&] { return bar->displayMode == DisplayMode::Flat && !w.panelUnlocked; }, 10000));
    QCOMPARE(w.tabs->currentIndex(), 2);
    QVERIFY(!w.tabs->isTabEnabled(0) && !w.tabs->isTabEnabled(1) && !w.tabs->isTabEnabled(3));
    QCOMPARE(w.barAnimateButton->text(), QStringLiteral("to 3D"));
    shoot("3-flat");

    // ... and back by the same icon: the panel unlocks.
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, onScreen(bar, 0.9f, 0.95f));
    QVERIFY(QTest::qWaitFor(
        [&] { return bar->displayMode == DisplayMode::Spatial && w.panelUnlocked; }, 10000));
    QCOMPARE(bar->pose(), (PlanePose{0, 3, -9, 0, 30}));
    QCOMPARE(w.barAnimateButton->text(), QStringLiteral("to 2D"));
    QVERIFY(w.tabs->isTabEnabled(0) && w.tabs->isTabEnabled(3));

    // Turn the pie by its left edge: 40 pixels to the left turn it by -20 degrees.
    waitFrames(2);
    const QPoint edge = onScreen(pie, 0.01f, 0.5f);
    QTest::mousePress(view, Qt::LeftButton, Qt::ControlModifier, edge);
    QCOMPARE(pie->dragMode, int(DragMode::TurnY));
    QTest::mouseMove(view, edge - QPoint(40, 0));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::ControlModifier, edge - QPoint(40, 0));
    QCOMPARE(pie->rotY, 10.0f);
    QCOMPARE(pie->dragMode, int(DragMode::None));
    shoot("4-turned");

    // Delete the pie by its icon: gone at the next frame, from the scene and from its tab.
    waitFrames(2);
    const QImage turned = view->renderPicture();
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, onScreen(pie, 0.96f, 0.95f));
    QVERIFY(QTest::qWaitFor([&] { return w.piePlaneBox->count() == 0; }, 10000));
    QVERIFY(scene->piePlanes.empty());
    QCOMPARE(scene->drawOrder.size(), size_t(2));
    QCOMPARE(scene->linkRecords.size(), size_t(2));
    QTest::keyRelease(view, Qt::Key_Control);
    waitFrames(2);
    QCOMPARE(scene->linksDrawn, 1); // the map's picked row, to the bar chart
    shoot("5-deleted");

    // Ctrl+Z brings the pie back where it stood, its links with it: the picture from before.
    const QImage deleted = view->renderPicture();
    QVERIFY(w.menus->undoAction->text().endsWith(QStringLiteral("Remove Plane")));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keySequence(view, QKeySequence(QKeySequence::Undo));
    waitFrames(2);
    QCOMPARE(w.piePlaneBox->count(), 1);
    QCOMPARE(scene->linkRecords.size(), size_t(3));
    QVERIFY(view->renderPicture() == turned);
    shoot("6-undone");
    // and Edit > Redo takes it away again
    w.menus->redoAction->trigger();
    waitFrames(2);
    QCOMPARE(w.piePlaneBox->count(), 0);
    QVERIFY(view->renderPicture() == deleted);

    // File > Save View As…: the title names the view, with no mark of a change.
    QVERIFY(w.isWindowModified());
    QTemporaryDir dir;
    w.chooseSaveFile = [&dir](const QString&, const QString&, const QString&) {
        return dir.filePath(QStringLiteral("session"));
    };
    w.menus->saveViewAsAction->trigger();
    QCOMPARE(w.windowTitle(), QStringLiteral("session.plexima[*] — Plexima"));
    QVERIFY(!w.isWindowModified());
    QCOMPARE(w.document->recent.files().front(), dir.filePath(QStringLiteral("session.plexima")));

    // Orbit the scene by a right drag, then zoom toward the map by the wheel.
    const QPoint middle = onScreen(map, 0.5f, 0.5f);
    QTest::mousePress(view, Qt::RightButton, {}, middle);
    QTest::mouseMove(view, middle + QPoint(30, 5));
    QTest::mouseMove(view, middle + QPoint(60, 10));
    QTest::mouseRelease(view, Qt::RightButton, {}, middle + QPoint(60, 10));
    QCOMPARE(view->camera().pose.rotY, -24.0f);
    QCOMPARE(map->highlighted, picked); // a drag picks nothing
    const QPoint onMap = seen(map, 0.5f, 0.5f);
    QWheelEvent wheel(onMap, view->mapToGlobal(QPointF(onMap)), QPoint(), QPoint(0, 240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    waitFrames(2);
    QVERIFY(view->camera().pose.z < -1.0f);
    // The point under the mouse stays under it.
    QVERIFY((seen(map, 0.5f, 0.5f) - onMap).manhattanLength() <= 2);
    shoot("6-orbited");

    // A click through the moved camera picks the state under the mouse.
    int texas = -1;
    for (int r = 0; r < view->table->getRowCount(); ++r)
        if (view->table->getCell(r, 0).text == QLatin1String("Texas"))
            texas = r;
    const Point3 texasAnchor = map->itemPoint(texas);
    QTest::mouseClick(view, Qt::LeftButton, {}, seen(map, texasAnchor.x, texasAnchor.y));
    QCOMPARE(map->highlighted, texas);

    // The map flies flat in front of the moved camera, and back to its place.
    clickButton(1, w.landAnimateButton);
    QVERIFY(QTest::qWaitFor([&] { return map->displayMode == DisplayMode::Flat; }, 10000));
    waitFrames(1);
    const QPoint centre(view->viewWidth / 2, view->viewHeight / 2);
    QVERIFY((seen(map, 0.5f, 0.5f) - centre).manhattanLength() <= 2);
    clickButton(1, w.landAnimateButton);
    QVERIFY(QTest::qWaitFor(
        [&] { return map->displayMode == DisplayMode::Spatial && w.panelUnlocked; }, 10000));
    QCOMPARE(map->pose(), (PlanePose{-2, 4, -10, 0, 30}));

    // Home frames both planes; reset goes back to the opening view.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Home);
    waitFrames(1);
    for (const planeBase* p :
         {static_cast<const planeBase*>(map), static_cast<const planeBase*>(bar)})
        for (const QPointF corner : {QPointF(0, 0), QPointF(1, 1)}) {
            const QPoint at = seen(p, float(corner.x()), float(corner.y()));
            QVERIFY(at.x() >= 0 && at.x() <= view->viewWidth && at.y() >= 0 &&
                    at.y() <= view->viewHeight);
        }
    view->resetCamera();
    waitFrames(1);
    QVERIFY(view->camera().isOpening());
}

// The county sample as the README opens it: its view, with the map coloured by unemployment,
// the bars sorted from the highest rate and cut to the top 40, and a scatter plot.
void SessionTest::countySample()
{
    Window& w = *window;
    const QString view =
        QDir::current().absoluteFilePath(QStringLiteral("counties/counties.plexima"));
    QVERIFY2(QFileInfo::exists(view), "the build makes the county sample");
    QVERIFY2(w.openFile(view), qPrintable(w.statusLabel->text()));
    QVERIFY(QTest::qWaitFor([&w] { return w.viewSettled(); }, 60000));
    PlaneScene* scene = w.glWidget->scene;
    const DataTable& table = *w.glWidget->table;
    QVERIFY(table.getRowCount() > 3000);
    QCOMPARE(scene->mapPlanes.size(), size_t(1));
    QCOMPARE(scene->barPlanes.size(), size_t(1));
    QCOMPARE(scene->planeCount(), 3);
    const int unemployment = 7;
    QCOMPARE(table.columnNames[unemployment], QStringLiteral("unemployment"));

    // The rows by rate, highest first; a missing rate counts as none.
    std::vector<int> rows;
    for (int r = 0; r < table.getRowCount(); ++r)
        if (!table.isMissing(r, unemployment))
            rows.push_back(r);
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        return table.getValue(a, unemployment) > table.getValue(b, unemployment);
    });

    // 40 bars, of the highest rates, from the highest on the left; the other rows have none.
    planeBar* bars = scene->barPlanes.front();
    std::vector<int> shown;
    float highestHidden = -1.0f;
    for (int row : rows) {
        if (!std::isnan(bars->places.barLeft(row)))
            shown.push_back(row);
        else
            highestHidden = std::max(highestHidden, table.getValue(row, unemployment));
    }
    QCOMPARE(shown.size(), size_t(40));
    std::sort(shown.begin(), shown.end(),
              [bars](int a, int b) { return bars->places.barLeft(a) < bars->places.barLeft(b); });
    for (size_t i = 0; i + 1 < shown.size(); ++i)
        QVERIFY(table.getValue(shown[i], unemployment) >=
                table.getValue(shown[i + 1], unemployment));
    QVERIFY(table.getValue(shown.back(), unemployment) >= highestHidden);
    QCOMPARE(table.getValue(shown.front(), unemployment),
             table.getValue(rows.front(), unemployment));

    // On the map, the counties of the highest and the lowest rate show their ends of the scale,
    // beside their dots.
    planeMap* map = scene->mapPlanes.front();
    w.glWidget->makeCurrent();
    const QImage image = PlaneReadback::drawn(*map);
    w.glWidget->doneCurrent();
    const ColourScale scale = ColourScale::forColumn(table, unemployment);
    for (int row : {rows.front(), rows.back()}) {
        const Point3 anchor = map->itemPoint(row);
        const QColor want = scale.colourOf(table.getValue(row, unemployment));
        bool found = false;
        for (int dx = -8; dx <= 8 && !found; ++dx)
            for (int dy = -8; dy <= 8 && !found; ++dy)
                found = PlaneReadback::near(
                    PlaneReadback::at(image, anchor.x + dx / 1024.0f, anchor.y + dy / 768.0f), want,
                    2);
        QVERIFY2(found, qPrintable(table.getCell(row, 0).text));
    }
    shoot("county-sample");
}

// A workbook opened from File > Open… as it is, charted, and the chart taken back by Edit > Undo.
void SessionTest::spreadsheet()
{
    Window& w = *window;
    const QString book = QFINDTESTDATA("data/spreadsheets/shared.xlsx");
    QVERIFY(!book.isEmpty());
    w.chooseFile = [&] { return book; };
    w.menus->openAction->trigger();
    QCOMPARE(w.windowTitle(), QStringLiteral("shared.xlsx[*] — Plexima"));
    QVERIFY(!w.isWindowModified());
    QCOMPARE(w.document->recent.files().front(), QFileInfo(book).absoluteFilePath());
    QVERIFY2(w.statusLabel->text().startsWith(QStringLiteral("3 rows")),
             qPrintable(w.statusLabel->text()));

    w.barTitleBox->setCurrentText(QStringLiteral("county"));
    w.barSourceBox->setCurrentText(QStringLiteral("population"));
    clickButton(2, w.barAddButton);
    PlaneScene* scene = w.glWidget->scene;
    QCOMPARE(scene->barPlanes.size(), size_t(1));
    QVERIFY(w.isWindowModified());
    waitFrames(2);
    shoot("7-workbook");
    w.menus->undoAction->trigger();
    QVERIFY(scene->barPlanes.empty());
    QVERIFY(!w.isWindowModified());
}

PLEXIMA_TEST_MAIN(SessionTest)
#include "tst_session.moc"
