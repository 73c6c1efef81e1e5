#include "TestSupport.h"

#include "planes/GlyphOutlines.h"

#include <QApplication>
#include <QtTest>

namespace {

bool inTriangle(const QPointF& p, const QPointF& a, const QPointF& b, const QPointF& c)
{
    const auto side = [](const QPointF& p1, const QPointF& p2, const QPointF& p3) {
        return (p1.x() - p3.x()) * (p2.y() - p3.y()) - (p2.x() - p3.x()) * (p1.y() - p3.y());
    };
    const double d1 = side(p, a, b);
    const double d2 = side(p, b, c);
    const double d3 = side(p, c, a);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

bool covered(const std::vector<float>& triangles, const QPointF& p)
{
    for (size_t i = 0; i + 5 < triangles.size(); i += 6) {
        if (inTriangle(p, {triangles[i], triangles[i + 1]}, {triangles[i + 2], triangles[i + 3]},
                       {triangles[i + 4], triangles[i + 5]}))
            return true;
    }
    return false;
}

GlyphOutlines& arial()
{
    static GlyphOutlines outlines(QStringLiteral("Arial"), 400);
    return outlines;
}

} // namespace

class GlyphOutlinesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fillMatchesOutline_data();
    void fillMatchesOutline();
    void emSquareAndBaseLine();
    void blanksAndControls();
};

void GlyphOutlinesTest::initTestCase()
{
    if (!arial().isValid())
        QSKIP("no outline font on this machine");
}

void GlyphOutlinesTest::fillMatchesOutline_data()
{
    QTest::addColumn<char>("character");
    // Counters (o, A, 8, B, e), separate parts (%, i) and a composed glyph (accent over a letter).
    for (const char c : {'o', 'A', '8', 'B', 'e', '%', 'i', 'W'})
        QTest::newRow(QByteArray(1, c).constData()) << c;
    QTest::newRow("A with ring") << static_cast<char>(0xC5);
}

void GlyphOutlinesTest::fillMatchesOutline()
{
    QFETCH(char, character);
    const auto code = static_cast<unsigned char>(character);
    const QPainterPath path = arial().path(code);
    const std::vector<float> triangles = arial().shape(code).triangles;
    QVERIFY(!path.isEmpty());
    QVERIFY(!triangles.empty());

    // Sample the glyph's box: the triangles must cover what the outline fills, holes included,
    // give or take the flattening of the curves along the edges.
    const QRectF box = path.boundingRect();
    const int n = 60;
    int inside = 0;
    int wrong = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const QPointF p(box.left() + box.width() * (i + 0.5) / n,
                            box.top() + box.height() * (j + 0.5) / n);
            const bool filled = path.contains(p);
            inside += filled ? 1 : 0;
            wrong += filled != covered(triangles, p) ? 1 : 0;
        }
    }
    QVERIFY(inside > n * n / 20);
    QVERIFY2(wrong <= n * n / 100,
             qPrintable(QStringLiteral("%1 of %2 samples differ").arg(wrong).arg(n * n)));
}

void GlyphOutlinesTest::emSquareAndBaseLine()
{
    // A capital stands on the base line with y up, about 0.7 em high; an advance is under an em.
    const QRectF h = arial().path('H').boundingRect();
    QVERIFY2(std::abs(h.top()) < 0.01, qPrintable(QString::number(h.top())));
    QVERIFY2(h.bottom() > 0.6 && h.bottom() < 0.8, qPrintable(QString::number(h.bottom())));
    QVERIFY(h.left() >= 0.0 && h.right() <= arial().advance('H') + 0.01);
    // A descender goes below it.
    QVERIFY(arial().path('p').boundingRect().top() < -0.1);
    QVERIFY(arial().advance('M') > arial().advance('i'));
    QVERIFY(arial().advance('M') < 1.0f);
}

void GlyphOutlinesTest::blanksAndControls()
{
    // A space moves on without drawing; control codes neither draw nor move.
    const GlyphShape space = arial().shape(' ');
    QVERIFY(space.triangles.empty());
    QVERIFY(space.advance > 0.1f);
    for (const unsigned char code : {0, 1, 9, 10, 31, 127, 128, 159}) {
        const GlyphShape control = arial().shape(code);
        QVERIFY(control.triangles.empty());
        QCOMPARE(control.advance, 0.0f);
    }
}

PLEXIMA_TEST_MAIN(GlyphOutlinesTest)
#include "tst_glyphoutlines.moc"
