#include "TestSupport.h"

#include "PanelFixture.h"
#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "panel/StatusLabel.h"
#include "planes/planeBar.h"
#include "planes/planeMap.h"
#include "view/PlaneScene.h"
#include "viewfile/ViewFile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using PanelFixture::makeWindow;

namespace {

QPushButton* button(QWidget* page, const char* text)
{
    for (QPushButton* b : page->findChildren<QPushButton*>()) {
        if (b->text() == QLatin1String(text))
            return b;
    }
    return nullptr;
}

bool settle(Window& w)
{
    return QTest::qWaitFor([&w] { return w.viewSettled(); }, 20000);
}

// The sample with a map, a bar chart and a pie chart, added through the panel.
void buildScene(Window& w, const QString& sample)
{
    w.loadFile(sample);
    QTest::mouseClick(w.landAddButton, Qt::LeftButton);
    w.barTitleBox->setCurrentText(QStringLiteral("state"));
    w.barSourceBox->setCurrentText(QStringLiteral("population"));
    QTest::mouseClick(w.barAddButton, Qt::LeftButton);
    for (const char* column : {"income", "murder"}) {
        w.pieTitleBox->setCurrentText(QString::fromLatin1(column));
        button(w.piePage, ">>")->click();
    }
    QTest::mouseClick(w.pieAddButton, Qt::LeftButton);
}

struct PlaneState
{
    int kind;
    PlanePose spatial;
    int displayMode;
    int highlighted;
};

std::vector<PlaneState> planesOf(const Window& w)
{
    std::vector<PlaneState> states;
    for (const DrawOrderEntry& e : w.glWidget->scene->drawOrder) {
        const planeBase* p = w.glWidget->scene->plane(e);
        const bool flat = p->displayMode == DisplayMode::Flat;
        states.push_back({e.kind, flat ? p->pose3D : p->pose(), p->displayMode, p->highlighted});
    }
    return states;
}

} // namespace

class ViewFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip();
    void joinedViewReopens();
    void refused_data();
    void refused();
    void pictureWithoutHandles();
    void dataReadOnWorkerThread();
    void styleKept();
    void bundleKept();
    void planesKeepSceneOrder();

private:
    QString sample;
};

void ViewFilesTest::initTestCase()
{
    sample = QFINDTESTDATA("../examples/usa-states.txt");
    QVERIFY(!sample.isEmpty());
}

void ViewFilesTest::roundTrip()
{
    auto original = makeWindow();
    if (!original)
        QSKIP("no OpenGL context on this machine");
    Window& a = *original;
    buildScene(a, sample);
    PlaneScene* scene = a.glWidget->scene;
    QCOMPARE(scene->planeCount(), 3);
    // Poses no panel field can give, a highlighted bar, and the pie flat in front.
    scene->mapPlanes.front()->setPose({-1.75f, 4.25f, -10.5f, 12.5f, 22.25f});
    scene->barPlanes.front()->setPose({0.5f, 2.75f, -9.25f, -8.0f, 31.5f});
    scene->barPlanes.front()->highlighted = 4;
    scene->barPlanes.front()->needsRedraw = true;
    a.animatePie();
    QVERIFY(settle(a));
    QVERIFY(!a.panelUnlocked);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("session.plexima"));
    QString error;
    QVERIFY2(a.saveViewFile(path, &error), qPrintable(error));
    const QImage before = a.glWidget->renderPicture();

    auto reopened = makeWindow();
    QVERIFY(reopened);
    Window& b = *reopened;
    QVERIFY2(b.openViewFile(path), qPrintable(b.statusLabel->text()));
    QVERIFY(settle(b));

    const std::vector<PlaneState> want = planesOf(a);
    const std::vector<PlaneState> got = planesOf(b);
    QCOMPARE(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        QCOMPARE(got[i].kind, want[i].kind);
        QCOMPARE(got[i].spatial, want[i].spatial);
        QCOMPARE(got[i].displayMode, want[i].displayMode);
        QCOMPARE(got[i].highlighted, want[i].highlighted);
    }
    QVERIFY(!b.panelUnlocked);
    QCOMPARE(b.flatKind, int(PlaneKind::Pie));
    QCOMPARE(b.barPlaneBox->count(), 1);
    QCOMPARE(b.nextPlanePos.x, a.nextPlanePos.x);
    QCOMPARE(b.nextPlanePos.z, a.nextPlanePos.z);
    QCOMPARE(b.landPosY->text(), a.landPosY->text());

    const QImage after = b.glWidget->renderPicture();
    QCOMPARE(after.size(), before.size());
    QVERIFY(after == before);
}

// A view of a CSV file joined to a map set records the map set: reopened with or without a map
// set named on the command line, it joins the same way and shows the same picture.
void ViewFilesTest::joinedViewReopens()
{
    const QString world = QDir::current().absoluteFilePath(QStringLiteral("world"));
    QVERIFY2(QFileInfo::exists(world + QStringLiteral("/countries.txt")),
             "the build makes the world map set");
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("facts.csv"));
    QVERIFY(TestSupport::writeFile(
        csv, "country,value\nBrazil,3\nCanada,5\nFrance,2\nAtlantis,4\nIndia,1\n"));

    auto original = makeWindow();
    if (!original)
        QSKIP("no OpenGL context on this machine");
    Window& a = *original;
    a.glWidget->mapSetChoice = world;
    QVERIFY(a.loadFileNow(csv));
    QVERIFY(a.glWidget->table->joined);
    QTest::mouseClick(a.landAddButton, Qt::LeftButton);
    a.barTitleBox->setCurrentText(QStringLiteral("country"));
    a.barSourceBox->setCurrentText(QStringLiteral("value"));
    QTest::mouseClick(a.barAddButton, Qt::LeftButton);
    QCOMPARE(a.glWidget->scene->planeCount(), 2);
    QVERIFY(settle(a));
    const QString path = dir.filePath(QStringLiteral("joined.plexima"));
    QString error;
    QVERIFY2(a.saveViewFile(path, &error), qPrintable(error));
    const QImage before = a.glWidget->renderPicture();
    ViewFile saved;
    QVERIFY(ViewFile::read(path, saved, error));
    QVERIFY2(!saved.mapSet.isEmpty() && QDir::isRelativePath(saved.mapSet),
             qPrintable(saved.mapSet));

    // no map set named, and another one named: the view's own wins
    for (const QString& named : {QString(), QFileInfo(sample).absolutePath()}) {
        auto reopened = makeWindow();
        QVERIFY(reopened);
        Window& b = *reopened;
        b.glWidget->mapSetChoice = named;
        QVERIFY2(b.openViewFile(path), qPrintable(b.statusLabel->text()));
        QVERIFY(settle(b));
        QVERIFY(b.glWidget->table->joined);
        QCOMPARE(b.glWidget->table->columnNames, a.glWidget->table->columnNames);
        QVERIFY(b.glWidget->renderPicture() == before);
        // the chooser names the map set the view joined to
        QCOMPARE(b.loadTab->mapSetBox->currentData().toString(), world);
    }
}

void ViewFilesTest::refused_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("reason");

    const QByteArray head = R"({"format": "plexima view", "version": 1, )";
    const QByteArray map = R"({"kind": "map", "position": [0, 0, -8], "rotation": [0, 0]})";
    QTest::newRow("a map set that is gone")
        << head + R"("data": "SAMPLE", "mapSet": "FOLDER/gone", "planes": [)" + map + "]}"
        << QStringLiteral("gone does not exist");
    QTest::newRow("missing data file") << head + R"("data": "gone.txt", "planes": [)" + map + "]}"
                                       << QStringLiteral("gone.txt does not exist");
    QTest::newRow("a column that no longer exists")
        << head + R"("data": "SAMPLE", "planes": [)" + map +
               R"(, {"kind": "bar", "columns": [{"index": 0, "name": "state"},
                      {"index": 4, "name": "GDP"}], "position": [0, 0, -8], "rotation": [0, 0]}]})"
        << QStringLiteral("column \"GDP\", which the data file no longer has");
    QTest::newRow("unknown key") << head + R"("data": "SAMPLE", "lights": "on", "planes": [)" +
                                        map + "]}"
                                 << QStringLiteral("unknown key \"lights\"");
    QTest::newRow("highlight beyond the rows")
        << head + R"("data": "SAMPLE", "planes": [{"kind": "map", "position": [0, 0, -8],
                      "rotation": [0, 0], "highlighted": 50}]})"
        << QStringLiteral("plane 1 (landscape): \"highlighted\" is 50, but the data file has 50 "
                          "rows; give a row from 0 to 49, or leave \"highlighted\" out");
    QTest::newRow("highlight beyond the slices")
        << head + R"("data": "SAMPLE", "planes": [{"kind": "pie", "columns": [{"index": 4,
                      "name": "population"}, {"index": 5, "name": "income"}],
                      "position": [0, 0, -8], "rotation": [0, 0], "highlighted": 999}]})"
        << QStringLiteral("plane 1 (pie chart): \"highlighted\" is 999, but the pie has 2 "
                          "slices; give a slice from 0 to 1");
    // columns of the wrong type, as the panel would not offer them
    QTest::newRow("a slice of a text column")
        << head + R"("data": "SAMPLE", "planes": [{"kind": "pie", "columns": [{"index": 4,
                      "name": "population"}, {"index": 0, "name": "state"}],
                      "position": [0, 0, -8], "rotation": [0, 0]}]})"
        << QStringLiteral("plane 1 (pie chart) makes a slice of \"state\", which is no column of "
                          "numbers");
    QTest::newRow("a bar chart's source of text")
        << head + R"("data": "SAMPLE", "planes": [{"kind": "bar", "columns": [{"index": 0,
                      "name": "state"}, {"index": 1, "name": "short"}],
                      "position": [0, 0, -8], "rotation": [0, 0]}]})"
        << QStringLiteral("plane 1 (bar chart) takes its values from \"short\", which is no "
                          "column of numbers");
    QTest::newRow("a bar chart's title of numbers")
        << head + R"("data": "SAMPLE", "planes": [{"kind": "bar", "columns": [{"index": 4,
                      "name": "population"}, {"index": 5, "name": "income"}],
                      "position": [0, 0, -8], "rotation": [0, 0]}]})"
        << QStringLiteral("plane 1 (bar chart) takes its titles from \"population\", which is no "
                          "column of text");
    // What the data path names, when it is no file to read.
    QTest::newRow("data is a device")
        << head + R"("data": "/dev/zero", "planes": [)" + map + "]}"
        << QStringLiteral("/dev/zero is a character device, not a data file");
    QTest::newRow("data is a named pipe") << head + R"("data": "PIPE", "planes": [)" + map + "]}"
                                          << QStringLiteral("is a named pipe, not a data file");
    QTest::newRow("data is a folder") << head + R"("data": "FOLDER", "planes": [)" + map + "]}"
                                      << QStringLiteral("is a folder, not a data file");
    QTest::newRow("a NUL in the data path")
        << head + R"("data": "usa-states.txt\u0000.csv", "planes": [)" + map + "]}"
        << QStringLiteral("\"usa-states.txt\\0.csv\" holds a NUL character");
    QTest::newRow("a colour column of text")
        << head + R"("data": "SAMPLE", "planes": [{"kind": "map", "position": [0, 0, -8],
                      "rotation": [0, 0], "colour": {"index": 1, "name": "short"}}]})"
        << QStringLiteral("plane 1: cannot add landscape plane: its colour column \"short\" is "
                          "no column of numbers");
    QTest::newRow("a colour column that no longer exists")
        << head + R"("data": "SAMPLE", "planes": [{"kind": "map", "position": [0, 0, -8],
                      "rotation": [0, 0], "colour": {"index": 4, "name": "GDP"}}]})"
        << QStringLiteral("plane 1 is coloured by the column \"GDP\", which the data file no "
                          "longer has");
    QTest::newRow("a bundle column that no longer exists")
        << head + R"("data": "SAMPLE", "bundle": "region", "planes": [)" + map + "]}"
        << QStringLiteral("the links are bundled by the column \"region\", which the data file "
                          "no longer has");
    QTest::newRow("a bundle by a column of numbers")
        << head + R"("data": "SAMPLE", "bundle": "income", "planes": [)" + map + "]}"
        << QStringLiteral("the links are bundled by the column \"income\", which holds no text");
    QByteArray many;
    for (int i = 0; i < 40; ++i)
        many += (i ? ", " : "") + map;
    QTest::newRow("more planes than a view holds")
        << head + R"("data": "SAMPLE", "planes": [)" + many + "]}"
        << QStringLiteral("lists 40 planes; a view holds at most 32");
}

void ViewFilesTest::refused()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, reason);
    auto window = makeWindow();
    if (!window)
        QSKIP("no OpenGL context on this machine");
    Window& w = *window;
    buildScene(w, sample);
    const std::vector<planeBase*> planes = w.glWidget->scene->allPlanes();
    const QString shownFile = w.fileEdit->text();

    json.replace("SAMPLE", sample.toUtf8());
    json.replace("FOLDER", QFileInfo(sample).absolutePath().toUtf8());
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.txt"));
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    json.replace("PIPE", pipe.toUtf8());
    const QString path = TestSupport::writeTempFile(QStringLiteral("faulty.plexima"), json);
    const QByteArray out = TestSupport::captureStdout([&] { QVERIFY(!w.openFile(path)); });

    // One clear line, and the scene, the table and the panel as they were.
    QVERIFY2(w.statusLabel->text().contains(reason), qPrintable(w.statusLabel->text()));
    QVERIFY(!w.statusLabel->text().contains(QLatin1Char('\n')));
    QVERIFY(out.contains(reason.toUtf8()));
    QCOMPARE(w.glWidget->scene->allPlanes(), planes);
    QCOMPARE(w.glWidget->table->getRowCount(), 50);
    QCOMPARE(w.fileEdit->text(), shownFile);
    QCOMPARE(w.landPlaneBox->count() + w.barPlaneBox->count() + w.piePlaneBox->count(), 3);
}

void ViewFilesTest::pictureWithoutHandles()
{
    auto window = makeWindow();
    if (!window)
        QSKIP("no OpenGL context on this machine");
    Window& w = *window;
    buildScene(w, sample);
    QVERIFY(settle(w));
    const QImage still = w.glWidget->renderPicture();
    QCOMPARE(still.size(), QSize(w.glWidget->viewPixelWidth(), w.glWidget->viewPixelHeight()));

    QTemporaryDir dir;
    QStringList startFolders;
    QString name = QStringLiteral("shot");
    w.chooseSaveFile = [&](const QString&, const QString&, const QString& folder) {
        startFolders << folder;
        return dir.filePath(name); // the suffix is added
    };
    const auto saved = [&] {
        return QImage(dir.filePath(name + QStringLiteral(".png")))
            .convertToFormat(QImage::Format_RGB32);
    };

    // Control down shows every plane's handles; the picture is saved without them.
    QTest::keyPress(w.glWidget, Qt::Key_Control);
    QVERIFY(QTest::qWaitFor([&w] { return w.viewSettled(); }));
    const QImage handles = w.glWidget->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    QVERIFY(handles != still);
    w.savePictureAs();
    QVERIFY2(saved() == still, qPrintable(w.statusLabel->text()));
    // The dialog took the keyboard, and navigating ended with it: no handles are left shown
    // for a Control key whose release the dialog got.
    QVERIFY(!w.glWidget->navigating);
    QVERIFY(QTest::qWaitFor([&w] { return w.viewSettled(); }));
    QVERIFY(w.glWidget->grabFramebuffer().convertToFormat(QImage::Format_RGB32) == still);
    QTest::keyRelease(w.glWidget, Qt::Key_Control);

    // Ctrl+S does the same, from a dialog that starts where the last one saved.
    name = QStringLiteral("again");
    QVERIFY(TestSupport::activate(w));
    QTest::keyClick(w.glWidget, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(saved() == still);
    QCOMPARE(startFolders.size(), 2);
    QCOMPARE(startFolders.at(1), QFileInfo(dir.path()).absoluteFilePath());
}

// A view whose data file is large reads it once, on the worker thread as a data file opened
// alone does: the window goes on meanwhile, and the planes are built when the table arrives.
// A view refused then leaves the scene as it was, and says so.
void ViewFilesTest::dataReadOnWorkerThread()
{
    auto original = makeWindow();
    if (!original)
        QSKIP("no OpenGL context on this machine");
    Window& a = *original;
    buildScene(a, sample);
    a.glWidget->scene->barPlanes.front()->highlighted = 7;
    a.glWidget->scene->barPlanes.front()->needsRedraw = true;
    QVERIFY(settle(a));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("view.plexima"));
    QString error;
    QVERIFY2(a.saveViewFile(path, &error), qPrintable(error));
    const QImage before = a.glWidget->renderPicture();

    auto reopened = makeWindow();
    QVERIFY(reopened);
    Window& b = *reopened;
    // every file counts as large
    b.backgroundLoadBytes = 0;
    QStringList refusals;
    connect(&b, &Window::openRefused, this, [&](const QString& reason) { refusals << reason; });
    QVERIFY(b.openViewFile(path));
    QVERIFY(b.loadRunning());
    QCOMPARE(b.glWidget->scene->planeCount(), 0);
    QVERIFY(settle(b));
    QCOMPARE(b.glWidget->scene->planeCount(), 3);
    QCOMPARE(b.glWidget->scene->barPlanes.front()->highlighted, 7);
    QCOMPARE(b.dataFile, QFileInfo(sample).absoluteFilePath());
    QVERIFY(b.glWidget->renderPicture() == before);
    QVERIFY(refusals.isEmpty());

    // refused when its table arrives: the planes of the view before stay
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray json = file.readAll();
    file.close();
    json.replace("\"population\"", "\"GDP\"");
    const QString faulty = dir.filePath(QStringLiteral("faulty.plexima"));
    QFile out(faulty);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(json);
    out.close();
    const std::vector<planeBase*> planes = b.glWidget->scene->allPlanes();
    QVERIFY(b.openViewFile(faulty));
    QVERIFY(QTest::qWaitFor([&] { return !refusals.isEmpty(); }, 20000));
    QVERIFY2(
        refusals.front().contains(QStringLiteral("\"GDP\", which the data file no longer has")),
        qPrintable(refusals.front()));
    QCOMPARE(b.statusLabel->text(), refusals.front());
    QCOMPARE(b.glWidget->scene->allPlanes(), planes);
    QVERIFY(settle(b));
    QVERIFY(b.glWidget->renderPicture() == before);
}

void ViewFilesTest::styleKept()
{
    // A coloured map and a sorted, coloured top-10 bar chart open as saved and save back the same.
    auto window = makeWindow();
    if (!window)
        QSKIP("no OpenGL context on this machine");
    Window& w = *window;
    QByteArray json = R"({"format": "plexima view", "version": 1, "data": "SAMPLE", "planes": [
        {"kind": "map", "position": [-3, 1, -9], "rotation": [0, 20],
         "colour": {"index": 7, "name": "life exp"}},
        {"kind": "bar", "columns": [{"index": 0, "name": "state"}, {"index": 4,
         "name": "population"}], "position": [2, 1, -9], "rotation": [0, -20],
         "colour": {"index": 7, "name": "life exp"}, "sort": "ascending", "bottom": 10}]})";
    json.replace("SAMPLE", sample.toUtf8());
    const QString path = TestSupport::writeTempFile(QStringLiteral("styled.plexima"), json);
    QVERIFY2(w.openViewFile(path), qPrintable(w.statusLabel->text()));
    QVERIFY(settle(w));
    PlaneScene* scene = w.glWidget->scene;
    QCOMPARE(scene->mapPlanes.front()->style.colourColumn, 7);
    const PlaneStyle& bars = scene->barPlanes.front()->style;
    QCOMPARE(bars.colourColumn, 7);
    QCOMPARE(bars.sort, int(BarSort::Ascending));
    QCOMPARE(bars.showCount, 10);
    QVERIFY(bars.showBottom);

    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("again.plexima"));
    QString error;
    QVERIFY2(w.saveViewFile(saved, &error), qPrintable(error));
    ViewFile read;
    QVERIFY2(ViewFile::read(saved, read, error), qPrintable(error));
    QCOMPARE(read.planes.size(), size_t(2));
    QCOMPARE(read.planes[0].colour.name, QStringLiteral("life exp"));
    QCOMPARE(read.planes[1].sort, int(BarSort::Ascending));
    QCOMPARE(read.planes[1].showCount, 10);
    QVERIFY(read.planes[1].showBottom);
}

// The column the links are bundled by is saved by its name, and chosen again on opening.
void ViewFilesTest::bundleKept()
{
    auto original = makeWindow();
    if (!original)
        QSKIP("no OpenGL context on this machine");
    Window& a = *original;
    buildScene(a, sample);
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.plexima"));
    QString error;
    QVERIFY2(a.saveViewFile(plain, &error), qPrintable(error));
    QFile plainFile(plain);
    QVERIFY(plainFile.open(QIODevice::ReadOnly));
    QVERIFY(!plainFile.readAll().contains(R"("bundle":)")); // nothing chosen, written as before

    QComboBox* bundle = a.loadTab->bundleBox;
    QCOMPARE(bundle->itemText(0), QStringLiteral("none"));
    // the text columns, without the map's short names
    QCOMPARE(bundle->count(), 2);
    bundle->setCurrentText(QStringLiteral("state"));
    QCOMPARE(a.glWidget->bundleColumn(), 0);
    QVERIFY(settle(a));
    QVERIFY(!a.glWidget->scene->ropes.empty());
    const QString path = dir.filePath(QStringLiteral("bundled.plexima"));
    QVERIFY2(a.saveViewFile(path, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains(R"("bundle": "state")"));
    const QImage before = a.glWidget->renderPicture();

    auto reopened = makeWindow();
    QVERIFY(reopened);
    Window& b = *reopened;
    QVERIFY2(b.openViewFile(path), qPrintable(b.statusLabel->text()));
    QVERIFY(settle(b));
    QCOMPARE(b.glWidget->bundleColumn(), 0);
    QCOMPARE(b.loadTab->bundleBox->currentText(), QStringLiteral("state"));
    QVERIFY(b.glWidget->renderPicture() == before);

    // A new load chooses none again.
    b.loadFile(sample);
    QCOMPARE(b.glWidget->bundleColumn(), -1);
    QCOMPARE(b.loadTab->bundleBox->currentIndex(), 0);
}

// Planes are saved in the order they were added, not kind by kind: the links' chain and their
// red and green ends follow that order, so a pie added after a scatter plot must reopen after it.
void ViewFilesTest::planesKeepSceneOrder()
{
    auto original = makeWindow();
    if (!original)
        QSKIP("no OpenGL context on this machine");
    Window& a = *original;
    QByteArray json = R"({"format": "plexima view", "version": 1, "data": "SAMPLE", "planes": [
        {"kind": "scatter", "columns": [{"index": 5, "name": "income"},
         {"index": 6, "name": "illiteracy"}], "position": [-4, 1, -9], "rotation": [0, 20]},
        {"kind": "pie", "columns": [{"index": 8, "name": "murder"}],
         "position": [1, 1, -9], "rotation": [0, -10],
         "colours": ["#2f6fb0", "#e0a030"]},
        {"kind": "bar", "columns": [{"index": 0, "name": "state"}, {"index": 4,
         "name": "population"}], "position": [5, -1, -9], "rotation": [0, -20]},
        {"kind": "map", "position": [-1, -3, -9], "rotation": [10, 0]}]})";
    json.replace("SAMPLE", sample.toUtf8());
    const QString path = TestSupport::writeTempFile(QStringLiteral("mixed.plexima"), json);
    QVERIFY2(a.openViewFile(path), qPrintable(a.statusLabel->text()));
    QVERIFY(settle(a));
    const QImage before = a.glWidget->renderPicture();

    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("again.plexima"));
    QString error;
    QVERIFY2(a.saveViewFile(saved, &error), qPrintable(error));
    ViewFile read;
    QVERIFY2(ViewFile::read(saved, read, error), qPrintable(error));
    QCOMPARE(read.planes.size(), size_t(4));
    const int want[] = {int(PlaneKind::Scatter), int(PlaneKind::Pie), int(PlaneKind::Bar),
                        int(PlaneKind::Map)};
    for (size_t i = 0; i < read.planes.size(); ++i)
        QCOMPARE(read.planes[i].kind, want[i]);

    auto reopened = makeWindow();
    QVERIFY(reopened);
    Window& b = *reopened;
    QVERIFY2(b.openViewFile(saved), qPrintable(b.statusLabel->text()));
    QVERIFY(settle(b));
    QVERIFY(b.glWidget->renderPicture() == before);
}

PLEXIMA_TEST_MAIN(ViewFilesTest)
#include "tst_viewfiles.moc"
