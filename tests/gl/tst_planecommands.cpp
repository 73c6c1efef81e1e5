#include "TestSupport.h"

#include "PanelFixture.h"
#include "common/SceneTypes.h"
#include "panel/StatusLabel.h"
#include "planes/PlaneKinds.h"
#include "planes/planeBar.h"
#include "planes/planeMap.h"
#include "planes/planePie.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

using PanelFixture::entries;
using PanelFixture::makeWindow;

namespace {

// Finds a button of the pie page by its exact text; the first match counts. The result is null if
// there is none, which pieListButtons checks before using it.
QPushButton* pieListButton(Window& w, const char* text)
{
    const auto buttons = w.piePage->findChildren<QPushButton*>();
    for (QPushButton* b : buttons) {
        if (b->text() == QLatin1String(text))
            return b;
    }
    return nullptr;
}

// Brings the page forward first so that the button is visible when the mouse event arrives. Qt
// does not pass clicks to a disabled button, so a test may click one to show that nothing happens.
void click(Window& w, int tab, QPushButton* button)
{
    w.tabs->setCurrentIndex(tab);
    QTest::mouseClick(button, Qt::LeftButton);
}

void load(Window& w, const QByteArray& bytes)
{
    w.loadFile(TestSupport::writeTempFile(QStringLiteral("commands.txt"), bytes));
}

// Choosing by text suits names that occur once in the chooser; columnsByPosition goes by index to
// tell repeated names apart.
void addBar(Window& w, const QString& title, const QString& source)
{
    w.barTitleBox->setCurrentText(title);
    w.barSourceBox->setCurrentText(source);
    click(w, 2, w.barAddButton);
}

// The >> button copies the chosen column into the pie's list, and the add button makes the plane
// from that list.
void addPie(Window& w, const QString& column)
{
    w.pieTitleBox->setCurrentText(column);
    click(w, 3, pieListButton(w, ">>"));
    QTest::mouseClick(w.pieAddButton, Qt::LeftButton);
}

// Sends `p` flat as its zoom icon does and waits until it stands there and the panel has heard
// of it. The flight is held still until the panel has heard: under a slow frame rate a flight
// can end within its first frame.
bool zoomFlat(Window& w, planeBase* p)
{
    // Speed 0 keeps the plane in flight for as long as the panel needs. panelUnlocked turning
    // false is the sign that the report has arrived, so the panel has to be unlocked on entry.
    const float speed = p->animationSpeed;
    p->animationSpeed = 0.0f;
    p->animateTo2D();
    w.glWidget->requestFrame();
    const bool heard = QTest::qWaitFor([&w] { return !w.panelUnlocked; }, 5000);
    // Restored even if the wait timed out, so the plane does not stay frozen.
    p->animationSpeed = speed;
    PlaneScene* scene = w.glWidget->scene;
    // The scene turns flat when the flight has ended, which is later than the lock. A result of
    // false means that one of the two waits ran out after 5 s.
    return heard &&
           QTest::qWaitFor([scene] { return scene->sceneState == DisplayMode::Flat; }, 5000);
}

// Which controls can be used: tabs 0 to 3, then add, remove and plane list of each kind.
QList<bool> usable(const Window& w)
{
    // Thirteen entries: 0 to 3 for the tabs, 4 to 6 landscape, 7 to 9 bar chart, 10 to 12 pie
    // chart.
    QList<bool> state;
    for (int tab = 0; tab < 4; ++tab)
        state << w.tabs->isTabEnabled(tab);
    const QList<const QWidget*> controls{w.landAddButton, w.landRemoveButton, w.landPlaneBox,
                                         w.barAddButton,  w.barRemoveButton,  w.barPlaneBox,
                                         w.pieAddButton,  w.pieRemoveButton,  w.piePlaneBox};
    // The widget's own state: a greyed tab greys its page's widgets too. A button greyed only
    // because it has nothing to act on counts as usable here: that is not the lock
    // (commandStates checks it).
    const auto idle = [&w](const QWidget* c) {
        // While the panel is locked on a kind, an idle add button of that kind is not excused.
        // Adding a pie empties its column list, so without this the pie's add button would read as
        // usable under the very lock that greys it.
        const bool pieLocked = !w.panelUnlocked && w.flatKind == PlaneKind::Pie;
        const bool barLocked = !w.panelUnlocked && w.flatKind == PlaneKind::Bar;
        const bool nothingToChart = w.barTitleBox->count() == 0 || w.barSourceBox->count() == 0;
        // Remove buttons need no such exception: the plane that holds the lock is in its list, so
        // the count is not 0.
        return (c == w.landRemoveButton && w.landPlaneBox->count() == 0) ||
               (c == w.barAddButton && nothingToChart && !barLocked) ||
               (c == w.barRemoveButton && w.barPlaneBox->count() == 0) ||
               (c == w.pieRemoveButton && w.piePlaneBox->count() == 0) ||
               (c == w.pieAddButton && w.pieSourceBox->count() == 0 && !pieLocked);
    };
    for (const QWidget* c : controls)
        state << (c->isEnabledTo(c->parentWidget()) || idle(c));
    return state;
}

const QList<bool> allUsable(13, true);

// Locked on `kind`: only its tab, and on it neither add, remove nor the plane list.
QList<bool> lockedOn(int kind)
{
    QList<bool> state(13, true);
    for (int tab = 0; tab < 4; ++tab)
        state[tab] = tab == kind;
    // For a bar chart, kind 2, the tabs read false, false, true, false, and entries 4 + (2 - 1) *
    // 3 = 7 to 9 turn false. The controls of the other kinds stay true, as their whole tab is
    // greyed instead.
    for (int i = 0; i < 3; ++i)
        state[4 + (kind - 1) * 3 + i] = false;
    return state;
}

// A kind other than map or bar counts as a pie.
QPushButton* animateButtonOf(Window& w, int kind)
{
    return kind == PlaneKind::Map   ? w.landAnimateButton
           : kind == PlaneKind::Bar ? w.barAnimateButton
                                    : w.pieAnimateButton;
}

// Line one holds the names, line two the types. The name size stands for both column 1 and column
// 3, with share as column 2 between them.
const QByteArray duplicateNames = "name;size;share;size\n"
                                  "string;float;percent;float\n"
                                  "A;1;10;2\n"
                                  "B;3;90;4\n";

} // namespace

class PlaneCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void landscapeWithoutData();
    void numbersAreNotReused();
    void touchedAxisKeepsItsProposal();
    void columnsByPosition_data();
    void columnsByPosition();
    void pieColumnList_data();
    void pieColumnList();
    void pieListButtons();
    void removeCurrentPlane();
    void refusedRequest_data();
    void refusedRequest();
    void buttonsGreyedWithNothingToDo();
    void barTitles_data();
    void barTitles();
    void animateButtonLocks_data();
    void animateButtonLocks();
    void lateReport_data();
    void lateReport();
    void zoomIconLocksAndUnlocks();
    void buttonSendsBackTheZoomedPlane();
    void deletingTheFlatPlaneUnlocks();

private:
    // Rebuilt by init and released by cleanup, so plane numbers and proposed positions start
    // afresh in each test and data row.
    std::unique_ptr<Window> window;
};

void PlaneCommandsTest::init()
{
    window = makeWindow();
    if (!window)
        QSKIP("no OpenGL context on this machine");
}

void PlaneCommandsTest::cleanup()
{
    window.reset();
}

void PlaneCommandsTest::landscapeWithoutData()
{
    Window& w = *window;
    click(w, 2, w.barAddButton); // nothing to chart yet
    click(w, 3, w.pieAddButton);
    QCOMPARE(w.glWidget->scene->planeCount(), 0);

    // A landscape needs no data, so its add button works before a file is loaded.
    click(w, 1, w.landAddButton);
    QCOMPARE(entries(w.landPlaneBox), QStringList{QStringLiteral("map: 1")});
    QCOMPARE(w.landPlaneBox->currentIndex(), 0);
    QCOMPARE(w.glWidget->scene->mapPlanes.size(), size_t(1));
    const planeMap* p = w.glWidget->scene->mapPlanes.front();
    // The plane takes the position proposed by the fields. Afterwards all three tabs propose the
    // next place, 2 to the right, 1 lower and 1 nearer: (-2, 4, -10) becomes (0, 3, -9).
    QCOMPARE(p->posX, -2.0f);
    QCOMPARE(p->posY, 4.0f);
    QCOMPARE(p->posZ, -10.0f);
    QCOMPARE(p->rotX, 0.0f);
    QCOMPARE(p->rotY, 30.0f);
    for (const QLineEdit* e : {w.landPosX, w.barPosX, w.piePosX})
        QCOMPARE(e->text(), QStringLiteral("0"));
    for (const QLineEdit* e : {w.landPosY, w.barPosY, w.piePosY})
        QCOMPARE(e->text(), QStringLiteral("3"));
    for (const QLineEdit* e : {w.landPosZ, w.barPosZ, w.piePosZ})
        QCOMPARE(e->text(), QStringLiteral("-9"));
}

void PlaneCommandsTest::numbersAreNotReused()
{
    Window& w = *window;
    for (int i = 0; i < 3; ++i)
        click(w, 1, w.landAddButton);
    // Later entries do not take the current entry from the first.
    QCOMPARE(w.landPlaneBox->currentIndex(), 0);
    // A copy of the pointers, so the order after the removal can be compared. The removed plane's
    // entry is not looked at again.
    const std::vector<planeMap*> before = w.glWidget->scene->mapPlanes;

    w.landPlaneBox->setCurrentIndex(1);
    click(w, 1, w.landRemoveButton);
    QCOMPARE(w.glWidget->scene->mapPlanes, (std::vector<planeMap*>{before[0], before[2]}));
    click(w, 1, w.landAddButton);
    // Three were numbered and number 2 removed. The new one is 4: numbering counts on rather than
    // filling the gap or following the length of the list.
    QCOMPARE(entries(w.landPlaneBox),
             (QStringList{QStringLiteral("map: 1"), QStringLiteral("map: 3"),
                          QStringLiteral("map: 4")}));
    QCOMPARE(w.glWidget->scene->mapPlanes.size(), size_t(3));
}

void PlaneCommandsTest::touchedAxisKeepsItsProposal()
{
    Window& w = *window;
    load(w, PanelFixture::regions);
    w.tabs->setCurrentIndex(2);
    w.barPosX->clear();
    QTest::keyClicks(w.barPosX, QStringLiteral("5"));
    w.barRotX->clear();
    QTest::keyClicks(w.barRotX, QStringLiteral("1.9"));
    w.barRotY->clear();
    QTest::keyClicks(w.barRotY, QStringLiteral("-0.5"));
    addBar(w, QStringLiteral("region"), QStringLiteral("size"));

    QCOMPARE(w.glWidget->scene->barPlanes.size(), size_t(1));
    const planeBar* p = w.glWidget->scene->barPlanes.front();
    QCOMPARE(p->posX, 5.0f);
    QCOMPARE(p->posY, 4.0f);
    QCOMPARE(p->posZ, -10.0f);
    // The typed 1.9 becomes 1 and -0.5 becomes 0: angles are cut toward zero, where rounding would
    // give 2 and rounding down would give -1.
    QCOMPARE(p->rotX, 1.0f);
    QCOMPARE(p->rotY, 0.0f);

    // x was typed, so the common proposal does not step in x and the bar tab keeps its 5, while y
    // and z step from 4 to 3 and from -10 to -9.
    QCOMPARE(w.nextPlanePos.x, -2.0f);
    QCOMPARE(w.barPosX->text(), QStringLiteral("5"));
    QCOMPARE(w.landPosX->text(), QStringLiteral("-2"));
    QCOMPARE(w.piePosX->text(), QStringLiteral("-2"));
    for (const QLineEdit* e : {w.landPosY, w.barPosY, w.piePosY})
        QCOMPARE(e->text(), QStringLiteral("3"));
    for (const QLineEdit* e : {w.landPosZ, w.barPosZ, w.piePosZ})
        QCOMPARE(e->text(), QStringLiteral("-9"));

    // The untouched fields of another tab still move on from there.
    click(w, 1, w.landAddButton);
    QCOMPARE(w.glWidget->scene->mapPlanes.front()->posX, -2.0f);
    QCOMPARE(w.landPosX->text(), QStringLiteral("0"));
    // The field typed into earlier follows the proposal again after this add.
    QCOMPARE(w.barPosX->text(), QStringLiteral("0"));
}

void PlaneCommandsTest::columnsByPosition_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("picks");  // bar: title and source entries; pie: entries sent ">>"
    QTest::addColumn<QByteArray>("reload"); // a file loaded before adding; empty for none
    QTest::addColumn<QList<int>>("columns"); // as the plane keeps them; empty: no plane

    // The choosers offer state (0), state (1); v (4), v (5).
    const QByteArray twice = "state;state;x;y;v;v\n"
                             "string;string;float;float;float;float\n"
                             "Alabama;AL;0.1;0.2;3;30\n"
                             "Alaska;AK;0.3;0.4;5;50\n";
    // x and y hold numbers too, but the choosers leave them out, so number entry 0 is column 4 and
    // entry 1 is column 5.
    const int bar = PlaneKind::Bar;
    const int pie = PlaneKind::Pie;
    // A bar chart labels its bars from the column after its title column.
    QTest::newRow("bar: first title, second source")
        << twice << bar << QList<int>{0, 1} << QByteArray() << QList<int>{1, 5};
    // Title entry 1 is column 1, so the labels come from column 2; source entry 0 is column 4.
    QTest::newRow("bar: second title, first source")
        << twice << bar << QList<int>{1, 0} << QByteArray() << QList<int>{2, 4};
    // The title is column 0, so labels are column 1. Source entry 1 is the second a, column 2; a
    // search by name would stop at column 0.
    QTest::newRow("bar: a title name that also names a number column")
        << QByteArray("a;b;a\nstring;float;float\nA;1;2\nB;3;4\n") << bar << QList<int>{0, 1}
        << QByteArray() << QList<int>{1, 2};
    // Entry 1 is the second v, column 5; the first v must not come along with it.
    QTest::newRow("pie: one press of a repeated name is one slice")
        << twice << pie << QList<int>{1} << QByteArray() << QList<int>{5};
    QTest::newRow("pie: both columns of the name")
        << twice << pie << QList<int>{1, 0} << QByteArray() << QList<int>{5, 4};
    // The picked v was column 5; in the new file v is column 1.
    QTest::newRow("pie: a list kept over a load follows its names")
        << twice << pie << QList<int>{1} << QByteArray("w;v\nfloat;float\n1;2\n") << QList<int>{1};
    QTest::newRow("pie: a name the new file lacks gives no slice")
        << twice << pie << QList<int>{1} << QByteArray("w\nfloat\n1\n") << QList<int>{};
}

void PlaneCommandsTest::columnsByPosition()
{
    QFETCH(QByteArray, file);
    QFETCH(int, kind);
    QFETCH(QList<int>, picks);
    QFETCH(QByteArray, reload);
    QFETCH(QList<int>, columns);
    Window& w = *window;
    load(w, file);

    if (kind == PlaneKind::Bar) {
        // Entries are chosen by index because the repeated names read the same.
        w.barTitleBox->setCurrentIndex(picks[0]);
        w.barSourceBox->setCurrentIndex(picks[1]);
    } else {
        w.tabs->setCurrentIndex(3);
        for (int entry : picks) {
            w.pieTitleBox->setCurrentIndex(entry);
            QTest::mouseClick(pieListButton(w, ">>"), Qt::LeftButton);
        }
    }
    // Loaded between choosing and adding, so a list made for one file meets another.
    if (!reload.isEmpty())
        load(w, reload);
    click(w, kind, kind == PlaneKind::Bar ? w.barAddButton : w.pieAddButton);

    const std::vector<int> expected(columns.begin(), columns.end());
    PlaneScene* scene = w.glWidget->scene;
    if (kind == PlaneKind::Bar) {
        QCOMPARE(scene->barPlanes.size(), size_t(1));
        QCOMPARE(scene->barPlanes.front()->columns, expected);
        // Numbers to draw: the value column is one of the chosen number columns.
        QVERIFY(scene->barPlanes.front()->maxValue > 0.0f);
    } else if (expected.empty()) {
        QCOMPARE(scene->piePlanes.size(), size_t(0));
        // A refused pie keeps its column list, where a successful one empties it.
        QCOMPARE(w.pieSourceBox->count(), picks.size());
    } else {
        QCOMPARE(scene->piePlanes.size(), size_t(1));
        QCOMPARE(scene->piePlanes.front()->columns, expected);
    }
}

void PlaneCommandsTest::pieColumnList_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QList<int>>("sent"); // empty: nothing is added
    QTest::newRow("repeated entry")
        << QStringList{QStringLiteral("share"), QStringLiteral("share")} << QList<int>{2, 2};
    // The chooser's first "size" stands for column 1 only, not for every column of that name.
    QTest::newRow("repeated table name, list order")
        << QStringList{QStringLiteral("share"), QStringLiteral("size")} << QList<int>{2, 1};
    // Matching is case-sensitive: Share is as unknown as ghost, so one of the three names is left.
    QTest::newRow("unknown names skipped")
        << QStringList{QStringLiteral("ghost"), QStringLiteral("share"), QStringLiteral("Share")}
        << QList<int>{2};
    QTest::newRow("only unknown names")
        << QStringList{QStringLiteral("ghost"), QString()} << QList<int>{};
    QTest::newRow("empty list") << QStringList{} << QList<int>{};
}

void PlaneCommandsTest::pieColumnList()
{
    QFETCH(QStringList, list);
    QFETCH(QList<int>, sent);
    Window& w = *window;
    load(w, duplicateNames);

    w.tabs->setCurrentIndex(3);
    for (const QString& name : list) {
        // Names of this table come from the chooser; others stay from an earlier file.
        if (w.pieTitleBox->findText(name) >= 0) {
            // With repeated names the text picks the first entry, which for size is column 1.
            w.pieTitleBox->setCurrentText(name);
            QTest::mouseClick(pieListButton(w, ">>"), Qt::LeftButton);
        } else {
            w.pieSourceBox->addItem(name);
        }
    }
    QCOMPARE(entries(w.pieSourceBox), list);
    const QStringList proposals{w.piePosX->text(), w.piePosY->text(), w.piePosZ->text()};
    QTest::mouseClick(w.pieAddButton, Qt::LeftButton);

    const std::vector<planePie*>& pies = w.glWidget->scene->piePlanes;
    // A list without a single known name is refused as a whole: no plane, the list kept, the
    // proposed position not used up.
    if (sent.isEmpty()) {
        QCOMPARE(pies.size(), size_t(0));
        QCOMPARE(w.piePlaneBox->count(), 0);
        QCOMPARE(entries(w.pieSourceBox), list);
        QCOMPARE((QStringList{w.piePosX->text(), w.piePosY->text(), w.piePosZ->text()}), proposals);
        return;
    }
    QCOMPARE(pies.size(), size_t(1));
    QCOMPARE(pies.front()->columns, std::vector<int>(sent.begin(), sent.end()));
    QCOMPARE(entries(w.piePlaneBox), QStringList{QStringLiteral("pie chart: 1")});
    QCOMPARE(w.pieSourceBox->count(), 0);
    // The chooser still offers size, share and size; columns are copied out of it, not moved.
    QCOMPARE(w.pieTitleBox->count(), 3);
}

void PlaneCommandsTest::pieListButtons()
{
    Window& w = *window;
    QPushButton* add = pieListButton(w, ">>");
    QPushButton* remove = pieListButton(w, "x");
    QVERIFY(add && remove);
    w.tabs->setCurrentIndex(3);

    QTest::mouseClick(remove, Qt::LeftButton); // empty list: nothing
    QCOMPARE(w.pieSourceBox->count(), 0);
    QTest::mouseClick(add, Qt::LeftButton); // empty chooser: nothing to add
    QCOMPARE(w.pieSourceBox->count(), 0);

    load(w, PanelFixture::regions);
    w.tabs->setCurrentIndex(3);
    w.pieTitleBox->setCurrentText(QStringLiteral("size"));
    QTest::mouseClick(add, Qt::LeftButton);
    QTest::mouseClick(add, Qt::LeftButton);
    w.pieTitleBox->setCurrentText(QStringLiteral("share"));
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(entries(w.pieSourceBox), (QStringList{QStringLiteral("size"), QStringLiteral("size"),
                                                   QStringLiteral("share")}));

    // The middle entry goes, so one size and the share remain: removal is by position and does not
    // take both entries of the name.
    w.pieSourceBox->setCurrentIndex(1);
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(entries(w.pieSourceBox),
             (QStringList{QStringLiteral("size"), QStringLiteral("share")}));
    QVERIFY(w.pieSourceBox->currentIndex() >= 0);
}

void PlaneCommandsTest::removeCurrentPlane()
{
    Window& w = *window;
    click(w, 2, w.barRemoveButton); // empty list: nothing
    load(w, PanelFixture::regions);
    addBar(w, QStringLiteral("region"), QStringLiteral("size"));
    addBar(w, QStringLiteral("region"), QStringLiteral("share"));
    planeBar* first = w.glWidget->scene->barPlanes.front();

    // Adding does not move the current entry, so the second chart has to be selected before it can
    // be removed.
    w.barPlaneBox->setCurrentIndex(1);
    click(w, 2, w.barRemoveButton);
    QCOMPARE(w.glWidget->scene->barPlanes, std::vector<planeBar*>{first});
    QCOMPARE(entries(w.barPlaneBox), QStringList{QStringLiteral("bar chart: 1")});
    QCOMPARE(w.barPlaneBox->currentIndex(), 0);
    // The draw order loses its entry too; a leftover would name a plane that is gone.
    QCOMPARE(w.glWidget->scene->drawOrder.size(), size_t(1));
}

void PlaneCommandsTest::refusedRequest_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason");

    QTest::newRow("landscape, short record")
        << QByteArray("region;short;x;y\nstring;string;float;float\nA;a;1;2\nB;b\n")
        << int(PlaneKind::Map) << QStringLiteral("line 4");
    // The text column is the last one, so there is no column after it to take labels from.
    QTest::newRow("bar chart, title in the last column")
        << QByteArray("size;name\nfloat;string\n1;A\n") << int(PlaneKind::Bar)
        << QStringLiteral("label");
    QTest::newRow("bar chart, record without its value")
        << QByteArray("name;short;size\nstring;string;float\nA;a;1\nB;b\n") << int(PlaneKind::Bar)
        << QStringLiteral("line 4");
    QTest::newRow("pie chart, listed column not in the file")
        << PanelFixture::regions << int(PlaneKind::Pie) << QStringLiteral("no listed column");
}

void PlaneCommandsTest::refusedRequest()
{
    QFETCH(QByteArray, file);
    QFETCH(int, kind);
    QFETCH(QString, reason);
    Window& w = *window;
    load(w, file);
    const QString proposal = w.landPosX->text();

    // The chooser does not offer a column the file lacks, so the name goes straight into the list.
    if (kind == PlaneKind::Pie)
        w.pieSourceBox->addItem(QStringLiteral("depth"));

    const QByteArray out = TestSupport::captureStdout([&] {
        if (kind == PlaneKind::Map)
            click(w, 1, w.landAddButton);
        else if (kind == PlaneKind::Bar)
            click(w, 2, w.barAddButton);
        else
            click(w, 3, w.pieAddButton);
    });

    // One line, ended by its line break: a refusal is reported once.
    QCOMPARE(out.count('\n'), 1);
    QVERIFY(out.endsWith('\n'));
    QVERIFY2(QString::fromLocal8Bit(out).contains(reason), out.constData());
    // The same line where the user looks, whichever tab they are on.
    QCOMPARE(w.statusLabel->text(), QString::fromLocal8Bit(out).trimmed());
    QVERIFY(w.statusLabel->isVisible());
    QCOMPARE(w.glWidget->scene->planeCount(), 0);
    QCOMPARE(w.landPlaneBox->count() + w.barPlaneBox->count(), 0);
    // A refused request uses up neither the proposed position nor, as checked next, a plane
    // number.
    QCOMPARE(w.landPosX->text(), proposal);
    QCOMPARE(w.mapCount + w.barCount, 0);
}

void PlaneCommandsTest::buttonsGreyedWithNothingToDo()
{
    Window& w = *window;
    load(w, PanelFixture::regions);
    const auto enabled = [&w] {
        // Animate and remove for landscape, bar and pie in turn, then the pie's add button, so
        // index 6 is the one that waits for listed columns.
        QList<bool> state;
        for (const QPushButton* b :
             {w.landAnimateButton, w.landRemoveButton, w.barAnimateButton, w.barRemoveButton,
              w.pieAnimateButton, w.pieRemoveButton, w.pieAddButton})
            state << b->isEnabled();
        return state;
    };
    // Nothing listed anywhere: only the landscape and bar chart add buttons can do something.
    QCOMPARE(enabled(), QList<bool>(7, false));
    QVERIFY(w.landAddButton->isEnabled() && w.barAddButton->isEnabled());

    w.pieTitleBox->setCurrentText(QStringLiteral("size"));
    click(w, 3, pieListButton(w, ">>"));
    QCOMPARE(enabled(), (QList<bool>{false, false, false, false, false, false, true}));
    // Adding the pie empties its column list, and lists the plane.
    QTest::mouseClick(w.pieAddButton, Qt::LeftButton);
    QCOMPARE(enabled(), (QList<bool>{false, false, false, false, true, true, false}));
    click(w, 1, w.landAddButton);
    QCOMPARE(enabled(), (QList<bool>{true, true, false, false, true, true, false}));

    // A plane deleted by its icon in the view greys the buttons of its emptied list too.
    w.glWidget->scene->piePlanes.front()->deleteRequested = true;
    // The deletion happens in the view, so the panel learns of it later.
    QVERIFY(QTest::qWaitFor([&w] { return w.piePlaneBox->count() == 0; }, 5000));
    QCOMPARE(enabled(), (QList<bool>{true, true, false, false, false, false, false}));
    click(w, 1, w.landRemoveButton);
    QCOMPARE(enabled(), QList<bool>(7, false));
}

void PlaneCommandsTest::barTitles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("titles"); // empty: the button is greyed
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QStringList>("labels");
    // A CSV file labels its bars from the title column itself, even its last one.
    QTest::newRow("csv, text in the last column")
        << QStringLiteral("iris.csv")
        << QByteArray("length,width,species\n5.1,3.5,setosa\n7,3.2,versicolor\n")
        << QStringList{QStringLiteral("species")} << QString()
        << QStringList{QStringLiteral("setosa"), QStringLiteral("versicolor")};
    // With no text to title the bars, the chooser offers the row numbers, counted from 1.
    QTest::newRow("csv, no text column: row numbers")
        << QStringLiteral("air.csv") << QByteArray("ozone,wind\n41,7.4\n36,8\n12,12.6\n")
        << QStringList{QStringLiteral("row number")} << QString()
        << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    // Titles are on offer, yet nothing can be charted: the button is greyed for want of numbers,
    // not of titles.
    QTest::newRow("csv, no number column")
        << QStringLiteral("names.csv") << QByteArray("name,code\nA,x\nB,y\n")
        << QStringList{QStringLiteral("name"), QStringLiteral("code")}
        << QStringLiteral("no column of numbers") << QStringList{};
    // A native data file keeps its rule: labels from the column after the title, and no row
    // numbers.
    QTest::newRow("native file") << QStringLiteral("regions.txt")
                                 << QByteArray("name;short;size\nstring;string;float\nAland;AL;3\n")
                                 << QStringList{QStringLiteral("name")} << QString()
                                 << QStringList{QStringLiteral("AL")};
    QTest::newRow("native file without a text column")
        << QStringLiteral("sizes.txt") << QByteArray("size;share\nfloat;percent\n1;2\n")
        << QStringList{} << QStringLiteral("no text column to title the bars") << QStringList{};
}

void PlaneCommandsTest::barTitles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, titles);
    QFETCH(QString, tip);
    QFETCH(QStringList, labels);
    Window& w = *window;
    w.loadFile(TestSupport::writeTempFile(name, file));
    QCOMPARE(entries(w.barTitleBox), titles);
    // The button is expected to be usable just where tip is empty. An empty tip is contained in
    // any text, so the tool tip check has an effect in the greyed rows alone.
    QCOMPARE(w.barAddButton->isEnabled(), tip.isEmpty());
    QVERIFY2(w.barAddButton->toolTip().contains(tip), qPrintable(w.barAddButton->toolTip()));
    // On a greyed button this click adds nothing, which the count below confirms.
    click(w, 2, w.barAddButton);
    QCOMPARE(w.glWidget->scene->barPlanes.size(), size_t(labels.isEmpty() ? 0 : 1));
    if (labels.isEmpty())
        return;
    const planeBar* bar = w.glWidget->scene->barPlanes.front();
    QStringList drawn;
    for (int row = 0; row < bar->itemCount(); ++row)
        drawn << bar->labelText(row);
    QCOMPARE(drawn, labels);
    // the hover names the row by its title
    const QString first = PlaneKinds::find(PlaneKind::Bar)->hoverText(*bar, 0, *w.glWidget->table);
    // Labels and hover can differ: in the native file the bar is labelled AL while the hover
    // starts with Aland, its title. With row numbers there is no title cell to read, so the text
    // has to start with row 1.
    QVERIFY2(first.startsWith(titles.front() == QStringLiteral("row number")
                                  ? QStringLiteral("row 1\n")
                                  : w.glWidget->table->getCell(0, bar->titleColumn()).text +
                                        QLatin1Char('\n')),
             qPrintable(first));
}

void PlaneCommandsTest::animateButtonLocks_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("landscape") << int(PlaneKind::Map);
    QTest::newRow("bar chart") << int(PlaneKind::Bar);
    QTest::newRow("pie chart") << int(PlaneKind::Pie);
}

void PlaneCommandsTest::animateButtonLocks()
{
    QFETCH(int, kind);
    Window& w = *window;
    QPushButton* animate = animateButtonOf(w, kind);

    // No plane listed: nothing changes.
    click(w, kind, animate);
    QCOMPARE(animate->text(), QStringLiteral("to 2D"));
    QVERIFY(w.panelUnlocked);
    QCOMPARE(usable(w), allUsable);

    load(w, PanelFixture::regions);
    if (kind == PlaneKind::Map)
        click(w, 1, w.landAddButton);
    else if (kind == PlaneKind::Bar)
        addBar(w, QStringLiteral("region"), QStringLiteral("size"));
    else
        addPie(w, QStringLiteral("size"));
    QCOMPARE(w.glWidget->scene->planeCount(), 1);

    click(w, kind, animate);
    QCOMPARE(animate->text(), QStringLiteral("to 3D"));
    QVERIFY(!w.panelUnlocked);
    QCOMPARE(usable(w), lockedOn(kind));
    QTest::qWait(100); // the frames that follow keep the lock
    QCOMPARE(usable(w), lockedOn(kind));
    QCOMPARE(w.tabs->currentIndex(), kind);

    click(w, kind, animate);
    QCOMPARE(animate->text(), QStringLiteral("to 2D"));
    QVERIFY(w.panelUnlocked);
    QCOMPARE(usable(w), allUsable);
    QTest::qWait(100);
    QCOMPARE(usable(w), allUsable);
    QCOMPARE(animate->text(), QStringLiteral("to 2D"));
}

void PlaneCommandsTest::lateReport_data()
{
    QTest::addColumn<bool>("startFlat");
    QTest::addColumn<int>("reportedMode");
    QTest::newRow("flat report after the plane was sent back") << false << int(DisplayMode::Flat);
    QTest::newRow("return report after the plane was sent flat again")
        << true << int(DisplayMode::Spatial);
}

// The view reports a move one frame after the scene noticed it; two presses within that frame
// must leave the panel as the second press left it.
void PlaneCommandsTest::lateReport()
{
    QFETCH(bool, startFlat);
    QFETCH(int, reportedMode);
    Window& w = *window;
    click(w, 1, w.landAddButton);
    PlaneScene* scene = w.glWidget->scene;
    planeBase* p = scene->mapPlanes.front();
    if (startFlat)
        QVERIFY(zoomFlat(w, p));

    // The first press reverses the state and the second restores it: from spatial the panel ends
    // unlocked, from flat it ends locked.
    click(w, 1, w.landAnimateButton);
    click(w, 1, w.landAnimateButton);
    const bool lockedAfterPresses = !w.panelUnlocked;
    QCOMPARE(lockedAfterPresses, startFlat);

    // The report of the first press, raised by the scene before the second.
    scene->animatingKind = PlaneKind::Map;
    scene->animatingIndex = 0;
    // The opposite of what the second press asked for, so a panel that obeyed it would show the
    // wrong lock.
    scene->targetMode = reportedMode;
    scene->visibilityChanged = true;
    // The injected report arrives first; the scene may follow it with its own report of the
    // move it saw, which must agree with the second press.
    std::vector<int> reports;
    const auto connection = connect(w.glWidget, &GLWidget::visibleGUI, this,
                                    [&] { reports.push_back(w.glWidget->shownMode); });
    QVERIFY(TestSupport::settle(w.glWidget));
    // The lambda refers to locals of this function, while the view lives on until cleanup.
    disconnect(connection);

    QVERIFY(!reports.empty());
    QCOMPARE(reports.front(), reportedMode);
    for (size_t i = 1; i < reports.size(); ++i)
        QCOMPARE(reports[i], startFlat ? int(DisplayMode::Flat) : int(DisplayMode::Spatial));
    // The outdated report has changed neither the lock nor, as checked next, the controls and the
    // caption.
    QCOMPARE(!w.panelUnlocked, lockedAfterPresses);
    QCOMPARE(usable(w), lockedAfterPresses ? lockedOn(PlaneKind::Map) : allUsable);
    QCOMPARE(w.landAnimateButton->text(),
             lockedAfterPresses ? QStringLiteral("to 3D") : QStringLiteral("to 2D"));
}

void PlaneCommandsTest::zoomIconLocksAndUnlocks()
{
    Window& w = *window;
    load(w, PanelFixture::regions);
    addBar(w, QStringLiteral("region"), QStringLiteral("size"));
    // Starts on another tab to show that the report of a flat bar chart brings its page forward.
    w.tabs->setCurrentIndex(0);
    QSignalSpy shown(w.glWidget, &GLWidget::visibleGUI);
    planeBase* p = w.glWidget->scene->barPlanes.front();

    QVERIFY(zoomFlat(w, p));
    // One report for the whole flight, not one per frame.
    QCOMPARE(shown.count(), 1);
    QCOMPARE(w.tabs->currentIndex(), 2);
    QCOMPARE(usable(w), lockedOn(PlaneKind::Bar));
    QCOMPARE(w.barAnimateButton->text(), QStringLiteral("to 3D"));

    p->animateTo3D();
    w.glWidget->requestFrame(); // a change made behind the view's back
    QVERIFY(QTest::qWaitFor([&w] { return w.panelUnlocked; }, 5000));
    QCOMPARE(usable(w), allUsable);
    QCOMPARE(w.barAnimateButton->text(), QStringLiteral("to 2D"));
}

void PlaneCommandsTest::buttonSendsBackTheZoomedPlane()
{
    Window& w = *window;
    load(w, PanelFixture::regions);
    addBar(w, QStringLiteral("region"), QStringLiteral("size"));
    addBar(w, QStringLiteral("region"), QStringLiteral("share"));
    QCOMPARE(w.barPlaneBox->currentIndex(), 0);
    planeBar* listed = w.glWidget->scene->barPlanes[0];
    planeBar* zoomed = w.glWidget->scene->barPlanes[1];
    const PlanePose listedPose = listed->pose();

    // The list still points at the first chart while the second is flat. The button has to act on
    // the flat plane, not on the current entry.
    QVERIFY(zoomFlat(w, zoomed));
    QCOMPARE(usable(w), lockedOn(PlaneKind::Bar));

    click(w, 2, w.barAnimateButton);
    QVERIFY(w.panelUnlocked);
    QCOMPARE(usable(w), allUsable);
    QCOMPARE(w.barAnimateButton->text(), QStringLiteral("to 2D"));

    // The listed plane never left its place; the zoomed one is on its way back (or there).
    QCOMPARE(listed->displayMode, int(DisplayMode::Spatial));
    QVERIFY(!listed->goingTo3D);
    QCOMPARE(listed->pose().x, listedPose.x);
    QVERIFY(zoomed->goingTo3D || zoomed->displayMode == DisplayMode::Spatial);
}

void PlaneCommandsTest::deletingTheFlatPlaneUnlocks()
{
    Window& w = *window;
    load(w, PanelFixture::regions);
    for (int i = 0; i < 3; ++i)
        addBar(w, QStringLiteral("region"), QStringLiteral("size"));
    PlaneScene* scene = w.glWidget->scene;
    // The middle one of three, so a deletion before it and one after it can both be tried.
    QVERIFY(zoomFlat(w, scene->barPlanes[1]));
    // updateGUI arrives once per removal, so its count tells when the panel has been told of each
    // one.
    QSignalSpy removed(w.glWidget, &GLWidget::updateGUI);

    // A plane before the flat one goes: the flat one is now entry 0, the panel stays locked.
    scene->barPlanes[0]->deleteRequested = true;
    w.glWidget->requestFrame(); // a change made behind the view's back
    QVERIFY(QTest::qWaitFor([&removed] { return removed.count() == 1; }, 5000));
    // The flat chart is number 2, now first in the list; the lock has followed it from index 1 to
    // index 0.
    QCOMPARE(entries(w.barPlaneBox),
             (QStringList{QStringLiteral("bar chart: 2"), QStringLiteral("bar chart: 3")}));
    QCOMPARE(usable(w), lockedOn(PlaneKind::Bar));

    // A plane after it goes: still locked.
    scene->barPlanes[1]->deleteRequested = true;
    w.glWidget->requestFrame(); // a change made behind the view's back
    QVERIFY(QTest::qWaitFor([&removed] { return removed.count() == 2; }, 5000));
    QCOMPARE(usable(w), lockedOn(PlaneKind::Bar));

    // The flat plane itself goes: nothing is left to send back.
    scene->barPlanes[0]->deleteRequested = true;
    w.glWidget->requestFrame(); // a change made behind the view's back
    QVERIFY(QTest::qWaitFor([&removed] { return removed.count() == 3; }, 5000));
    QCOMPARE(w.barPlaneBox->count(), 0);
    QVERIFY(w.panelUnlocked);
    QCOMPARE(usable(w), allUsable);
    QCOMPARE(w.barAnimateButton->text(), QStringLiteral("to 2D"));
}

PLEXIMA_TEST_MAIN(PlaneCommandsTest)
#include "tst_planecommands.moc"
