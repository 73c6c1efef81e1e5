#include "common/OpenGL.h"

#include "TestSupport.h"
#include "ViewProjection.h"

#include "PanelFixture.h"
#include "common/SceneTypes.h"
#include "interaction/HoverTips.h"
#include "planes/planeBase.h"
#include "view/PlaneScene.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QPushButton>
#include <QToolTip>
#include <QtTest>

using PanelFixture::makeWindow;

class HoverTest : public QObject
{
    Q_OBJECT

private slots:
    void textOfItem_data();
    void textOfItem();
    void noTipWhileShiftDragging();
};

void HoverTest::textOfItem_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("text");

    // Oregon is row 36 of the sample.
    QTest::newRow("region: name and every numeric column but x and y")
        << int(PlaneKind::Map) << 36
        << QStringLiteral("Oregon\npopulation: 2284\nincome: 4660\nilliteracy: 0.6%\n"
                          "life exp: 72.13\nmurder: 4.2\nhs grad: 60%\nfrost: 44\narea: 96184");
    QTest::newRow("bar: title and the source's value")
        << int(PlaneKind::Bar) << 36 << QStringLiteral("Oregon\npopulation: 2284");
    QTest::newRow("slice: column, sum and share (the first slice, income)")
        << int(PlaneKind::Pie) << 0 << QStringLiteral("income\nsum: 221790\nshare: 99.8339%");
}

void HoverTest::textOfItem()
{
    QFETCH(int, kind);
    QFETCH(int, item);
    QFETCH(QString, text);
    auto window = makeWindow();
    if (!window)
        QSKIP("no OpenGL context on this machine");
    Window& w = *window;
    w.loadFile(QFINDTESTDATA("../examples/usa-states.txt"));
    if (kind == PlaneKind::Map) {
        w.addLandPlane();
    } else if (kind == PlaneKind::Bar) {
        w.barTitleBox->setCurrentText(QStringLiteral("state"));
        w.barSourceBox->setCurrentText(QStringLiteral("population"));
        w.addBarPlane();
    } else {
        for (const char* column : {"income", "murder"}) {
            w.pieTitleBox->setCurrentText(QString::fromLatin1(column));
            w.addPieTitle();
        }
        w.addPiePlane();
    }
    GLWidget* view = w.glWidget;
    planeBase* p = view->scene->plane(kind, 0);
    QVERIFY(p);
    // Facing the camera, large enough that every item covers pixels.
    p->setPose({2.0f, 1.5f, -4.0f, 0.0f, 0.0f});
    const quint64 frames = view->frameCount;
    view->update();
    QVERIFY(QTest::qWaitFor([&] { return view->frameCount > frames && w.viewSettled(); }));

    // A slice's anchor lies on its middle line, which for the big slice is the horizontal axis
    // through the centre, where nothing is hit: a point up and left of the centre is in it.
    const Point3 anchor = kind == PlaneKind::Pie ? Point3{0.4f, 0.7f, 0.0f} : p->itemPoint(item);
    // On a whole pixel, as the toolkit reports the mouse.
    const QPoint at = ViewProjection::onScreen(view, p, anchor.x, anchor.y).toPoint();
    const int draws = p->contentDraws;
    QCOMPARE(w.hoverTips->textAt(float(at.x()), float(at.y())), text);
    // Hovering reads; it highlights nothing and redraws nothing.
    QCOMPARE(p->highlighted, -1);
    QVERIFY(!p->needsRedraw);
    QCOMPARE(p->contentDraws, draws);

    // Off the plane and in navigate mode there is nothing to say.
    QCOMPARE(w.hoverTips->textAt(5.0f, 5.0f), QString());
    view->navigating = true;
    QCOMPARE(w.hoverTips->textAt(float(at.x()), float(at.y())), QString());
    view->navigating = false;

    // The toolkit's request for a tip shows the text, as text.
    QHelpEvent help(QEvent::ToolTip, at, view->mapToGlobal(at));
    QApplication::sendEvent(view, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY(QToolTip::text().contains(text.section(QLatin1Char('\n'), 0, 0)));
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
}

void HoverTest::noTipWhileShiftDragging()
{
    auto window = makeWindow();
    if (!window)
        QSKIP("no OpenGL context on this machine");
    Window& w = *window;
    w.loadFile(QFINDTESTDATA("../examples/usa-states.txt"));
    w.addLandPlane();
    GLWidget* view = w.glWidget;
    planeBase* p = view->scene->plane(PlaneKind::Map, 0);
    QVERIFY(p);
    p->setPose({2.0f, 1.5f, -4.0f, 0.0f, 0.0f});
    const quint64 frames = view->frameCount;
    view->update();
    QVERIFY(QTest::qWaitFor([&] { return view->frameCount > frames && w.viewSettled(); }));

    // Oregon, row 36, and a point of the plane well away from it where the drag starts.
    const Point3 anchor = p->itemPoint(36);
    const QPoint oregon = ViewProjection::onScreen(view, p, anchor.x, anchor.y).toPoint();
    const QPoint start = ViewProjection::onScreen(view, p, 0.95f, 0.05f).toPoint();
    QVERIFY(!w.hoverTips->textAt(float(oregon.x()), float(oregon.y())).isEmpty());

    QTest::mousePress(view, Qt::LeftButton, Qt::ShiftModifier, start);
    QTest::mouseMove(view, oregon);
    QVERIFY(view->scene->brushing().rectangleShown());
    QCOMPARE(w.hoverTips->textAt(float(oregon.x()), float(oregon.y())), QString());
    QHelpEvent help(QEvent::ToolTip, oregon, view->mapToGlobal(oregon));
    QApplication::sendEvent(view, &help);
    QTest::qWait(50);
    QVERIFY(!QToolTip::isVisible());

    // Let go, the item under the mouse has its tip again.
    QTest::mouseRelease(view, Qt::LeftButton, Qt::ShiftModifier, oregon);
    QVERIFY(!w.hoverTips->textAt(float(oregon.x()), float(oregon.y())).isEmpty());
}

PLEXIMA_TEST_MAIN(HoverTest)
#include "tst_hover.moc"
