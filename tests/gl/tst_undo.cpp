// Undo and redo in the real window: every kind of change, made as a user makes it (the tabs'
// buttons, the handles with Control held, clicks, the menus), taken back by Edit > Undo to the
// very picture from before it, and made again by Edit > Redo.
#include "common/OpenGL.h"

#include "PanelFixture.h"
#include "TestSupport.h"
#include "ViewProjection.h"

#include "app/SceneHistory.h"
#include "app/WindowMenus.h"
#include "common/SceneTypes.h"
#include "panel/ColourChooser.h"
#include "panel/LoadTab.h"
#include "planes/planeBar.h"
#include "planes/planeMap.h"
#include "planes/planePie.h"
#include "view/PlaneScene.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

class UndoTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void pictureAfterUndoIsTheOneBefore_data();
    void pictureAfterUndoIsTheOneBefore();
    void aDragIsOneStep();
    void loadStartsANewHistory();
    void historyKeepsAHundredSteps();
    void removedPlaneComesBackInItsPlace();

private:
    QImage picture()
    {
        [&] { QVERIFY(TestSupport::settle(window->glWidget)); }();
        return window->glWidget->renderPicture();
    }
    QPoint onScreen(const planeBase* plane, float u, float v)
    {
        const QPointF at = ViewProjection::onScreen(window->glWidget, plane, u, v);
        return {int(at.x()), int(at.y())};
    }
    void click(int tab, QPushButton* button)
    {
        window->tabs->setCurrentIndex(tab);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Presses `button` with Control held at (u, v) of `plane`, moves by `by`, lets go.
    void handleDrag(const planeBase* plane, float u, float v, QPoint by,
                    Qt::MouseButton button = Qt::LeftButton)
    {
        GLWidget* view = window->glWidget;
        const QPoint from = onScreen(plane, u, v);
        QTest::keyPress(view, Qt::Key_Control);
        // the handles are there from the frame after Control went down, as for a user
        QVERIFY(TestSupport::settle(view));
        QTest::mousePress(view, button, Qt::ControlModifier, from);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(view, from + by * step / 4);
        QTest::mouseRelease(view, button, Qt::ControlModifier, from + by);
        QTest::keyRelease(view, Qt::Key_Control);
    }
    void handleClick(const planeBase* plane, float u, float v)
    {
        GLWidget* view = window->glWidget;
        QTest::keyPress(view, Qt::Key_Control);
        QVERIFY(TestSupport::settle(view));
        QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, onScreen(plane, u, v));
        QTest::keyRelease(view, Qt::Key_Control);
    }
    // The sample with a text column of regions to bundle by, a map, a bar chart and a pie.
    void buildScene();
    void change(const QString& what);

    std::unique_ptr<Window> window;
    QString data;
};

void UndoTest::initTestCase()
{
    window = PanelFixture::makeWindow();
    if (!window)
        QSKIP("no OpenGL context on this machine");
    QFile sample(QFINDTESTDATA("../examples/usa-states.txt"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = sample.readAll().split('\n');
    QByteArray file;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        if (line.isEmpty())
            continue;
        QByteArray region = "region";
        if (i == 1)
            region = "string";
        else if (i > 1)
            region = line.split(';').at(2).toFloat() < 0.4f   ? "west"
                     : line.split(';').at(2).toFloat() < 0.7f ? "middle"
                                                              : "east";
        file += line + ';' + region + '\n';
    }
    data = TestSupport::writeTempFile(QStringLiteral("regions.txt"), file);
}

void UndoTest::cleanupTestCase()
{
    window.reset();
}

void UndoTest::init()
{
    if (window)
        buildScene();
}

void UndoTest::buildScene()
{
    Window& w = *window;
    QVERIFY(w.loadFileNow(data));
    click(1, w.landAddButton);
    w.barTitleBox->setCurrentText(QStringLiteral("state"));
    w.barSourceBox->setCurrentText(QStringLiteral("population"));
    click(2, w.barAddButton);
    for (const char* name : {"income", "life exp", "hs grad"}) {
        w.pieTitleBox->setCurrentText(QString::fromLatin1(name));
        w.addPieTitle();
    }
    click(3, w.pieAddButton);
    QCOMPARE(w.glWidget->scene->planeCount(), 3);
    // building the scene is three steps, but this test's own step comes after them
    w.history->restart();
}

void UndoTest::change(const QString& what)
{
    Window& w = *window;
    GLWidget* view = w.glWidget;
    PlaneScene* scene = view->scene;
    planeMap* map = scene->mapPlanes.front();
    planeBar* bar = scene->barPlanes.front();
    planePie* pie = scene->piePlanes.front();
    if (what == QLatin1String("add from the tab")) {
        w.barSourceBox->setCurrentText(QStringLiteral("income"));
        click(2, w.barAddButton);
    } else if (what == QLatin1String("remove by the tab")) {
        click(2, w.barRemoveButton);
    } else if (what == QLatin1String("remove by the delete icon")) {
        handleClick(bar, 0.96f, 0.95f);
        QTRY_COMPARE(w.barPlaneBox->count(), 0);
    } else if (what == QLatin1String("move by the cross")) {
        // points of each plane that no plane nearer the camera covers
        handleDrag(pie, 0.5f, 0.5f, {60, 30});
    } else if (what == QLatin1String("move in depth")) {
        handleDrag(bar, 0.42f, 0.5f, {0, 40}, Qt::MiddleButton);
    } else if (what == QLatin1String("turn by the left edge")) {
        handleDrag(pie, 0.01f, 0.5f, {-40, 0});
    } else if (what == QLatin1String("turn by the bottom edge")) {
        handleDrag(bar, 0.3f, 0.01f, {0, 30});
    } else if (what == QLatin1String("fly by the 2D/3D button")) {
        click(1, w.landAnimateButton);
    } else if (what == QLatin1String("fly by the zoom icon")) {
        handleClick(pie, 0.9f, 0.95f);
    } else if (what.startsWith(QLatin1String("choose the bars' "))) {
        w.tabs->setCurrentIndex(2);
        if (what.endsWith(QLatin1String("colour")))
            w.barTab->colourBox->setCurrentText(QStringLiteral("income"));
        else if (what.endsWith(QLatin1String("sort")))
            w.barTab->sortBox->setCurrentIndex(BarSort::Descending);
        else
            w.barTab->countEdit->setText(QStringLiteral("12"));
        // as opening the Edit menu does
        emit w.menus->editMenu->aboutToShow();
        QVERIFY(w.menus->applyChoicesAction->isEnabled());
        w.menus->applyChoicesAction->trigger();
    } else if (what == QLatin1String("pick by a click")) {
        // Oregon, on the part of the map no other plane covers
        const int oregon = 36;
        QCOMPARE(view->table->getCell(oregon, 0).text, QStringLiteral("Oregon"));
        const Point3 anchor = map->itemPoint(oregon);
        QTest::mouseClick(view, Qt::LeftButton, {}, onScreen(map, anchor.x, anchor.y));
        QCOMPARE(map->highlighted, oregon);
    } else if (what == QLatin1String("pick by Shift+drag")) {
        const QPoint from = onScreen(map, 0.05f, 0.9f);
        const QPoint to = onScreen(map, 0.5f, 0.3f);
        QTest::mousePress(view, Qt::LeftButton, Qt::ShiftModifier, from);
        QTest::mouseMove(view, (from + to) / 2);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::ShiftModifier, to);
        QVERIFY(scene->pick.count() > 3);
    } else if (what == QLatin1String("clear the pick by Esc")) {
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(scene->pick.empty());
    } else if (what == QLatin1String("bundle the links")) {
        QVERIFY(w.loadTab->chooseBundle(12));
        QCOMPARE(view->bundleColumn(), 12);
    } else {
        QFAIL(qPrintable(what));
    }
}

void UndoTest::pictureAfterUndoIsTheOneBefore_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("undoText");

    const QString none;
    QTest::newRow("add") << none << "add from the tab"
                         << "&Undo Add Plane";
    QTest::newRow("remove") << none << "remove by the tab"
                            << "&Undo Remove Plane";
    QTest::newRow("delete icon") << none << "remove by the delete icon"
                                 << "&Undo Remove Plane";
    QTest::newRow("move") << none << "move by the cross"
                          << "&Undo Move Plane";
    QTest::newRow("depth") << none << "move in depth"
                           << "&Undo Move Plane";
    QTest::newRow("turn y") << none << "turn by the left edge"
                            << "&Undo Turn Plane";
    QTest::newRow("turn x") << none << "turn by the bottom edge"
                            << "&Undo Turn Plane";
    QTest::newRow("fly button") << none << "fly by the 2D/3D button"
                                << "&Undo Fly Plane Flat";
    QTest::newRow("fly icon") << none << "fly by the zoom icon"
                              << "&Undo Fly Plane Flat";
    QTest::newRow("fly back") << "fly by the 2D/3D button"
                              << "fly by the 2D/3D button"
                              << "&Undo Fly Plane Back";
    QTest::newRow("colour") << none << "choose the bars' colour"
                            << "&Undo Plane Choices";
    QTest::newRow("sort") << none << "choose the bars' sort"
                          << "&Undo Plane Choices";
    QTest::newRow("top") << none << "choose the bars' top"
                         << "&Undo Plane Choices";
    QTest::newRow("click") << none << "pick by a click"
                           << "&Undo Pick";
    QTest::newRow("shift drag") << none << "pick by Shift+drag"
                                << "&Undo Pick";
    QTest::newRow("esc") << "pick by Shift+drag"
                         << "clear the pick by Esc"
                         << "&Undo Pick";
    QTest::newRow("removed while picked") << "pick by Shift+drag"
                                          << "remove by the tab"
                                          << "&Undo Remove Plane";
    QTest::newRow("bundle") << none << "bundle the links"
                            << "&Undo Bundle Links";
}

void UndoTest::pictureAfterUndoIsTheOneBefore()
{
    QFETCH(QString, first);
    QFETCH(QString, what);
    QFETCH(QString, undoText);
    Window& w = *window;
    WindowMenus& menus = *w.menus;
    if (!first.isEmpty()) {
        change(first);
        w.history->restart();
    }
    QVERIFY(!menus.undoAction->isEnabled());
    const QImage before = picture();
    const QList<QStringList> lists{PanelFixture::entries(w.landPlaneBox),
                                   PanelFixture::entries(w.barPlaneBox),
                                   PanelFixture::entries(w.piePlaneBox)};
    const bool unlocked = w.panelUnlocked;

    change(what);
    const QImage after = picture();
    QVERIFY(after != before);
    QCOMPARE(w.history->stack.count(), 1);
    QCOMPARE(menus.undoAction->text(), undoText);
    QVERIFY(w.isWindowModified());

    menus.undoAction->trigger();
    QVERIFY2(picture() == before, "undo brings back the picture from before");
    QCOMPARE(PanelFixture::entries(w.landPlaneBox), lists.at(0));
    QCOMPARE(PanelFixture::entries(w.barPlaneBox), lists.at(1));
    QCOMPARE(PanelFixture::entries(w.piePlaneBox), lists.at(2));
    QCOMPARE(w.panelUnlocked, unlocked);
    QVERIFY(!menus.undoAction->isEnabled());
    QVERIFY(!w.isWindowModified());

    QVERIFY(menus.redoAction->isEnabled());
    menus.redoAction->trigger();
    QVERIFY2(picture() == after, "redo makes the change again");
    // and so on, as often as asked
    menus.undoAction->trigger();
    QVERIFY(picture() == before);
}

// A drag of many mouse moves is one step, and the next drag another.
void UndoTest::aDragIsOneStep()
{
    Window& w = *window;
    planeBar* bar = w.glWidget->scene->barPlanes.front();
    const PlanePose start = bar->pose();
    handleDrag(bar, 0.42f, 0.5f, {-40, 0});
    QTRY_COMPARE(w.history->stack.count(), 1);
    const PlanePose moved = bar->pose();
    handleDrag(bar, 0.42f, 0.5f, {0, -40});
    QTRY_COMPARE(w.history->stack.count(), 2);
    w.history->undo();
    QCOMPARE(bar->pose(), moved);
    w.history->undo();
    QCOMPARE(bar->pose(), start);
}

void UndoTest::loadStartsANewHistory()
{
    Window& w = *window;
    click(2, w.barRemoveButton);
    QCOMPARE(w.history->stack.count(), 1);
    QVERIFY(w.loadFileNow(data));
    QCOMPARE(w.history->stack.count(), 0);
    QVERIFY(!w.menus->undoAction->isEnabled());
    QVERIFY(!w.isWindowModified());
    // a load that fails changes nothing, its history included
    click(1, w.landAddButton);
    QCOMPARE(w.history->stack.count(), 1);
    QVERIFY(!w.loadFileNow(QStringLiteral("/no/such/file.txt")));
    QCOMPARE(w.history->stack.count(), 1);
}

void UndoTest::historyKeepsAHundredSteps()
{
    Window& w = *window;
    planeBar* bar = w.glWidget->scene->barPlanes.front();
    const int steps = SceneHistory::limit + 5;
    w.tabs->setCurrentIndex(2);
    for (int i = 0; i < steps; ++i) {
        w.barTab->countEdit->setText(QString::number(i % 2 == 0 ? 10 : 20));
        w.applyTabChoices();
    }
    QCOMPARE(w.history->stack.count(), SceneHistory::limit);
    while (w.history->stack.canUndo())
        w.history->undo();
    // the oldest steps are gone: the bars are as the fifth step left them
    bar = w.glWidget->scene->barPlanes.front();
    QCOMPARE(bar->style.showCount, 10);
}

// A plane removed from between others comes back at its place in its tab's list, in the draw
// order and in the chain of links, and a later plane of its kind keeps its own place.
void UndoTest::removedPlaneComesBackInItsPlace()
{
    Window& w = *window;
    w.barSourceBox->setCurrentText(QStringLiteral("income"));
    click(2, w.barAddButton);
    PlaneScene* scene = w.glWidget->scene;
    QCOMPARE(scene->barPlanes.size(), size_t(2));
    std::vector<const planeBase*> records;
    for (const LinkRecord& r : scene->linkRecords)
        records.push_back(r.plane);
    const QImage before = picture();
    const planeBase* second = scene->barPlanes.at(1);

    w.barPlaneBox->setCurrentIndex(0);
    click(2, w.barRemoveButton);
    QCOMPARE(PanelFixture::entries(w.barPlaneBox), QStringList{QStringLiteral("bar chart: 2")});
    w.history->undo();
    QCOMPARE(PanelFixture::entries(w.barPlaneBox),
             (QStringList{QStringLiteral("bar chart: 1"), QStringLiteral("bar chart: 2")}));
    QCOMPARE(scene->barPlanes.at(1), second);
    QCOMPARE(scene->linkRecords.size(), records.size());
    QCOMPARE(scene->linkRecords.at(3).plane, records.at(3));
    QCOMPARE(scene->linkRecords.at(1).plane, scene->barPlanes.at(0));
    QVERIFY(picture() == before);
}

PLEXIMA_TEST_MAIN(UndoTest)
#include "tst_undo.moc"
