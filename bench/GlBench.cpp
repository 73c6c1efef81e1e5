/*
 * Shows a view and runs the event loop until its scene exists and a frame is drawn, or ten seconds
 * pass.
 */
#include "GlBench.h"

#include "view/GLWidget.h"

#include <QApplication>
#include <QElapsedTimer>

namespace GlBench {

std::unique_ptr<GLWidget> openView()
{
    auto view = std::make_unique<GLWidget>();
    view->resize(1024, 768);
    view->show();
    QElapsedTimer waited;
    waited.start();
    while ((!view->scene || view->frameCount < 1) && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!view->scene)
        return nullptr;
    // QOpenGLWidget makes its context current only around its own callbacks, and the caller draws
    // outside them.
    view->makeCurrent();
    return view;
}

} // namespace GlBench
