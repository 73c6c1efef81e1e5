/*
 * Draws and measures text through OutlineFont in a real OpenGL context and compares it with
 * outlines obtained separately from GlyphOutlines. Ink is checked on pixels read back from the
 * framebuffer of a planeBar, advances on the modelview matrix that print() moves along. The tests
 * share one view, one host and one regular font set up in initTestCase. The last two watch the
 * shared lists and FontCache as further fonts and a second context come and go.
 */
#include "common/OpenGL.h"

#include "PlaneReadback.h"
#include "TestSupport.h"

#include "planes/FontCache.h"
#include "planes/GlyphOutlines.h"
#include "planes/OutlineFont.h"
#include "planes/planeBar.h"
#include "view/GLWidget.h"

#include <QApplication>
#include <QtTest>
#include <memory>

namespace {

// Text is drawn 160 texture pixels to the em, with its origin at texture pixel (102.4, 307.2).
constexpr float emPixels = 160.0f;
constexpr float originX = 0.1f;
constexpr float originY = 0.4f;

// Scales one em to 160 / 1024 = 0.15625 of the width and 160 / 768, about 0.208, of the height, so
// glyphs keep their proportions on a target that is not square.
void placeText()
{
    glTranslatef(originX, originY, 0.0f);
    glScalef(emPixels / 1024.0f, emPixels / 768.0f, 0.0f);
}

// print() leaves the modelview matrix moved to the end of the text. Starting from the identity,
// element 12 of the column-major matrix, its x translation, is then the advance in em units. The
// push and pop keep the caller's matrix intact.
float printedAdvance(const OutlineFont& font, const char* text)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    font.print(text);
    GLfloat matrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    glPopMatrix();
    return matrix[12];
}

} // namespace

class OutlineFontTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void inkWhereTheGlyphsAre();
    void advanceIsTheSumOfGlyphs_data();
    void advanceIsTheSumOfGlyphs();
    void blankTextDrawsNothing_data();
    void blankTextDrawsNothing();
    void listsAreSharedPerContext();
    void destroyedContextLeavesTheCache();

private:
    std::unique_ptr<GLWidget> view;
    std::unique_ptr<planeBar> host; // lends its render target
    OutlineFont font;
};

void OutlineFontTest::initTestCase()
{
    view.reset(TestSupport::makeView());
    if (!view)
        QSKIP("no OpenGL context");
    host = std::make_unique<planeBar>();
    if (!host->targetReady)
        QSKIP("no framebuffer objects");
    font.create(-1, "Arial", 400);
    QVERIFY(font.listBase != 0);
}

void OutlineFontTest::cleanupTestCase()
{
    // initTestCase may have skipped before a view existed. The host is released first, while the
    // view's context still exists and is current.
    if (view)
        view->makeCurrent();
    host.reset();
    view.reset();
}

void OutlineFontTest::inkWhereTheGlyphsAre()
{
    const QImage image = PlaneReadback::draw(host->framebuffer, [this] {
        placeText();
        font.print("HO");
    });

    // Compare every pixel around the word with the outlines: clearly inside means ink, clearly
    // outside (the counter of the O included) means background.
    const GlyphOutlines outlines(QStringLiteral("Arial"), 400);
    QPainterPath word = outlines.path('H');
    word.addPath(outlines.path('O').translated(outlines.advance('H'), 0.0));
    const QRectF box = word.boundingRect().adjusted(-0.05, -0.05, 0.05, 0.05);
    const double x0 = originX * 1024.0;
    const double y0 = originY * 768.0;
    const double onePixel = 1.0 / emPixels;
    int inked = 0;
    int wrong = 0;
    int checked = 0;
    for (int px = int(x0 + box.left() * emPixels); px < int(x0 + box.right() * emPixels); ++px) {
        for (int py = int(y0 + box.top() * emPixels); py < int(y0 + box.bottom() * emPixels);
             ++py) {
            // The centre of pixel (px, py), turned back into em from the text origin. Rows count
            // from the bottom here, so py = 0 is image row 767.
            const QPointF p((px + 0.5 - x0) / emPixels, (py + 0.5 - y0) / emPixels);
            int inside = 0;
            // The point and its four neighbours one pixel away are tested together: 5 hits mean
            // well inside, 0 well outside, and 1 to 4 an edge where rounding may go either way.
            for (const QPointF d : {QPointF(0, 0), QPointF(onePixel, 0), QPointF(-onePixel, 0),
                                    QPointF(0, onePixel), QPointF(0, -onePixel)})
                inside += word.contains(p + d) ? 1 : 0;
            if (inside != 0 && inside != 5)
                continue; // along an edge
            const bool ink =
                !PlaneReadback::near(image.pixelColor(px, 767 - py), PlaneReadback::background());
            ++checked;
            inked += ink ? 1 : 0;
            wrong += ink != (inside == 5) ? 1 : 0;
        }
    }
    QVERIFY(inked > 1000);
    QVERIFY2(wrong <= checked / 200,
             qPrintable(QStringLiteral("%1 of %2").arg(wrong).arg(checked)));
    // Nothing outside the word.
    QCOMPARE(PlaneReadback::inkIn(image, 0.0f, 0.0f, 1.0f, 0.35f), 0);
    QCOMPARE(PlaneReadback::inkIn(image, 0.0f, 0.65f, 1.0f, 1.0f), 0);
}

void OutlineFontTest::advanceIsTheSumOfGlyphs_data()
{
    QTest::addColumn<QByteArray>("text");
    // Fonts often kern this pair; a print() that did so would come out shorter than the two glyphs
    // measured apart.
    QTest::newRow("pair") << QByteArray("AV");
    QTest::newRow("word with space") << QByteArray("Hi there");
    QTest::newRow("digits and sign") << QByteArray("-12.5%");
    // Bytes above 127 are negative where char is signed, so this row also covers how print() turns
    // a byte into a list number.
    QTest::newRow("Latin-1 letters") << QByteArray("\xc4\xe9\xdf");
}

void OutlineFontTest::advanceIsTheSumOfGlyphs()
{
    QFETCH(QByteArray, text);
    float sum = 0.0f;
    for (const char c : text)
        sum += printedAdvance(font, QByteArray(1, c).constData());
    const float whole = printedAdvance(font, text.constData());
    // Without this, a font that did not advance at all would pass with 0 equal to 0.
    QVERIFY(whole > 0.2f);
    QVERIFY2(std::abs(whole - sum) < 1e-4f,
             qPrintable(QStringLiteral("%1 vs %2").arg(whole).arg(sum)));
}

void OutlineFontTest::blankTextDrawsNothing_data()
{
    QTest::addColumn<QByteArray>("text");
    // A null QByteArray still gives a non-null constData(), so the null pointer needs a flag of
    // its own.
    QTest::addColumn<bool>("isNull");
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("byte 255") << QByteArray("\xff") << false;
    QTest::newRow("several 255") << QByteArray("\xff\xff\xff") << false;
    QTest::newRow("null") << QByteArray() << true;
}

void OutlineFontTest::blankTextDrawsNothing()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, isNull);
    const char* chars = isNull ? nullptr : text.constData();
    const QImage image = PlaneReadback::draw(host->framebuffer, [this, chars] {
        placeText();
        font.print(chars);
    });
    QCOMPARE(PlaneReadback::inkIn(image, 0.0f, 0.0f, 1.0f, 1.0f), 0);
    QCOMPARE(printedAdvance(font, chars), 0.0f);
}

void OutlineFontTest::listsAreSharedPerContext()
{
    OutlineFont second;
    second.create(-1, "Arial", 400);
    QCOMPARE(second.listBase, font.listBase);

    OutlineFont bold;
    bold.create(-1, "Arial", 700);
    QVERIFY(bold.listBase != 0);
    QVERIFY(bold.listBase != font.listBase);
    QVERIFY(glIsList(bold.listBase + 'A'));
    // The heavier face really is heavier.
    QVERIFY(printedAdvance(bold, "mmmm") > printedAdvance(font, "mmmm"));
}

void OutlineFontTest::destroyedContextLeavesTheCache()
{
    const int before = FontCache::size();
    {
        std::unique_ptr<GLWidget> other(TestSupport::makeView(320, 240));
        if (!other)
            QSKIP("no second OpenGL context");
        OutlineFont there;
        there.create(-1, "Arial", 400);
        QVERIFY(there.listBase != 0);
        // Same face and weight as the shared font, yet one more cache entry: the other context has
        // its own.
        QCOMPARE(FontCache::size(), before + 1);
    }
    QCOMPARE(FontCache::size(), before);

    // The first view's lists are untouched.
    view->makeCurrent();
    // glIsList answers for the current context, hence the switch back just before.
    QVERIFY(glIsList(font.listBase + 'H'));
    OutlineFont again;
    again.create(-1, "Arial", 400);
    QCOMPARE(again.listBase, font.listBase);
}

PLEXIMA_TEST_MAIN(OutlineFontTest)
#include "tst_outlinefont.moc"
