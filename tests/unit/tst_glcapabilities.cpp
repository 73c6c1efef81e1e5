// What the drawing may use, decided from the entry points the extension loader found: a loader
// that failed, or a driver without framebuffer objects or separate blending, must leave the view
// nothing to call through a null pointer.
#include "TestSupport.h"

#include "planes/GLCapabilities.h"

#include <QApplication>
#include <QtTest>

Q_DECLARE_METATYPE(GLCapabilities::EntryPoints)

namespace {

GLCapabilities::EntryPoints allLoaded()
{
    return {true, true, true, true, true, true};
}

} // namespace

class GLCapabilitiesTest : public QObject
{
    Q_OBJECT

private slots:
    void decide_data();
    void decide();
};

void GLCapabilitiesTest::decide_data()
{
    QTest::addColumn<GLCapabilities::EntryPoints>("loaded");
    QTest::addColumn<bool>("framebufferObjects");
    QTest::addColumn<bool>("separateBlend");
    QTest::addColumn<QString>("line");

    const QString noTargets =
        QStringLiteral("warning - OpenGL without framebuffer objects (the planes cannot be shown)");
    const QString noBlend =
        QStringLiteral("warning - OpenGL without separate blend factors (plain blending instead)");

    QTest::newRow("everything") << allLoaded() << true << true << QString();
    QTest::newRow("loader failed: nothing")
        << GLCapabilities::EntryPoints{} << false << false
        << QStringLiteral("warning - OpenGL without framebuffer objects (the planes cannot be "
                          "shown) and separate blend factors (plain blending instead)");
    GLCapabilities::EntryPoints noSeparate = allLoaded();
    noSeparate.blendFuncSeparate = false;
    QTest::newRow("no separate blending") << noSeparate << true << false << noBlend;
    // Each framebuffer entry point the render target calls is needed, binding included.
    bool GLCapabilities::EntryPoints::*const targetCalls[] = {
        &GLCapabilities::EntryPoints::genFramebuffers,
        &GLCapabilities::EntryPoints::bindFramebuffer,
        &GLCapabilities::EntryPoints::framebufferTexture2D,
        &GLCapabilities::EntryPoints::deleteFramebuffers,
        &GLCapabilities::EntryPoints::generateMipmap};
    int missing = 0;
    for (bool GLCapabilities::EntryPoints::*call : targetCalls) {
        GLCapabilities::EntryPoints e = allLoaded();
        e.*call = false;
        QTest::addRow("framebuffer call %d missing", missing++) << e << false << true << noTargets;
    }
}

void GLCapabilitiesTest::decide()
{
    QFETCH(GLCapabilities::EntryPoints, loaded);
    QFETCH(bool, framebufferObjects);
    QFETCH(bool, separateBlend);
    QFETCH(QString, line);
    const GLCapabilities c = GLCapabilities::decide(loaded);
    QCOMPARE(c.framebufferObjects, framebufferObjects);
    QCOMPARE(c.separateBlend, separateBlend);
    QCOMPARE(c.missingLine(), line);
}

PLEXIMA_TEST_MAIN(GLCapabilitiesTest)
#include "tst_glcapabilities.moc"
