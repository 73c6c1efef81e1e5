// A machine whose OpenGL the extension loader cannot read leaves every extension entry point
// null. The view then carries on without them: it says once what it lacks, blends without
// separate factors, and shows no plane, and nothing calls through a null pointer.
#include "common/OpenGL.h"

#include "TestPlane.h"
#include "TestSupport.h"

#include "common/SceneTypes.h"
#include "planes/GLCapabilities.h"
#include "view/GLWidget.h"
#include "view/PlaneScene.h"
#include "view/ViewGL.h"

#include <QApplication>
#include <QtTest>

class GLFallbackTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void failedLoaderLeavesNothingToCall();

private:
    GLWidget* view = nullptr;
};

void GLFallbackTest::initTestCase()
{
    view = TestSupport::makeView();
    if (!view)
        QSKIP("no OpenGL context on this machine");
}

void GLFallbackTest::cleanupTestCase()
{
    delete view;
}

namespace {

// The entry points a failed loader leaves null, put aside for the test and back afterwards.
struct LoaderEntryPoints
{
    PFNGLBLENDFUNCSEPARATEPROC blendFuncSeparate = __glewBlendFuncSeparate;
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = __glewGenFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = __glewBindFramebuffer;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = __glewFramebufferTexture2D;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = __glewDeleteFramebuffers;
    PFNGLGENERATEMIPMAPPROC generateMipmap = __glewGenerateMipmap;

    static void clear()
    {
        __glewBlendFuncSeparate = nullptr;
        __glewGenFramebuffers = nullptr;
        __glewBindFramebuffer = nullptr;
        __glewFramebufferTexture2D = nullptr;
        __glewDeleteFramebuffers = nullptr;
        __glewGenerateMipmap = nullptr;
    }
    void restore() const
    {
        __glewBlendFuncSeparate = blendFuncSeparate;
        __glewGenFramebuffers = genFramebuffers;
        __glewBindFramebuffer = bindFramebuffer;
        __glewFramebufferTexture2D = framebufferTexture2D;
        __glewDeleteFramebuffers = deleteFramebuffers;
        __glewGenerateMipmap = generateMipmap;
    }
};

} // namespace

void GLFallbackTest::failedLoaderLeavesNothingToCall()
{
    const LoaderEntryPoints saved;
    QVERIFY(saved.blendFuncSeparate && saved.genFramebuffers);
    const auto putBack = qScopeGuard([&] {
        saved.restore();
        view->makeCurrent();
        ViewGL::setFixedState(GLCapabilities::current());
    });

    // Without a current context the loader fails before it loads anything, as it does on a
    // machine whose OpenGL it cannot read; the view must carry on with plain blending.
    view->doneCurrent();
    LoaderEntryPoints::clear();
    const QByteArray said = TestSupport::captureStdout([] { ViewGL::initialise(); });
    QVERIFY2(said.startsWith("Error initializing GLEW\n"), said.constData());
    QVERIFY2(said.contains("warning - OpenGL without framebuffer objects (the planes cannot be "
                           "shown) and separate blend factors (plain blending instead)\n"),
             said.constData());

    // With a context, the fixed state falls back to one blend function for colour and coverage.
    view->makeCurrent();
    ViewGL::setFixedState(GLCapabilities::current());
    GLint sourceAlpha = 0;
    GLint destinationAlpha = 0;
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &sourceAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &destinationAlpha);
    QCOMPARE(sourceAlpha, GLint(GL_SRC_ALPHA));
    QCOMPARE(destinationAlpha, GLint(GL_ONE_MINUS_SRC_ALPHA));

    // A plane made now says it has no render target, is never shown, still fills the depth
    // buffer, and goes without calling a framebuffer function.
    TestPlane* p = nullptr;
    const QByteArray planeSaid =
        TestSupport::captureStdout([&] { p = TestPlanes::add(view->scene, 2, 1.5f, -10); });
    QCOMPARE(planeSaid, QByteArray("\nFramebuffer Objects nicht verfuegbar"));
    QVERIFY(!p->targetReady);
    QCOMPARE(p->framebuffer, 0u);
    view->scene->renderFrame(0.016f);
    QCOMPARE(p->contentDraws, 0);
    GLfloat depth = 1.0f;
    glReadPixels(view->viewPixelWidth() / 2, view->viewPixelHeight() / 2, 1, 1, GL_DEPTH_COMPONENT,
                 GL_FLOAT, &depth);
    QVERIFY2(depth < 1.0f, qPrintable(QString::number(depth)));
    view->scene->removePlane(PlaneKind::Bar, 0);
    QVERIFY(view->scene->barPlanes.empty());
}

PLEXIMA_TEST_MAIN(GLFallbackTest)
#include "tst_glfallback.moc"
