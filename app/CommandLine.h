#pragma once

#include "data/TableChoices.h"

#include <QSize>
#include <QString>
#include <QStringList>

// What the program was asked to do on its command line.
struct CommandLineOptions
{
    // False when the program ends at once: help, version or a usage error.
    bool run = true;
    int exitCode = 0;
    // Printed before ending: to standard output when exitCode is 0, else to standard error.
    QString message;

    // A data or view file to open; empty for none.
    QString file;
    // Where to save a picture of the settled view before ending; empty for a normal session.
    QString screenshot;
    // The picture's size in pixels (--size WxH); invalid for the view's own size.
    QSize pictureSize;
    // A map set to take anchors and pictures from, for a CSV file without anchors.
    QString mapSet;
    // The sheet of a spreadsheet and the column types set by hand.
    TableChoices choices;
};

// The program's options, read with QCommandLineParser. Kept apart from the window so that every
// case is checked without one.
namespace CommandLine {

// `arguments` as QCoreApplication::arguments gives them, the program's name first. Needs an
// application object (the parser names the program from it).
CommandLineOptions parse(const QStringList& arguments);

// A picture size written "WxH" (each 16 to 8192 pixels); invalid for anything else.
QSize pictureSize(const QString& text);

// "plexima 0.1.0"
QString versionText();

// `arguments` without the options the toolkit would take out of them itself when the window
// system starts (-platform NAME, -style=NAME, -reverse and the like), so that the program's own
// options are judged before any window system is touched.
QStringList withoutToolkitOptions(const QStringList& arguments);

} // namespace CommandLine
