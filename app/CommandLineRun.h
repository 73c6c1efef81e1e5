#pragma once

#include "app/CommandLine.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class Window;

// Carries out the command line once the window is up: opens the file as soon as the view can
// take planes and, for --screenshot, saves the picture once the scene has settled and ends the
// program (0 on success, 1 with a line on standard error otherwise).
class CommandLineRun : public QObject
{
    Q_OBJECT

public:
    CommandLineRun(Window& window, CommandLineOptions options);

    void start();

    // How long --screenshot waits for the scene to settle before it gives up.
    int settleTimeoutMs = 60000;

private:
    void step();
    void fail(const QString& reason);
    // Why the map set named with --map-set is not joined to the loaded table; empty when it is,
    // or when none was named.
    QString mapSetRefusal() const;

    Window& window;
    CommandLineOptions options;
    QTimer poll;
    QElapsedTimer waited;
    bool opened = false;
};
