#include "TestSupport.h"

#include "PanelFixture.h"
#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "panel/LoadTab.h"
#include "panel/StatusLabel.h"
#include "panel/UnmatchedNames.h"
#include "planes/PlaneKinds.h"
#include "planes/planeMap.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <algorithm>

using PanelFixture::entries;
using PanelFixture::makeWindow;

namespace {

QPushButton* browseButton(Window& w)
{
    const auto buttons = w.loadPage->findChildren<QPushButton*>();
    for (QPushButton* b : buttons) {
        if (b->text() == QLatin1String("..."))
            return b;
    }
    return nullptr;
}

// Chooses `path` in the (replaced) dialog through the load tab's "..." button.
void chooseInDialog(Window& w, const QString& path)
{
    w.chooseFile = [path] { return path; };
    w.tabs->setCurrentIndex(0);
    QTest::mouseClick(browseButton(w), Qt::LeftButton);
}

// Sends a drag of `urls` over the window and drops it; returns whether the drag was accepted.
bool dropUrls(Window& w, const QList<QUrl>& urls)
{
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint at = w.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    return true;
}

QStringList positionTexts(const Window& w)
{
    QStringList texts;
    for (const QLineEdit* e : {w.landPosX, w.landPosY, w.landPosZ, w.barPosX, w.barPosY, w.barPosZ,
                               w.piePosX, w.piePosY, w.piePosZ})
        texts << e->text();
    return texts;
}

const QStringList startProposals{QStringLiteral("-2"), QStringLiteral("4"), QStringLiteral("-10"),
                                 QStringLiteral("-2"), QStringLiteral("4"), QStringLiteral("-10"),
                                 QStringLiteral("-2"), QStringLiteral("4"), QStringLiteral("-10")};

} // namespace

class WindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void structure();
    void panelKeepsItsWidth();
    void startState();
    void choosers_data();
    void choosers();
    void secondLoadClearsPlanes();
    void failedLoadChangesOnlyTheFileField_data();
    void failedLoadChangesOnlyTheFileField();
    void junkFileKeepsTheWork_data();
    void junkFileKeepsTheWork();
    void placementFieldsRefuseWhatTheyCannotShow();
    void cancelledDialogChangesNothing();
    void statusAfterLoad();
    void loadFileAsFromTheDialog();
    void droppedFileLoads();
    void dropIgnoredWhileLocked();
    void controlFollowedAcrossTheWindow_data();
    void pathTypedLoadsOnEnter_data();
    void pathTypedLoadsOnEnter();
    void longStatusShownWhole();
    void controlFollowedAcrossTheWindow();
    void mapSetChosenOnTheLoadTab();
    void findRowsByName();

private:
    std::unique_ptr<Window> window;
};

void WindowTest::init()
{
    window = makeWindow();
    if (!window)
        QSKIP("no OpenGL context on this machine");
}

void WindowTest::cleanup()
{
    window.reset();
}

void WindowTest::structure()
{
    Window& w = *window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Plexima"));
    // The load tab, then one tab per kind of the kinds' table, in its order, under its title.
    const std::vector<PlaneKindRow>& kinds = PlaneKinds::all();
    const int tabCount = 1 + static_cast<int>(kinds.size());
    QCOMPARE(w.tabs->count(), tabCount);
    QCOMPARE(w.tabs->tabText(0), QStringLiteral("load data"));
    QCOMPARE(w.tabs->widget(0), w.loadPage);
    QCOMPARE(w.planeTabs.size(), kinds.size());
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const int i = static_cast<int>(k) + 1;
        QCOMPARE(w.tabs->tabText(i), QLatin1String(kinds[k].title));
        QCOMPARE(w.tabs->widget(i), w.planeTabs[k]);
        QCOMPARE(w.planeTabs[k]->kind, kinds[k].kind);
        QCOMPARE(w.planeTabs[k]->row, &kinds[k]);
    }
    // The tabs the panel's commands name are those of their kinds.
    const std::vector<std::pair<PlaneTab*, int>> named{{w.landTab, PlaneKind::Map},
                                                       {w.barTab, PlaneKind::Bar},
                                                       {w.pieTab, PlaneKind::Pie},
                                                       {w.scatterTab, PlaneKind::Scatter}};
    for (const auto& [tab, kind] : named) {
        QVERIFY(tab);
        QCOMPARE(tab->kind, kind);
        QVERIFY(std::count(w.planeTabs.begin(), w.planeTabs.end(), tab) == 1);
    }
    QCOMPARE(w.tabs->tabPosition(), QTabWidget::West);
    // West: the labels stand one below the other on the left edge of the panel.
    QTabBar* bar = w.tabs->tabBar();
    for (int i = 1; i < tabCount; ++i)
        QVERIFY(bar->tabRect(i).top() >= bar->tabRect(i - 1).bottom());
    QVERIFY(bar->mapTo(&w, QPoint()).x() < w.glWidget->x());

    QCOMPARE(w.glWidget->sizeHint(), QSize(1024, 768));
    QCOMPARE(w.glWidget->minimumSizeHint(), QSize(1024, 768));
    QCOMPARE(w.tabs->currentIndex(), 0);
}

void WindowTest::panelKeepsItsWidth()
{
    Window& w = *window;
    QVERIFY(w.tabs->width() <= 325);
    // A window that starts below its size hint first gives the panel its natural width (at
    // most 325); from then on only the view widens.
    for (int step = 0; step < 2; ++step) {
        const int viewBefore = w.glWidget->width();
        const int panelBefore = w.tabs->width();
        w.resize(w.width() + 400, w.height());
        QTRY_VERIFY(w.glWidget->width() > viewBefore);
        QVERIFY(w.tabs->width() <= 325);
        if (step == 1) {
            QCOMPARE(w.tabs->width(), panelBefore);
            QCOMPARE(w.glWidget->width(), viewBefore + 400);
        }
    }
    // In a wide window the panel has all the width it asks for, up to the limit: not squeezed,
    // and not left narrower than its contents.
    QCOMPARE(w.tabs->maximumWidth(), 325);
    const int natural = qMin(w.tabs->sizeHint().width(), 325);
    QVERIFY2(natural >= w.tabs->minimumSizeHint().width(),
             qPrintable(QString::number(w.tabs->minimumSizeHint().width())));
    QCOMPARE(w.tabs->width(), natural);
}

void WindowTest::startState()
{
    Window& w = *window;
    QCOMPARE(w.fileEdit->text(), QStringLiteral("/"));
    QCOMPARE(positionTexts(w), startProposals);
    for (const QLineEdit* e : {w.landRotX, w.barRotX, w.pieRotX})
        QCOMPARE(e->text(), QStringLiteral("0"));
    for (const QLineEdit* e : {w.landRotY, w.barRotY, w.pieRotY})
        QCOMPARE(e->text(), QStringLiteral("30"));
    for (const QPushButton* b : {w.landAnimateButton, w.barAnimateButton, w.pieAnimateButton})
        QCOMPARE(b->text(), QStringLiteral("to 2D"));
    for (const QComboBox* box : {w.barTitleBox, w.barSourceBox, w.pieTitleBox, w.pieSourceBox,
                                 w.landPlaneBox, w.barPlaneBox, w.piePlaneBox})
        QCOMPARE(box->count(), 0);
    QVERIFY(w.panelUnlocked);
}

void WindowTest::choosers_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("barTitles");
    QTest::addColumn<QStringList>("barSources");

    QTest::newRow("only the fixed columns")
        << QByteArray("x;y;short\nfloat;float;string\n1;2;a\n") << QStringList() << QStringList();
    QTest::newRow("regions") << PanelFixture::regions << QStringList{QStringLiteral("region")}
                             << QStringList{QStringLiteral("size"), QStringLiteral("share")};
    // Names are matched exactly: "X" and "Short" are ordinary columns.
    QTest::newRow("case counts") << QByteArray("X;Short;name\nfloat;string;string\n1;a;b\n")
                                 << QStringList{QStringLiteral("Short"), QStringLiteral("name")}
                                 << QStringList{QStringLiteral("X")};
    // A name without a type word goes into no chooser.
    QTest::newRow("name without type")
        << QByteArray("name;size;extra\nstring;float\nA;1\n") << QStringList{QStringLiteral("name")}
        << QStringList{QStringLiteral("size")};
}

void WindowTest::choosers()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, barTitles);
    QFETCH(QStringList, barSources);
    Window& w = *window;

    chooseInDialog(w, TestSupport::writeTempFile(QStringLiteral("choosers.txt"), file));

    QCOMPARE(entries(w.barTitleBox), barTitles);
    QCOMPARE(entries(w.barSourceBox), barSources);
    QCOMPARE(entries(w.pieTitleBox), barSources);
    QCOMPARE(w.tabs->currentIndex(), 1);
}

void WindowTest::secondLoadClearsPlanes()
{
    Window& w = *window;
    const QString path =
        TestSupport::writeTempFile(QStringLiteral("first.txt"), PanelFixture::regions);
    chooseInDialog(w, path);

    w.tabs->setCurrentIndex(1);
    QTest::mouseClick(w.landAddButton, Qt::LeftButton);
    QTest::mouseClick(w.landAddButton, Qt::LeftButton);
    w.tabs->setCurrentIndex(2);
    QTest::mouseClick(w.barAddButton, Qt::LeftButton);
    w.tabs->setCurrentIndex(3);
    w.pieRotY->setText(QStringLiteral("15"));
    QTest::mouseClick(w.pieAddButton, Qt::LeftButton); // empty column list: nothing
    w.pieTitleBox->setCurrentIndex(1);
    const auto pieButtons = w.piePage->findChildren<QPushButton*>();
    QPushButton* addColumn = nullptr;
    for (QPushButton* b : pieButtons) {
        if (b->text() == QLatin1String(">>"))
            addColumn = b;
    }
    QVERIFY(addColumn);
    QTest::mouseClick(addColumn, Qt::LeftButton);
    QTest::mouseClick(w.pieAddButton, Qt::LeftButton);
    QTest::mouseClick(addColumn, Qt::LeftButton); // left in the list for the next file
    QCOMPARE(w.glWidget->scene->planeCount(), 4);
    QVERIFY(positionTexts(w) != startProposals);

    chooseInDialog(w,
                   TestSupport::writeTempFile(QStringLiteral("second.txt"), PanelFixture::regions));

    QCOMPARE(w.glWidget->scene->planeCount(), 0);
    QCOMPARE(w.glWidget->scene->drawOrder.size(), size_t(0));
    for (const QComboBox* box : {w.landPlaneBox, w.barPlaneBox, w.piePlaneBox})
        QCOMPARE(box->count(), 0);
    QCOMPARE(positionTexts(w), startProposals);
    QCOMPARE(w.pieRotY->text(), QStringLiteral("15"));
    QCOMPARE(entries(w.pieSourceBox), QStringList{QStringLiteral("share")});
    // The choosers hold the new file's columns once, not twice.
    QCOMPARE(entries(w.barSourceBox),
             (QStringList{QStringLiteral("size"), QStringLiteral("share")}));

    w.tabs->setCurrentIndex(1);
    QTest::mouseClick(w.landAddButton, Qt::LeftButton);
    QCOMPARE(entries(w.landPlaneBox), QStringList{QStringLiteral("map: 1")});
    QCOMPARE(w.glWidget->scene->mapPlanes.front()->posX, -2.0f);
}

void WindowTest::failedLoadChangesOnlyTheFileField_data()
{
    QTest::addColumn<bool>("huge");
    QTest::addColumn<QString>("status");
    QTest::newRow("missing file")
        << false
        << QStringLiteral("error - no such file found! (/nonexistent/plexima/nothing.txt)");
    // Made sparse: the size is there without the bytes.
    QTest::newRow("sparse 100 GB file")
        << true
        << QStringLiteral("error - the file is 100.0 GiB (107374182400 bytes); files up to 1 GiB "
                          "can be loaded");
}

void WindowTest::failedLoadChangesOnlyTheFileField()
{
    QFETCH(bool, huge);
    QFETCH(QString, status);
    Window& w = *window;
    chooseInDialog(w,
                   TestSupport::writeTempFile(QStringLiteral("good.txt"), PanelFixture::regions));
    QTest::mouseClick(w.landAddButton, Qt::LeftButton);
    const QStringList proposals = positionTexts(w);

    QString path = QStringLiteral("/nonexistent/plexima/nothing.txt");
    if (huge) {
        path = TestSupport::writeTempFile(QStringLiteral("huge.txt"), QByteArray());
        QFile sparse(path);
        if (!sparse.resize(qint64(100) << 30))
            QSKIP("this file system cannot hold a sparse 100 GB file");
    }
    const QByteArray out = TestSupport::captureStdout([&] { chooseInDialog(w, path); });

    QCOMPARE(w.fileEdit->text(), path);
    // The table's own line, and the same on the status line.
    QCOMPARE(out, status.toUtf8() + '\n');
    QCOMPARE(w.statusLabel->text(), status);
    QCOMPARE(w.glWidget->scene->planeCount(), 1);
    QCOMPARE(entries(w.landPlaneBox), QStringList{QStringLiteral("map: 1")});
    QCOMPARE(positionTexts(w), proposals);
    QCOMPARE(entries(w.barTitleBox), QStringList{QStringLiteral("region")});
    QCOMPARE(w.tabs->currentIndex(), 0);
    // The table still holds the first file: the next map is built from it and numbered on.
    w.tabs->setCurrentIndex(1);
    QTest::mouseClick(w.landAddButton, Qt::LeftButton);
    QCOMPARE(w.landPlaneBox->itemText(1), QStringLiteral("map: 2"));
}

void WindowTest::junkFileKeepsTheWork_data()
{
    QTest::addColumn<QByteArray>("junk");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("PNG picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01", 20);
    QTest::newRow("UTF-16 text") << QByteArray(
        "\xff\xfe"
        "r\0;\0s\0\n\0s\0t\0r\0i\0n\0g\0;\0f\0l\0o\0a\0t\0\n\0",
        36);
    QTest::newRow("a megabyte of NUL bytes") << QByteArray(1 << 20, '\0');
    QTest::newRow("names without a types line") << QByteArray("region;size\n");
}

// A file that is no data file at all must not take the place of the table the user works on.
void WindowTest::junkFileKeepsTheWork()
{
    QFETCH(QByteArray, junk);
    Window& w = *window;
    chooseInDialog(w,
                   TestSupport::writeTempFile(QStringLiteral("good.txt"), PanelFixture::regions));
    w.tabs->setCurrentIndex(1);
    QTest::mouseClick(w.landAddButton, Qt::LeftButton);
    w.tabs->setCurrentIndex(2);
    QTest::mouseClick(w.barAddButton, Qt::LeftButton);
    QCOMPARE(w.glWidget->scene->planeCount(), 2);
    const QStringList proposals = positionTexts(w);
    const QStringList sources = entries(w.barSourceBox);

    const QString path = TestSupport::writeTempFile(QStringLiteral("junk.txt"), junk);
    const QByteArray out = TestSupport::captureStdout([&] { chooseInDialog(w, path); });

    QCOMPARE(w.fileEdit->text(), path);
    QVERIFY2(out.endsWith("error - not a data file: no column types on line 2\n"), out.constData());
    QVERIFY2(w.statusLabel->toolTip().contains(QLatin1String("no column types on line 2")),
             qPrintable(w.statusLabel->toolTip()));
    QCOMPARE(w.glWidget->scene->planeCount(), 2);
    QCOMPARE(w.landPlaneBox->count() + w.barPlaneBox->count(), 2);
    QCOMPARE(positionTexts(w), proposals);
    QCOMPARE(entries(w.barSourceBox), sources);
    QCOMPARE(w.glWidget->table->getRowCount(), 2);
    QCOMPARE(w.glWidget->columnNames().front(), QStringLiteral("region"));
}

void WindowTest::placementFieldsRefuseWhatTheyCannotShow()
{
    Window& w = *window;
    w.tabs->setCurrentIndex(1);
    struct Typed
    {
        QLineEdit* edit;
        const char* keys;
        const char* kept;
    };
    // Keys that would make a number the view cannot show are not taken.
    for (const Typed& t : {Typed{w.landPosZ, "99999999999", "999"}, Typed{w.landPosX, "nan", ""},
                           Typed{w.landRotY, "-1.9", "-1.9"}, Typed{w.landRotX, "720", "72"}}) {
        t.edit->clear();
        QTest::keyClicks(t.edit, QString::fromLatin1(t.keys));
        QCOMPARE(t.edit->text(), QString::fromLatin1(t.kept));
    }
    // Text put there other than by typing is refused when the plane is asked for.
    w.landPosZ->setText(QStringLiteral("99999999999"));
    const QByteArray out =
        TestSupport::captureStdout([&] { QTest::mouseClick(w.landAddButton, Qt::LeftButton); });
    QVERIFY2(out.contains("position z must lie between -999 and 999"), out.constData());
    QCOMPARE(w.glWidget->scene->planeCount(), 0);
    QCOMPARE(w.landPlaneBox->count(), 0);
}

void WindowTest::cancelledDialogChangesNothing()
{
    Window& w = *window;
    chooseInDialog(w, QString());
    QCOMPARE(w.fileEdit->text(), QStringLiteral("/"));
    QCOMPARE(w.statusLabel->text(), QString());
    QCOMPARE(w.tabs->currentIndex(), 0);
}

void WindowTest::statusAfterLoad()
{
    Window& w = *window;
    chooseInDialog(w,
                   TestSupport::writeTempFile(QStringLiteral("status.txt"), PanelFixture::regions));
    QCOMPARE(w.statusLabel->text(), QStringLiteral("2 rows, 6 columns"));

    // A reader warning follows the size on the same line.
    chooseInDialog(w, TestSupport::writeTempFile(QStringLiteral("warn.txt"),
                                                 "name;size;extra\nstring;float\nA;1\n"));
    const QString warning = w.glWidget->lastLoadMessage().simplified();
    QVERIFY(!warning.isEmpty());
    QCOMPARE(w.statusLabel->text(), QStringLiteral("1 row, 3 columns; ") + warning);

    // A CSV file says what its columns were taken for, and fills the choosers by it.
    chooseInDialog(w, TestSupport::writeTempFile(QStringLiteral("sheet.csv"),
                                                 "city,\"people, 2020\",growth %\r\n"
                                                 "\"Paris\",2148000,-0.5\r\nLyon,513000,1.2\r\n"));
    QCOMPARE(w.statusLabel->text(), QStringLiteral("2 rows, 3 columns: 1 text, 2 numbers"));
    QCOMPARE(entries(w.barTitleBox), QStringList{QStringLiteral("city")});
    QCOMPARE(entries(w.barSourceBox),
             (QStringList{QStringLiteral("people, 2020"), QStringLiteral("growth %")}));

    // A long status does not widen the panel.
    QVERIFY(w.tabs->width() <= 325);
}

void WindowTest::loadFileAsFromTheDialog()
{
    Window& w = *window;
    const QString path =
        TestSupport::writeTempFile(QStringLiteral("cli.txt"), PanelFixture::regions);
    w.loadFile(path);
    QCOMPARE(w.fileEdit->text(), path);
    QCOMPARE(entries(w.barTitleBox), QStringList{QStringLiteral("region")});
    QCOMPARE(w.tabs->currentIndex(), 1);
    QCOMPARE(w.statusLabel->text(), QStringLiteral("2 rows, 6 columns"));
}

void WindowTest::droppedFileLoads()
{
    Window& w = *window;
    QVERIFY(!dropUrls(w, {QUrl(QStringLiteral("https://example.org/data.txt"))}));
    QCOMPARE(w.fileEdit->text(), QStringLiteral("/"));

    const QString path =
        TestSupport::writeTempFile(QStringLiteral("dropped.txt"), PanelFixture::regions);
    QVERIFY(dropUrls(
        w, {QUrl(QStringLiteral("https://example.org/a.txt")), QUrl::fromLocalFile(path)}));
    QCOMPARE(w.fileEdit->text(), path);
    QCOMPARE(entries(w.pieTitleBox),
             (QStringList{QStringLiteral("size"), QStringLiteral("share")}));
    QCOMPARE(w.tabs->currentIndex(), 1);
}

void WindowTest::dropIgnoredWhileLocked()
{
    Window& w = *window;
    w.tabs->setCurrentIndex(1);
    QTest::mouseClick(w.landAddButton, Qt::LeftButton);
    QTest::mouseClick(w.landAnimateButton, Qt::LeftButton);
    QVERIFY(!w.panelUnlocked);

    const QString path =
        TestSupport::writeTempFile(QStringLiteral("locked.txt"), PanelFixture::regions);
    QVERIFY(!dropUrls(w, {QUrl::fromLocalFile(path)}));
    QCOMPARE(w.fileEdit->text(), QStringLiteral("/"));
    QCOMPARE(w.landPlaneBox->count(), 1);
}

void WindowTest::controlFollowedAcrossTheWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("navigatingAfterPress");
    QTest::newRow("Control on a panel button, the pointer over the view")
        << QStringLiteral("button") << true;
    QTest::newRow("Control on a panel button, the pointer over the panel")
        << QStringLiteral("button, pointer off") << false;
    QTest::newRow("the window loses the keyboard") << QStringLiteral("deactivate") << true;
    QTest::newRow("Ctrl+S opens its dialog") << QStringLiteral("save picture") << true;
    QTest::newRow("Ctrl+Shift+S opens its dialog") << QStringLiteral("save view") << true;
}

// Navigating follows the Control key as the user holds it, wherever the keyboard focus is: a
// press while the pointer is over the view starts it, a release anywhere in the window ends it,
// and so do the window losing the keyboard and a dialog taking it.
void WindowTest::controlFollowedAcrossTheWindow()
{
    QFETCH(QString, how);
    QFETCH(bool, navigatingAfterPress);
    Window& w = *window;
    w.loadFile(TestSupport::writeTempFile(QStringLiteral("keys.txt"), PanelFixture::regions));
    QTest::mouseClick(w.landAddButton, Qt::LeftButton);
    GLWidget* view = w.glWidget;
    const planeBase* map = view->scene->mapPlanes.front();
    QVERIFY(TestSupport::activate(w));
    const bool overView = how != QLatin1String("button, pointer off");
    QCursor::setPos(overView ? view->mapToGlobal(view->rect().center())
                             : w.tabs->mapToGlobal(w.tabs->rect().center()));
    QTRY_COMPARE(view->rect().contains(view->mapFromGlobal(QCursor::pos())), overView);

    QWidget* focus = view;
    if (how.startsWith(QLatin1String("button"))) {
        w.landAddButton->setFocus();
        focus = w.landAddButton;
    } else {
        view->setFocus();
    }
    QTRY_VERIFY(focus->hasFocus());
    QTest::keyPress(focus, Qt::Key_Control);
    QCOMPARE(view->navigating, navigatingAfterPress);
    if (!navigatingAfterPress)
        return;
    QCOMPARE(map->icons[4].state, int(IconState::Shown));

    QTemporaryDir dir;
    w.chooseSaveFile = [&](const QString&, const QString&, const QString&) {
        // the dialog is up: the view no longer navigates, whatever the key does meanwhile
        [&] { QVERIFY(!view->navigating); }();
        return dir.filePath(QStringLiteral("saved"));
    };
    if (how.startsWith(QLatin1String("button"))) {
        QTest::keyRelease(focus, Qt::Key_Control);
    } else if (how == QLatin1String("deactivate")) {
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(&w, &deactivate);
    } else if (how == QLatin1String("save picture")) {
        QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("saved.png"))));
    } else {
        QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("saved.plexima"))));
    }
    QVERIFY(!view->navigating);
    QCOMPARE(map->icons[4].state, int(IconState::Hidden));
    // the handles go with the next frame
    QVERIFY(QTest::qWaitFor([&w] { return w.viewSettled(); }, 10000));
}

void WindowTest::pathTypedLoadsOnEnter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("planes");
    QTest::addColumn<QStringList>("titles");

    const QByteArray other = "place;x;y;size\nstring;float;float;float\nA;0.1;0.2;3\n";
    QTest::newRow("a data file") << TestSupport::writeTempFile(QStringLiteral("typed.txt"), other)
                                 << QStringLiteral("1 row, 4 columns") << 0
                                 << QStringList{QStringLiteral("place")};
    const QString view = TestSupport::writeTempFile(
        QStringLiteral("typed.plexima"),
        R"({"format": "plexima view", "version": 1, "data": "good.txt", "planes": [
             {"kind": "map", "position": [0, 0, -8], "rotation": [0, 0]},
             {"kind": "map", "position": [1, 0, -8], "rotation": [0, 0]}]})");
    QTest::newRow("a view file") << view << QStringLiteral("view typed.plexima") << 2
                                 << QStringList{QStringLiteral("region")};
    // a failed load leaves the table and the planes as they are
    QTest::newRow("a missing file") << QStringLiteral("/nonexistent/plexima/typed.txt")
                                    << QStringLiteral("error - no such file found!") << 1
                                    << QStringList{QStringLiteral("region")};
}

// Enter in the load tab's path field loads what was typed there, as the dialog would.
void WindowTest::pathTypedLoadsOnEnter()
{
    QFETCH(QString, typed);
    QFETCH(QString, status);
    QFETCH(int, planes);
    QFETCH(QStringList, titles);
    Window& w = *window;
    chooseInDialog(w,
                   TestSupport::writeTempFile(QStringLiteral("good.txt"), PanelFixture::regions));
    QTest::mouseClick(w.landAddButton, Qt::LeftButton);
    w.tabs->setCurrentIndex(0);

    w.fileEdit->setFocus();
    w.fileEdit->selectAll();
    QTest::keyClicks(w.fileEdit, typed);
    QTest::keyClick(w.fileEdit, Qt::Key_Return);
    QVERIFY2(w.statusLabel->text().contains(status), qPrintable(w.statusLabel->text()));
    QCOMPARE(w.glWidget->scene->planeCount(), planes);
    QCOMPARE(entries(w.barTitleBox), titles);
    QCOMPARE(w.fileEdit->text().endsWith(QLatin1String(".plexima")), false);
}

// A refusal is read where it is shown: the status line wraps the whole of it over more lines,
// at spaces (a path longer than the line broken inside), and the panel stays as narrow as ever.
void WindowTest::longStatusShownWhole()
{
    Window& w = *window;
    const QString status =
        QStringLiteral("cannot open the view /home/someone/figures/2026/unemployment-by-county/"
                       "joined.plexima: plane 2 (bar chart) takes its values from \"state\", which "
                       "is no column of numbers; name a column of numbers as its source");
    w.report(status);
    QCOMPARE(w.statusLabel->text(), status);
    QTRY_VERIFY(w.statusLabel->height() > 2 * w.statusLabel->fontMetrics().lineSpacing());
    const QStringList lines = w.statusLabel->shownLines(w.statusLabel->contentsRect().width());
    QVERIFY(!lines.last().endsWith(QChar(0x2026)));
    // nothing lost, and no word broken that a line could hold whole ("n|o places")
    QCOMPARE(lines.join(QString()).remove(QLatin1Char(' ')),
             QString(status).remove(QLatin1Char(' ')));
    for (const QString& word : status.split(QLatin1Char(' '))) {
        if (w.statusLabel->fontMetrics().horizontalAdvance(word) <
            w.statusLabel->contentsRect().width() / 2)
            QVERIFY2(
                std::any_of(lines.begin(), lines.end(),
                            [&word](const QString& line) {
                                return line.split(QLatin1Char(' ')).contains(word);
                            }),
                qPrintable(word + QStringLiteral(" broken in: ") + lines.join(QLatin1Char('|'))));
    }
    const int needed = int(lines.size()) * w.statusLabel->fontMetrics().lineSpacing();
    QVERIFY2(
        w.statusLabel->contentsRect().height() >= needed,
        qPrintable(
            QStringLiteral("%1 < %2").arg(w.statusLabel->contentsRect().height()).arg(needed)));
    QVERIFY(w.statusLabel->parentWidget()->width() <= 325);
    // and back to one line
    w.report(QStringLiteral("2 rows, 6 columns"));
    QTRY_VERIFY(w.statusLabel->height() < 2 * w.statusLabel->fontMetrics().lineSpacing());
}

// A CSV file joined from the load tab: the map sets near the file are listed, a folder chosen
// in the dialog joins the file, a folder that is no map set is refused with its reason, and
// the names left unmatched both ways can be read and copied.
void WindowTest::mapSetChosenOnTheLoadTab()
{
    Window& w = *window;
    const QString world = QDir::current().absoluteFilePath(QStringLiteral("world"));
    QVERIFY2(QFileInfo::exists(world + QStringLiteral("/countries.txt")),
             "the build makes the world map set");
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("facts.csv"));
    // different case and spaces still match; Atlantis is on no map
    QVERIFY(TestSupport::writeFile(csv, "country,value\n brazil ,3\nCANADA,5\nAtlantis,4\n"));
    // a map set below the file's folder, known by its first two lines
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("regions")));
    QVERIFY(TestSupport::writeFile(dir.filePath(QStringLiteral("regions/regions.txt")),
                                   "name;short;x;y\nstring;string;float;float\n"));

    QVERIFY(w.loadFileNow(csv));
    QVERIFY(!w.glWidget->table->joined);
    QComboBox* box = w.loadTab->mapSetBox;
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemData(0).toString(), QString());
    QCOMPARE(box->itemData(1).toString(), dir.filePath(QStringLiteral("regions/regions.txt")));
    QVERIFY(!w.loadTab->unmatchedButton->isEnabled());

    const auto choose = [box](int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    };
    // a folder that is no map set: refused with its reason, the file loaded unjoined
    w.loadTab->chooseFolder = [&dir] { return dir.path(); };
    choose(box->count() - 1);
    QTRY_VERIFY2(w.statusLabel->text().contains(QStringLiteral("is no map set")),
                 qPrintable(w.statusLabel->text()));
    QVERIFY(!w.glWidget->table->joined);

    w.loadTab->chooseFolder = [&world] { return world; };
    choose(box->count() - 1);
    QTRY_VERIFY(w.glWidget->table->joined);
    QCOMPARE(box->currentData().toString(), world);
    QVERIFY2(w.statusLabel->text().contains(QStringLiteral("anchors from the map set")),
             qPrintable(w.statusLabel->text()));
    QCOMPARE(w.glWidget->table->getCell(0, 0).text, QStringLiteral("Brazil"));
    QVERIFY(w.loadTab->unmatchedButton->isEnabled());
    QTest::mouseClick(w.loadTab->unmatchedButton, Qt::LeftButton);
    QVERIFY(w.unmatchedNames && w.unmatchedNames->isVisible());
    QVERIFY(w.unmatchedNames->text->isReadOnly());
    const QString report = w.unmatchedNames->text->toPlainText();
    QVERIFY2(report.startsWith(QStringLiteral("rows not on the map (1)\nAtlantis\n")),
             qPrintable(report.left(200)));
    QVERIFY(report.contains(QStringLiteral("regions with no row (175)")));

    // back to the map sets beside the file: the world is not among them
    choose(0);
    QTRY_VERIFY(!w.glWidget->table->joined);
}

// The find field picks every row whose name holds the text typed, case ignored, and the
// status line says how many; a text no name holds picks nothing and says so.
void WindowTest::findRowsByName()
{
    Window& w = *window;
    QVERIFY(w.loadFileNow(QFINDTESTDATA("../examples/usa-states.txt")));
    QLineEdit* find = w.loadTab->findEdit;
    QTest::keyClicks(find, QStringLiteral("north"));
    QTest::keyClick(find, Qt::Key_Return);
    // North Carolina and North Dakota
    QCOMPARE(w.glWidget->scene->pick.rows(), (std::vector<int>{32, 33}));
    QVERIFY2(w.statusLabel->text().contains(QStringLiteral("\"north\" found: 2 rows picked")),
             qPrintable(w.statusLabel->text()));
    find->clear();
    QTest::keyClicks(find, QStringLiteral("atlantis"));
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(w.glWidget->scene->pick.count(), 2);
    QVERIFY(w.statusLabel->text().contains(QStringLiteral("no row's name contains")));
}

PLEXIMA_TEST_MAIN(WindowTest)
#include "tst_window.moc"
