// plexima-mapset: makes a map set, the map folder and a data file, from a polygon layer.

#include "MapSetTool.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    // Painting text-free pictures needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QGuiApplication::arguments();
    arguments.removeFirst();
    return MapSetTool::run(arguments, out, err);
}
