#include "view/GLWidget.h"

#include "common/Diagnostics.h"
#include "common/SceneTypes.h"
#include "data/DataTable.h"
#include "planes/planeBase.h"
#include "view/PlaneScene.h"
#include "view/ViewGL.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <QWheelEvent>
#include <array>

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

bool GLWidget::openGLAvailable()
{
    QOpenGLContext context;
    context.setFormat(QSurfaceFormat::defaultFormat());
    if (!context.create())
        return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return false;
    context.doneCurrent();
    return true;
}

GLWidget::GLWidget(QWidget* parent) : QOpenGLWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    navigating = false;
    setMouseTracking(true);
    table = std::make_shared<const DataTable>();
    // The links of a moving camera are sampled; a moment after the last move, all of them.
    cameraStill.setSingleShot(true);
    cameraStill.setInterval(150);
    connect(&cameraStill, &QTimer::timeout, this, [this] {
        if (scene)
            scene->cameraMoving = gestureStarted;
        requestFrame();
    });
    // keys that reach other widgets of the window, and the window losing the keyboard
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

GLWidget::~GLWidget()
{
    // The base class destroys the context after this object is gone: it must not call back.
    if (context())
        disconnect(context(), nullptr, this, nullptr);
    releaseScene();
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

void GLWidget::requestFrame()
{
    if (!framePending)
        timer.start();
    framePending = true;
    update();
}

void GLWidget::setContinuous(bool on)
{
    continuous = on;
    requestFrame();
}

bool GLWidget::loadData(const QString& path)
{
    auto loaded = std::make_shared<DataTable>();
    loaded->mapSetChoice = mapSetChoice;
    loaded->choices = tableChoices;
    const bool read = loaded->load(path);
    return takeTable(std::move(loaded), read);
}

bool GLWidget::takeTable(std::shared_ptr<DataTable> loaded, bool read)
{
    loadMessage = loaded ? loaded->lastMessage : QString();
    if (!read || !loaded)
        return false;
    // A file that is no data file at all (no column type on line 2) must not replace the
    // table, and so the planes, the user has built.
    const QString reason = loaded->notDataFileReason();
    if (!reason.isEmpty()) {
        loadMessage = QStringLiteral("error - not a data file: ") + reason;
        Diagnostics::out("%s\n", loadMessage.toLocal8Bit().constData());
        return false;
    }
    table = std::move(loaded);
    // Picked rows, and the groups links are bundled by, are rows of the table that goes.
    if (scene) {
        scene->clearPick();
        scene->setBundles(LinkBundles());
    }
    requestFrame();
    return true;
}

QString GLWidget::lastLoadMessage() const
{
    return loadMessage;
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
                    request.rotX, request.rotY, request.style);
    requestFrame();
}

void GLWidget::removePlane(int kind, int index)
{
    if (!scene)
        return;
    makeCurrent();
    scene->removePlane(kind, index);
    requestFrame();
}

void GLWidget::animateToFlat(int kind, int index)
{
    if (scene)
        scene->animateToFlat(kind, index);
    requestFrame();
}

void GLWidget::animateToSpatial(int kind, int index)
{
    if (scene)
        scene->animateToSpatial(kind, index);
    requestFrame();
}

void GLWidget::mousePressEvent(QMouseEvent* event)
{
    if (!scene)
        return;
    // Picking reads the depth buffer of the view's context.
    makeCurrent();
    const float x = static_cast<float>(event->position().x());
    const float y = static_cast<float>(event->position().y());
    const Qt::MouseButton button = event->button();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // The camera's drags: right orbits (Shift+right pans), middle pans, left orbits from empty
    // space. Each waits to see whether it becomes a drag; a click picks on its release.
    gesture = CameraGesture::None;
    if (!navigating && gestureButton == Qt::NoButton) {
        const bool shift = modifiers & Qt::ShiftModifier;
        if (button == Qt::RightButton)
            gesture = shift ? CameraGesture::Pan : CameraGesture::Orbit;
        else if (button == Qt::MiddleButton)
            gesture = CameraGesture::Pan;
        else if (button == Qt::LeftButton && !shift && scene->itemUnder(x, y).kind == 0 &&
                 scene->ropeUnder(x, y) < 0)
            gesture = CameraGesture::Orbit;
    }
    if (gesture != CameraGesture::None) {
        gestureStarted = false;
        gesturePress = gestureLast = event->position();
        gestureButton = button;
        gestureModifiers = modifiers;
        return;
    }
    pressScene(x, y, button, modifiers);
}

void GLWidget::pressScene(float x, float y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    const quint64 pick = scene->pick.version();
    if (!navigating && (modifiers & Qt::ShiftModifier)) {
        scene->brushPress(x, y);
        // a rope changes the pick at once
        notePick(pick);
    } else if (!navigating) {
        scene->press(x, y);
        notePick(pick);
    } else if (button == Qt::LeftButton) {
        scene->navigatePress(x, y, 0);
    } else if (button == Qt::MiddleButton) {
        scene->navigatePress(x, y, 1);
    }
    requestFrame();
}

void GLWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (scene && gestureButton != Qt::NoButton && event->button() == gestureButton) {
        const bool started = gestureStarted;
        gestureButton = Qt::NoButton;
        gestureStarted = false;
        gesture = CameraGesture::None;
        if (started) {
            cameraMoved(false);
            scene->release();
            return;
        }
        // a click after all: it picks as a press always did
        makeCurrent();
        pressScene(static_cast<float>(gesturePress.x()), static_cast<float>(gesturePress.y()),
                   event->button(), gestureModifiers);
    }
    if (scene && scene->brushActive()) {
        const quint64 pick = scene->pick.version();
        scene->brushRelease();
        notePick(pick);
    }
    if (scene)
        scene->release();
    requestFrame();
}

void GLWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (scene && gestureButton != Qt::NoButton && gesture != CameraGesture::None) {
        const QPointF at = event->position();
        // a few pixels of jitter are still a click
        if (!gestureStarted && (at - gesturePress).manhattanLength() < 4.0)
            return;
        gestureStarted = true;
        const QPointF step = at - gestureLast;
        gestureLast = at;
        bool moved = false;
        if (gesture == CameraGesture::Orbit)
            moved = cameraControl.orbit(*scene, static_cast<float>(step.x()),
                                        static_cast<float>(step.y()));
        else
            moved = cameraControl.pan(*scene, static_cast<float>(step.x()),
                                      static_cast<float>(step.y()), static_cast<float>(viewHeight));
        if (moved)
            cameraMoved(true);
        return;
    }
    if (scene && scene->brushActive()) {
        makeCurrent();
        scene->brushDrag(static_cast<float>(event->position().x()),
                         static_cast<float>(event->position().y()));
        requestFrame();
        return;
    }
    if (!scene || !navigating)
        return;
    makeCurrent();
    scene->navigateDrag(static_cast<float>(event->position().x()),
                        static_cast<float>(event->position().y()));
    requestFrame();
}

void GLWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click on empty space frames every plane; elsewhere it is a second press.
    if (scene && !navigating && event->button() == Qt::LeftButton &&
        !(event->modifiers() & Qt::ShiftModifier)) {
        makeCurrent();
        const float x = static_cast<float>(event->position().x());
        const float y = static_cast<float>(event->position().y());
        if (scene->itemUnder(x, y).kind == 0 && scene->ropeUnder(x, y) < 0) {
            fitAll();
            return;
        }
    }
    mousePressEvent(event);
}

void GLWidget::wheelEvent(QWheelEvent* event)
{
    if (!scene || navigating)
        return;
    const float steps = static_cast<float>(event->angleDelta().y()) / 120.0f;
    if (steps == 0.0f)
        return;
    makeCurrent();
    if (cameraControl.zoom(*scene, static_cast<float>(event->position().x()),
                           static_cast<float>(event->position().y()), steps,
                           static_cast<float>(viewWidth), static_cast<float>(viewHeight)))
        cameraMoved(true);
    event->accept();
}

void GLWidget::fitAll()
{
    if (scene && viewHeight > 0 &&
        cameraControl.fitAll(*scene,
                             static_cast<float>(viewWidth) / static_cast<float>(viewHeight)))
        cameraMoved(false);
}

void GLWidget::resetCamera()
{
    if (cameraControl.reset())
        cameraMoved(false);
}

void GLWidget::setCamera(const Camera& c)
{
    cameraControl.camera = c;
    cameraMoved(false);
}

void GLWidget::openCamera(const Camera& c)
{
    cameraControl.open(c);
    cameraMoved(false);
}

void GLWidget::cameraMoved(bool moving)
{
    if (scene) {
        scene->cameraMoving = moving;
        scene->followView(true);
    }
    if (moving)
        cameraStill.start();
    requestFrame();
}

void GLWidget::keyPressEvent(QKeyEvent* event)
{
    // Every key is taken here: Control, Esc and the camera's keys mean something. A held key
    // repeats its press, which would only repeat the same state change; a camera key repeats
    // its move.
    if (scene && !navigating) {
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        const float k = CameraControl::keyPixels;
        float dx = 0.0f;
        float dy = 0.0f;
        switch (event->key()) {
        case Qt::Key_Left:
            dx = -k;
            break;
        case Qt::Key_Right:
            dx = k;
            break;
        case Qt::Key_Up:
            dy = -k;
            break;
        case Qt::Key_Down:
            dy = k;
            break;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
        case Qt::Key_Minus: {
            makeCurrent();
            const float steps = event->key() == Qt::Key_Minus ? -1.0f : 1.0f;
            if (cameraControl.zoom(*scene, 0.5f * static_cast<float>(viewWidth),
                                   0.5f * static_cast<float>(viewHeight), steps,
                                   static_cast<float>(viewWidth), static_cast<float>(viewHeight)))
                cameraMoved(true);
            return;
        }
        case Qt::Key_Home:
            fitAll();
            return;
        default:
            break;
        }
        if (dx != 0.0f || dy != 0.0f) {
            // arrows turn the scene as a drag of keyDegrees would; with Shift they move it
            const bool moved =
                shift ? cameraControl.pan(*scene, dx, dy, static_cast<float>(viewHeight))
                      : cameraControl.orbit(
                            *scene,
                            dx / k * CameraControl::keyDegrees / CameraControl::degreesPerPixel,
                            dy / k * CameraControl::keyDegrees / CameraControl::degreesPerPixel);
            if (moved)
                cameraMoved(true);
            return;
        }
    }
    if (event->key() == Qt::Key_Escape && scene && !event->isAutoRepeat()) {
        const quint64 pick = scene->pick.version();
        scene->clearPick();
        notePick(pick);
        requestFrame();
        return;
    }
    if (event->key() != Qt::Key_Control || event->isAutoRepeat())
        return;
    beginNavigation();
}

void GLWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Control || event->isAutoRepeat())
        return;
    endNavigation();
}

void GLWidget::notePick(quint64 version)
{
    if (scene && scene->pick.version() != version)
        emit pickChanged(scene->pick.count());
}

void GLWidget::setPick(const std::vector<int>& rows)
{
    if (!scene)
        return;
    const quint64 pick = scene->pick.version();
    scene->setPick(rows);
    notePick(pick);
    requestFrame();
}

void GLWidget::setBundle(int column)
{
    if (!scene || column == bundleColumn())
        return;
    scene->setBundles(column >= 0 ? LinkBundles::byColumn(*table, column) : LinkBundles());
    requestFrame();
}

int GLWidget::bundleColumn() const
{
    return scene ? scene->bundles().column : -1;
}

int GLWidget::pickedRows() const
{
    return scene ? scene->pick.count() : 0;
}

void GLWidget::beginNavigation()
{
    if (!scene || navigating)
        return;
    navigating = true;
    scene->navigateBegin();
    requestFrame();
    Diagnostics::out("\nnavigate");
}

void GLWidget::endNavigation()
{
    if (!scene || !navigating)
        return;
    navigating = false;
    scene->navigateEnd();
    scene->release();
    requestFrame();
    Diagnostics::out("\nrelease navigate");
}

bool GLWidget::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowDeactivate && watched == window()) {
        endNavigation();
    } else if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched != this &&
               watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == window()) {
        // The key went to another widget of the window (a panel button, the file field): the
        // view still follows Control, and the widget gets the key as before.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Control && !key->isAutoRepeat()) {
            if (type == QEvent::KeyRelease)
                endNavigation();
            else if (isVisible() && rect().contains(mapFromGlobal(QCursor::pos())))
                beginNavigation();
        }
    }
    return QOpenGLWidget::eventFilter(watched, event);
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
    scene->cameraMoving = false;
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &GLWidget::releaseScene,
            Qt::UniqueConnection);

    setFocus(Qt::OtherFocusReason);
    requestFrame();
}

void GLWidget::resizeGL(int width, int height)
{
    requestFrame();
    viewWidth = width;
    viewHeight = height;
    ViewGL::setProjection(width, height, viewPixelWidth(), viewPixelHeight());
    // the flat plane fits the new shape
    if (scene)
        scene->followView(false);
}

void GLWidget::paintGL()
{
    // A frame Qt draws on its own (an expose) after a still spell moves nothing: the step only
    // matters to a flight, and a flight always starts with a request.
    const float dt = framePending ? timer.elapsed() : 0.0f;
    timer.start();
    lastFrameTime = dt;
    ++frameCount;
    framePending = false;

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
    if (continuous || scene->wantsFrame()) {
        framePending = true;
        update();
    }
}

namespace {

// The window shows the framebuffer's colours as they are, whatever its alpha holds.
QImage opaque(const QImage& image)
{
    QImage copy = image;
    switch (copy.format()) {
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        copy.reinterpretAsFormat(QImage::Format_RGBX8888);
        break;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        copy.reinterpretAsFormat(QImage::Format_RGB32);
        break;
    default:
        break;
    }
    return copy.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QImage GLWidget::renderPicture(QSize size)
{
    if (!scene)
        return {};
    const bool apart = size.isValid() && size != QSize(viewPixelWidth(), viewPixelHeight());
    // The handles belong to navigating, not to the picture: hidden while it is drawn, and
    // back as they were after.
    const std::vector<planeBase*> planes = scene->allPlanes();
    std::vector<std::array<int, 5>> states;
    states.reserve(planes.size());
    bool anyShown = false;
    for (const planeBase* p : planes) {
        std::array<int, 5> s{};
        for (size_t i = 0; i < s.size(); ++i) {
            s[i] = p->icons[i].state;
            anyShown = anyShown || s[i] != IconState::Hidden;
        }
        states.push_back(s);
    }
    if (anyShown) {
        for (planeBase* p : planes)
            p->hideIcons();
    }
    const QImage picture = apart ? drawApart(size) : opaque(grabFramebuffer());
    if (anyShown) {
        for (size_t k = 0; k < planes.size(); ++k) {
            for (size_t i = 0; i < states[k].size(); ++i)
                planes[k]->icons[i].setState(states[k][i]);
        }
        update();
    }
    return picture;
}

QImage GLWidget::drawApart(QSize size)
{
    makeCurrent();
    QOpenGLFramebufferObject target(size, QOpenGLFramebufferObject::CombinedDepthStencil);
    if (!target.isValid() || !target.bind())
        return {};
    // The scene as the view would show it at that size: its projection, its flat pose.
    const int width = viewWidth;
    const int height = viewHeight;
    viewWidth = size.width();
    viewHeight = size.height();
    ViewGL::setProjection(viewWidth, viewHeight, viewWidth, viewHeight);
    scene->followView(false);
    ViewGL::clearFrame();
    scene->renderFrame(0.0f);
    QImage picture = target.toImage();
    target.release();
    viewWidth = width;
    viewHeight = height;
    ViewGL::setProjection(viewWidth, viewHeight, viewPixelWidth(), viewPixelHeight());
    scene->followView(false);
    requestFrame();
    return opaque(picture);
}
