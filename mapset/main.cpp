// plexima-mapset: makes a map set, the map folder and a data file, from a polygon layer.

#include "MapSetTool.h"

#include <QGuiApplication>
#include <clocale>

int main(int argc, char* argv[])
{
    // Painting text-free pictures needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Qt takes the C library's locale from the environment; the data file is written with a
    // decimal point whatever the user's is.
    std::setlocale(LC_NUMERIC, "C");
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QGuiApplication::arguments();
    arguments.removeFirst();
    return MapSetTool::run(arguments, out, err);
}
