#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// A usage error: the reason, then the usage, on standard error, and exit code 2.
CommandLineOptions usageError(const QString& reason, const QCommandLineParser& parser)
{
    CommandLineOptions options;
    options.run = false;
    options.exitCode = 2;
    options.message = QStringLiteral("plexima: ") + reason + QLatin1Char('\n') + parser.helpText();
    return options;
}

} // namespace

namespace CommandLine {

QString versionText()
{
    return QStringLiteral("plexima " PLEXIMA_VERSION);
}

CommandLineOptions parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("CommandLine", "Shows one table of data as charts on planes "
                                                   "in a 3D view, linked by the rows they share."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QCoreApplication::translate("CommandLine",
                                    "Open FILE, save a PNG picture of the view once the scene "
                                    "has settled, and exit."),
        QStringLiteral("OUT.png"));
    parser.addOption(screenshot);
    const QCommandLineOption mapSet(
        QStringLiteral("map-set"),
        QCoreApplication::translate("CommandLine",
                                    "Anchors and pictures for a CSV file without anchors."),
        QStringLiteral("DIR"));
    parser.addOption(mapSet);
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QCoreApplication::translate("CommandLine", "A data file or a view file (.plexima)."),
        QStringLiteral("[FILE]"));

    if (!parser.parse(arguments))
        return usageError(parser.errorText(), parser);

    CommandLineOptions options;
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        options.run = false;
        options.message = parser.helpText();
        return options;
    }
    if (parser.isSet(version)) {
        options.run = false;
        options.message = versionText() + QLatin1Char('\n');
        return options;
    }

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return usageError(
            QCoreApplication::translate("CommandLine", "one file at a time, not %1: %2")
                .arg(files.size())
                .arg(files.join(QStringLiteral(", "))),
            parser);
    if (!files.isEmpty())
        options.file = files.first();
    options.screenshot = parser.value(screenshot);
    options.mapSet = parser.value(mapSet);
    if (parser.isSet(screenshot) && options.screenshot.isEmpty())
        return usageError(
            QCoreApplication::translate("CommandLine", "--screenshot needs a file name"), parser);
    return options;
}

} // namespace CommandLine
