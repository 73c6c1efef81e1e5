#include "view/GLWidget.h"

#include "data/DataTable.h"
#include "view/Diagnostics.h"
#include "view/PlaneScene.h"
#include "view/ViewGL.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSurfaceFormat>

#include <QOpenGLContext>

void GLWidget::setDefaultSurfaceFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    QSurfaceFormat::setDefaultFormat(format);
}

GLWidget::GLWidget(QWidget* parent) : QOpenGLWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    navigating = false;
    setMouseTracking(true);
    table = new DataTable;
}

GLWidget::~GLWidget()
{
    // The base class destroys the context after this object is gone: it must not call back.
    if (context())
        disconnect(context(), nullptr, this, nullptr);
    releaseScene();
    delete table;
}

void GLWidget::releaseScene()
{
    if (!scene)
        return;
    // The planes own textures, framebuffers and display lists: free them in their context.
    makeCurrent();
    delete scene;
    scene = nullptr;
    doneCurrent();
}

QSize GLWidget::sizeHint() const
{
    return {preferredWidth, preferredHeight};
}

QSize GLWidget::minimumSizeHint() const
{
    return {preferredWidth, preferredHeight};
}

int GLWidget::viewPixelWidth() const
{
    return qRound(viewWidth * devicePixelRatioF());
}

int GLWidget::viewPixelHeight() const
{
    return qRound(viewHeight * devicePixelRatioF());
}

bool GLWidget::loadData(const QString& path)
{
    // Read into a table of its own first: a file that is no data file at all (no column type
    // on line 2) must not replace the table, and so the planes, the user has built.
    DataTable loaded;
    loaded.mapSetChoice = table->mapSetChoice; // the map set named on the command line
    if (!loaded.load(path)) {
        table->lastMessage = loaded.lastMessage;
        return false;
    }
    const QString reason = loaded.notDataFileReason();
    if (!reason.isEmpty()) {
        table->lastMessage = QStringLiteral("error - not a data file: ") + reason;
        Diagnostics::out("%s\n", table->lastMessage.toLocal8Bit().constData());
        return false;
    }
    *table = std::move(loaded);
    return true;
}

QString GLWidget::lastLoadMessage() const
{
    return table->lastMessage;
}

std::vector<QString> GLWidget::columnNames() const
{
    return table->getColumnNames();
}

std::vector<int> GLWidget::columnTypes() const
{
    return table->getColumnTypes();
}

void GLWidget::addPlane(PlaneRequest request)
{
    if (!scene)
        return;
    makeCurrent();
    scene->addPlane(request.kind, table, request.columns, request.posX, request.posY, request.posZ,
                    request.rotX, request.rotY);
}

void GLWidget::removePlane(int kind, int index)
{
    if (!scene)
        return;
    makeCurrent();
    scene->removePlane(kind, index);
}

void GLWidget::animateToFlat(int kind, int index)
{
    if (scene)
        scene->animateToFlat(kind, index);
}

void GLWidget::animateToSpatial(int kind, int index)
{
    if (scene)
        scene->animateToSpatial(kind, index);
}

void GLWidget::mousePressEvent(QMouseEvent* event)
{
    if (!scene)
        return;
    // Picking reads the depth buffer of the view's context.
    makeCurrent();
    const float x = static_cast<float>(event->position().x());
    const float y = static_cast<float>(event->position().y());
    if (!navigating) {
        scene->press(x, y);
    } else if (event->button() == Qt::LeftButton) {
        scene->navigatePress(x, y, 0);
    } else if (event->button() == Qt::MiddleButton) {
        scene->navigatePress(x, y, 1);
    }
}

void GLWidget::mouseReleaseEvent(QMouseEvent*)
{
    if (scene)
        scene->release();
}

void GLWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!scene || !navigating)
        return;
    makeCurrent();
    scene->navigateDrag(static_cast<float>(event->position().x()),
                        static_cast<float>(event->position().y()));
}

void GLWidget::keyPressEvent(QKeyEvent* event)
{
    // Every key is taken here; only Control means anything. A held key repeats its press, which
    // would only repeat the same state change.
    if (!scene || event->key() != Qt::Key_Control || event->isAutoRepeat())
        return;
    navigating = true;
    scene->navigateBegin();
    Diagnostics::out("\nnavigate");
}

void GLWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (!scene || event->key() != Qt::Key_Control || event->isAutoRepeat())
        return;
    navigating = false;
    scene->navigateEnd();
    scene->release();
    Diagnostics::out("\nrelease navigate");
}

void GLWidget::initializeGL()
{
    preferredWidth = 1024;
    preferredHeight = 768;

    ViewGL::initialise();

    // A new context (the widget was moved to another window) starts with an empty scene.
    delete scene;
    scene = new PlaneScene;
    scene->setView(this);
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &GLWidget::releaseScene,
            Qt::UniqueConnection);

    setFocus(Qt::OtherFocusReason);
    paintGL();
}

void GLWidget::resizeGL(int width, int height)
{
    viewWidth = width;
    viewHeight = height;
    ViewGL::setProjection(width, height, viewPixelWidth(), viewPixelHeight());
}

void GLWidget::paintGL()
{
    const float dt = timer.elapsed();
    timer.start();
    lastFrameTime = dt;
    ++frameCount;

    ViewGL::clearFrame();
    if (!scene)
        return;

    // One notification per removal, each with the kind and index as they were at that removal.
    while (!scene->pendingRemovals.empty()) {
        const DrawOrderEntry removed = scene->pendingRemovals.front();
        scene->pendingRemovals.pop_front();
        removedKind = removed.kind;
        removedIndex = removed.index;
        emit updateGUI();
    }
    scene->planeRemoved = false;

    if (scene->visibilityChanged) {
        Diagnostics::out("%d\n", shownMode);
        shownKind = scene->animatingKind;
        shownMode = scene->targetMode;
        shownIndex = scene->animatingIndex;
        scene->visibilityChanged = false;
        emit visibleGUI();
    }

    scene->renderFrame(dt);
    update();
}
