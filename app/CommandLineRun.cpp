#include "app/CommandLineRun.h"

#include "app/Window.h"
#include "data/DataTable.h"
#include "data/MapSetJoin.h"
#include "panel/StatusLabel.h"
#include "view/GLWidget.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

CommandLineRun::CommandLineRun(Window& w, CommandLineOptions o) : window(w), options(std::move(o))
{
    // Asking the window a few times a second costs nothing worth measuring, and only while
    // the program starts.
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, &CommandLineRun::step);
    // a large file is read on the worker thread and may be refused only when it arrives
    connect(&window, &Window::openRefused, this, [this](const QString& reason) {
        if (!options.screenshot.isEmpty())
            fail(reason);
    });
}

void CommandLineRun::start()
{
    waited.start();
    // Within the event loop, so that a failure can end it.
    poll.start();
}

void CommandLineRun::step()
{
    if (!window.viewReady()) {
        if (!options.screenshot.isEmpty() && waited.elapsed() > settleTimeoutMs)
            fail(tr("the view could not be drawn (no OpenGL?)"));
        return;
    }
    if (!opened) {
        opened = true;
        if (!options.file.isEmpty() &&
            !window.openFile(QFileInfo(options.file).absoluteFilePath()) &&
            !options.screenshot.isEmpty()) {
            fail(window.statusLabel->text());
            return;
        }
        if (options.screenshot.isEmpty()) {
            poll.stop();
            return;
        }
    }
    if (!window.viewSettled()) {
        if (waited.elapsed() > settleTimeoutMs)
            fail(tr("the scene did not settle within %1 s").arg(settleTimeoutMs / 1000));
        return;
    }
    poll.stop();
    // The picture would not show what was asked for: the map set named is not in it.
    const QString unjoined = mapSetRefusal();
    if (!unjoined.isEmpty()) {
        fail(unjoined);
        return;
    }
    QString error;
    if (!window.savePicture(options.screenshot, &error, options.pictureSize)) {
        fail(error);
        return;
    }
    QCoreApplication::exit(0);
}

void CommandLineRun::fail(const QString& reason)
{
    poll.stop();
    std::fprintf(stderr, "plexima: %s\n", reason.toLocal8Bit().constData());
    QCoreApplication::exit(1);
}

QString CommandLineRun::mapSetRefusal() const
{
    if (options.mapSet.isEmpty())
        return {};
    const DataTable& table = *window.glWidget->table;
    if (!table.joinRefusal.isEmpty())
        return table.joinRefusal;
    // A file that was not joined at all (anchors of its own, a native file) still hears of a
    // map set that is not there.
    const QString problem = MapSetJoin::problemWith(options.mapSet);
    return problem.isEmpty() ? QString() : QStringLiteral("not joined to a map set: ") + problem;
}
