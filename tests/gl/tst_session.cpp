// A user's session in the real window, driven by mouse and key events: load the sample, add a
// map, a bar chart and a pie chart from their tabs, pick a state, fly a plane flat and back by
// its zoom icon, turn one by its edge, delete one by its icon.
//
// With PLEXIMA_SCREENSHOTS set to a folder, the session leaves a picture of each step there.
#include "common/OpenGL.h"

#include "PanelFixture.h"
#include "TestSupport.h"
#include "ViewProjection.h"

#include "panel/StatusLabel.h"
#include "planes/planeBar.h"
#include "planes/planeMap.h"
#include "planes/planePie.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

class SessionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void session();

private:
    // Where the plane-unit point (u, v) of a plane is in the view, in logical pixels.
    QPoint onScreen(const planeBase* plane, float u, float v)
    {
        const QPointF at = ViewProjection::onScreen(window->glWidget, plane, u, v);
        return {int(at.x()), int(at.y())};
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
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, onScreen(pie, 0.96f, 0.95f));
    QVERIFY(QTest::qWaitFor([&] { return w.piePlaneBox->count() == 0; }, 10000));
    QVERIFY(scene->piePlanes.empty());
    QCOMPARE(scene->drawOrder.size(), size_t(2));
    QCOMPARE(scene->linkRecords.size(), size_t(2));
    QTest::keyRelease(view, Qt::Key_Control);
    waitFrames(2);
    QCOMPARE(scene->linksDrawn, 1); // the map's picked row, to the bar chart
    shoot("5-deleted");
}

PLEXIMA_TEST_MAIN(SessionTest)
#include "tst_session.moc"
