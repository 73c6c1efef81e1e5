#pragma once

#include "data/TableChoices.h"
#include "planes/PlaneViewport.h"
#include "view/CameraControl.h"
#include "view/FrameTimer.h"
#include "view/PlaneRequest.h"

#include <QImage>
#include <QOpenGLWidget>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

class DataTable;
class PlaneScene;

// The 3D view: owns the data table and the scene, routes input to the scene and draws a frame
// only when something a user can see has changed (or continuously, when asked to). It is also
// the control panel's only door to the data and the scene.
class GLWidget : public QOpenGLWidget, public PlaneViewport
{
    Q_OBJECT

public:
    explicit GLWidget(QWidget* parent = nullptr);
    ~GLWidget() override;

    // The surface format the view needs (OpenGL 2.1 compatibility, depth buffer); set as the
    // default before the application object is created.
    static void setDefaultSurfaceFormat();
    // Whether an OpenGL context of that format can be made and used here. Without one the view
    // cannot be shown at all; asked before any window is, with the application object made.
    static bool openGLAvailable();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Operations for the control panel.
    bool loadData(const QString& path);
    // Takes a table read elsewhere (on a worker thread): when `read`, it becomes the loaded
    // table; either way its lastMessage becomes the message of the last load.
    bool takeTable(std::shared_ptr<DataTable> loaded, bool read);
    std::vector<QString> columnNames() const;
    std::vector<int> columnTypes() const;
    void addPlane(PlaneRequest request);
    void removePlane(int kind, int index);
    void animateToFlat(int kind, int index);
    void animateToSpatial(int kind, int index);

    // Asks for a frame. After a still spell the frame clock starts afresh here, so the first
    // frame's time step is the time since this request, not the length of the spell.
    void requestFrame();
    // True when no frame is asked for: nothing moves, and what is on screen is the scene as it
    // stands.
    bool settled() const { return !framePending; }
    // Draws every frame, as if something always changed; for comparisons.
    void setContinuous(bool on);

    // Navigate mode, as the Control key starts and ends it: handles shown or hidden, and the
    // lines on standard output. Ending it also lets go of a grabbed handle.
    void beginNavigation();
    void endNavigation();

    // The message of the last load: warnings after a success, the reason after a failure.
    QString lastLoadMessage() const;

    // A fresh frame of the view as an opaque picture in device pixels, without the navigation
    // handles; null before the view is set up. With a valid `size`, the scene drawn apart from
    // the window at that many pixels, through the same camera (the flat plane fitted to that
    // shape); null when no render target of that size can be made.
    QImage renderPicture(QSize size = QSize());

    // The framebuffer the view draws into, and its size in device pixels.
    unsigned int windowFramebuffer() const { return defaultFramebufferObject(); }
    int viewPixelWidth() const;
    int viewPixelHeight() const;

    // The view's size as the planes' picking sees it.
    int logicalWidth() const override { return viewWidth; }
    int logicalHeight() const override { return viewHeight; }
    double pixelRatio() const override { return devicePixelRatioF(); }
    int pixelWidth() const override { return viewPixelWidth(); }
    int pixelHeight() const override { return viewPixelHeight(); }
    const Camera& camera() const override { return cameraControl.camera; }

    // The scene camera: set as it is (a test, a benchmark), or as a view file opens it, which
    // also makes it the camera "reset" returns to.
    void setCamera(const Camera& c);
    void openCamera(const Camera& c);
    const Camera& openingCamera() const { return cameraControl.opening; }

    int removedKind = 0;
    int removedIndex = 0;
    int viewWidth = 0;
    int viewHeight = 0;
    int shownKind = 0;
    int shownMode = 0;
    // Index of that plane in its kind's list, so the panel knows which plane a zoom icon sent.
    int shownIndex = 0;
    int preferredWidth = 1024;
    int preferredHeight = 768;
    // The loaded table, an immutable snapshot shared with the planes made from it. A load makes
    // a new one and never writes into this.
    std::shared_ptr<const DataTable> table;
    // A map set named by the user (the command line), handed to every load.
    QString mapSetChoice;
    // The sheet and column types chosen by the user (the command line), handed to every load.
    TableChoices tableChoices;
    PlaneScene* scene = nullptr;
    FrameTimer timer;
    bool navigating = false;

    // The time step of the last frame, for tests.
    float lastFrameTime = 0.0f;
    // Frames drawn so far.
    quint64 frameCount = 0;
    bool continuous = false;

    // The rows picked at once (brushing) become `rows`, as a view file names them; the planes
    // must be in the scene. Tells of the change like a pick by the mouse.
    void setPick(const std::vector<int>& rows);
    // How many rows are picked at once; 0 without a pick.
    int pickedRows() const;

    // Bundles the links by the text column `column` of the loaded table (-1: none); a load
    // sets it back to none.
    void setBundle(int column);
    int bundleColumn() const;

public slots:
    // Frames every plane standing in space, keeping the camera's turn.
    void fitAll();
    // Back to the camera the view opened with.
    void resetCamera();

signals:
    void updateGUI();
    void visibleGUI();
    // The rows picked at once changed; `rows` is how many there are now (0: none).
    void pickChanged(int rows);
    // Plane `index` of `kind` is about to be removed by its delete icon, in a frame; it is
    // still in the scene. updateGUI follows at the next frame.
    void planeDeleting(int kind, int index);

protected:
    // Follows the Control key wherever the keyboard focus is in the view's window: pressed
    // while the pointer is over the view it starts navigating, released it ends it, and so does
    // the window losing the keyboard.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    void releaseScene();
    // One frame drawn into a render target of `size` pixels, read back.
    QImage drawApart(QSize size);
    // A press as it always went to the scene: a pick, a Shift pick, a navigate grab.
    void pressScene(float x, float y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // After the camera changed: the flat plane follows, the links are sampled while it moves
    // and drawn whole once it has been still a moment.
    void cameraMoved(bool moving);
    // The camera moves a drag asks for: none, orbit or pan. A press that would also pick waits
    // for its release: a press that turns into a drag picks nothing.
    enum class CameraGesture { None, Orbit, Pan };
    CameraGesture gesture = CameraGesture::None;
    bool gestureStarted = false;
    QPointF gesturePress;
    QPointF gestureLast;
    Qt::MouseButton gestureButton = Qt::NoButton;
    Qt::KeyboardModifiers gestureModifiers;
    CameraControl cameraControl;
    QTimer cameraStill;
    // Emits pickChanged when the pick is no longer the one of `version`.
    void notePick(quint64 version);
    bool framePending = true;
    QString loadMessage;
};
