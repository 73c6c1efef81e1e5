// The world sample as a user opens it: its data file, from a working directory that has the
// state map, shows the countries' own pictures from the map set beside it; a country picked on
// the map narrows the links to its row.
//
// With PLEXIMA_SCREENSHOTS set to a folder, it leaves the pictures of the README there.
#include "common/OpenGL.h"

#include "PanelFixture.h"
#include "TestSupport.h"
#include "ViewProjection.h"

#include "PlaneReadback.h"

#include "data/DataTable.h"
#include "panel/StatusLabel.h"
#include "planes/HoverText.h"
#include "planes/MapLayout.h"
#include "planes/PlaneKinds.h"
#include "planes/TargaImage.h"
#include "planes/planeBar.h"
#include "planes/planeMap.h"
#include "planes/planePie.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

class WorldSampleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        window = PanelFixture::makeWindow();
        if (!window)
            QSKIP("no OpenGL context on this machine");
        window->resize(1400, 800);
        QVERIFY(QTest::qWaitFor([&] { return window->glWidget->viewHeight >= 768 - 18; }, 3000));
    }

    void cleanupTestCase() { window.reset(); }

    void pickCountry()
    {
        Window& w = *window;
        GLWidget* view = w.glWidget;
        PlaneScene* scene = view->scene;
        // the build folder, the working directory, has the state map in map/ as well
        QVERIFY(QFileInfo::exists(QStringLiteral("map/usa.tga")));
        const QString sample =
            QDir::current().absoluteFilePath(QStringLiteral("world/countries.txt"));
        QVERIFY2(QFileInfo::exists(sample), "the build makes the world map set");
        w.loadFile(sample);
        QCOMPARE(view->table->getRowCount(), 177);

        // the map to the left and nearer, the charts behind it to the right, so that none hides
        // the Americas
        const auto place = [](std::initializer_list<QLineEdit*> fields,
                              std::initializer_list<int> values) {
            auto value = values.begin();
            for (QLineEdit* field : fields)
                field->setText(QString::number(*value++));
        };
        place({w.landPosX, w.landPosY, w.landPosZ, w.landRotX, w.landRotY}, {-1, 3, -8, 0, 25});
        place({w.barPosX, w.barPosY, w.barPosZ, w.barRotX, w.barRotY}, {4, 3, -11, 0, -20});
        place({w.piePosX, w.piePosY, w.piePosZ, w.pieRotX, w.pieRotY}, {4, -1, -10, 0, -20});
        QTest::mouseClick(w.landAddButton, Qt::LeftButton);
        w.barTitleBox->setCurrentText(QStringLiteral("name"));
        w.barSourceBox->setCurrentText(QStringLiteral("life_expectancy"));
        w.tabs->setCurrentIndex(2);
        QTest::mouseClick(w.barAddButton, Qt::LeftButton);
        QPushButton* addColumn = nullptr;
        for (QPushButton* b : w.piePage->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral(">>"))
                addColumn = b;
        QVERIFY(addColumn);
        w.tabs->setCurrentIndex(3);
        for (const char* name : {"life_expectancy", "temperature"}) {
            w.pieTitleBox->setCurrentText(QString::fromLatin1(name));
            QTest::mouseClick(addColumn, Qt::LeftButton);
        }
        QTest::mouseClick(w.pieAddButton, Qt::LeftButton);
        QCOMPARE(scene->planeCount(), 3);
        planeMap* map = scene->mapPlanes.front();

        // the countries' own cut-outs, from world/map/, not missing pictures of the state map
        for (int row = 0; row < map->itemCount(); ++row) {
            const TargaImage* image = map->regionImage(row);
            QVERIFY(image->width > 0);
            QCOMPARE(image->bitsPerPixel, 32);
        }

        waitFrames(3);
        // a country without a life expectancy has no bar, so no link to the map or the pie
        const std::vector<QString> names = view->table->getColumnNames();
        const int lifeExpectancy =
            int(std::find(names.begin(), names.end(), QStringLiteral("life_expectancy")) -
                names.begin());
        int withBar = 0;
        for (int r = 0; r < view->table->getRowCount(); ++r)
            withBar += view->table->isMissing(r, lifeExpectancy) ? 0 : 1;
        QVERIFY(withBar > 150 && withBar < 177);
        QCOMPARE(scene->linksDrawn, 2 * withBar);

        // Pick a country in the Americas, on the part of the map that no other plane hides.
        int picked = -1;
        for (const char* country : {"Brazil", "Canada", "United States of America", "Mexico"}) {
            int row = -1;
            for (int r = 0; r < view->table->getRowCount(); ++r)
                if (view->table->getCell(r, 0).text == QLatin1String(country))
                    row = r;
            QVERIFY(row >= 0);
            const Point3 anchor = map->itemPoint(row);
            QTest::mouseClick(view, Qt::LeftButton, {}, onScreen(map, anchor.x, anchor.y));
            if (map->highlighted == row) {
                picked = row;
                break;
            }
        }
        QVERIFY2(picked >= 0, "no country in the Americas could be clicked");
        waitFrames(2);
        QCOMPARE(scene->linksDrawn, 2);
        shoot("world-picked");

        w.tabs->setCurrentIndex(1);
        QTest::mouseClick(w.landAnimateButton, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return map->displayMode == DisplayMode::Flat; }, 10000));
        shoot("world-map");
    }

    // A CSV file of the user's own figures, in a folder of its own, joined to the world map set
    // named on the command line: its countries get anchors and pictures.
    void csvJoinedByCommandLine()
    {
        Window& w = *window;
        GLWidget* view = w.glWidget;
        view->mapSetChoice = QDir::current().absoluteFilePath(QStringLiteral("world"));
        const QString csv = TestSupport::writeTempFile(
            QStringLiteral("figures.csv"), "country,visitors\nFrance,89.4\nJapan,31.9\n");
        w.loadFile(csv);
        QCOMPARE(view->table->getRowCount(), 2);
        QCOMPARE(view->table->getColumnNames(),
                 (std::vector<QString>{QStringLiteral("country"), QStringLiteral("short"),
                                       QStringLiteral("x"), QStringLiteral("y"),
                                       QStringLiteral("visitors")}));
        QCOMPARE(view->table->getCell(1, 1).text, QStringLiteral("JP"));
        QVERIFY(view->table->getCell(1, 2).value > 0.5f); // east of the map's middle

        w.tabs->setCurrentIndex(1);
        QTest::mouseClick(w.landAddButton, Qt::LeftButton);
        planeMap* map = view->scene->mapPlanes.back();
        for (int row = 0; row < map->itemCount(); ++row)
            QVERIFY(map->regionImage(row)->width > 0);
        view->mapSetChoice.clear();
    }

    // Rows whose names the map set lacks stand nowhere on the map: no dot in its corner and no
    // link to it; their bars say so when hovered.
    void unmatchedRowsStayOffTheMap()
    {
        Window& w = *window;
        GLWidget* view = w.glWidget;
        view->mapSetChoice = QDir::current().absoluteFilePath(QStringLiteral("world"));
        const QString csv =
            TestSupport::writeTempFile(QStringLiteral("unmatched.csv"),
                                       "country,visitors\nFrance,89.4\nAtlantis,5\nJapan,31.9\n"
                                       "\"Oz, Land of\",2\n");
        w.loadFile(csv);
        view->mapSetChoice.clear();
        QVERIFY2(w.statusLabel->text().contains(
                     QStringLiteral("2 names not in the map set countries.txt: \"Atlantis\", "
                                    "\"Oz, Land of\"")),
                 qPrintable(w.statusLabel->text()));
        w.tabs->setCurrentIndex(1);
        QTest::mouseClick(w.landAddButton, Qt::LeftButton);
        PlaneScene* scene = view->scene;
        QCOMPARE(scene->mapPlanes.size(), size_t(1));
        planeMap* map = scene->mapPlanes.back();
        scene->addPlane(PlaneKind::Bar, view->table, {0, 4}, 3, 1, -9, 0, 0);
        QVERIFY(TestSupport::settle(view));
        view->makeCurrent();
        QCOMPARE(scene->linksDrawn, 2);
        for (const int row : {1, 3})
            QVERIFY(!MapLayout::hasAnchor(map->itemPoint(row)));
        const QImage image = PlaneReadback::draw(map->framebuffer, [map] { map->drawMap(-1); });
        int red = 0;
        for (int y = 768 - 8; y < 768; ++y)
            for (int x = 0; x < 8; ++x)
                red += image.pixelColor(x, y) == QColor(255, 0, 0) ? 1 : 0;
        QCOMPARE(red, 0);
        const PlaneKindRow* bars = PlaneKinds::find(PlaneKind::Bar);
        const planeBase* chart = scene->plane(PlaneKind::Bar, 0);
        QVERIFY(chart);
        QVERIFY(
            bars->hoverText(*chart, 1, *view->table).endsWith(QStringLiteral("\nnot on the map")));
        QVERIFY(
            !bars->hoverText(*chart, 0, *view->table).contains(QStringLiteral("not on the map")));
    }

    // Without places a CSV file gets no map plane: "add plane" says what is missing and how to
    // get it, and lists nothing.
    void mapRefusedWithoutPlaces()
    {
        Window& w = *window;
        const QString csv =
            TestSupport::writeTempFile(QStringLiteral("noplaces.csv"),
                                       "state,income,frost\nAlabama,3624,20\nAlaska,6315,152\n");
        w.loadFile(csv);
        w.tabs->setCurrentIndex(1);
        const int before = w.landPlaneBox->count();
        QTest::mouseClick(w.landAddButton, Qt::LeftButton);
        QCOMPARE(w.landPlaneBox->count(), before);
        QVERIFY(w.glWidget->scene->mapPlanes.empty());
        QVERIFY2(w.statusLabel->text().contains(QStringLiteral("no places on a map")),
                 qPrintable(w.statusLabel->text()));
        QVERIFY(w.statusLabel->text().contains(QStringLiteral("--map-set")));
    }

private:
    QPoint onScreen(const planeBase* plane, float u, float v)
    {
        const QPointF at = ViewProjection::onScreen(window->glWidget, plane, u, v);
        return {int(at.x()), int(at.y())};
    }
    // Lets the view draw what the last step changed and finish any move it started.
    void waitFrames(int) { QVERIFY(TestSupport::settle(window->glWidget)); }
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

PLEXIMA_TEST_MAIN(WorldSampleTest)
#include "tst_worldsample.moc"
