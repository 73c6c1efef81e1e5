#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>

namespace {

// A usage error: the reason, then the usage, on standard error, and exit code 2.
CommandLineOptions usageError(const QString& reason, const QCommandLineParser& parser)
{
    // Starts from a fresh value, so nothing read before the error reaches the caller.
    CommandLineOptions options;
    options.run = false;
    options.exitCode = 2;
    options.message = QStringLiteral("plexima: ") + reason + QLatin1Char('\n') + parser.helpText();
    return options;
}

// Options the toolkit and its window system plugins read and remove. Each may be written with
// one dash or two; some take the next argument as their value, some a value after "=".
struct ToolkitOption
{
    const char* name;
    bool takesNext;
    bool takesAttached;
};
// Names stand without dashes because the loop strips them before comparing. An entry with both
// flags false is a plain switch, and "style" has both true because it accepts either form.
constexpr ToolkitOption toolkitOptions[] = {
    {"platform", true, false},        {"platformpluginpath", true, false},
    {"platformtheme", true, false},   {"plugin", true, false},
    {"qwindowgeometry", true, false}, {"geometry", true, false},
    {"qwindowtitle", true, false},    {"title", true, false},
    {"qwindowicon", true, false},     {"icon", true, false},
    {"display", true, false},         {"name", true, false},
    {"session", true, false},         {"style", true, true},
    {"stylesheet", true, true},       {"qmljsdebugger", false, true},
    {"reverse", false, false},        {"nograb", false, false},
    {"dograb", false, false},         {"sync", false, false},
    {"widgetcount", false, false},    {"testability", false, false}};

} // namespace

namespace CommandLine {

QStringList withoutToolkitOptions(const QStringList& arguments)
{
    // mid copes with an empty list, which gives an empty result; otherwise the program's name is
    // kept unexamined, as the parser expects it first.
    QStringList kept = arguments.mid(0, 1);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // everything after "--" is a file name
        if (argument == QLatin1String("--")) {
            // The "--" itself is kept too, since the parser needs it to treat a later "-x.csv" as
            // a file name.
            kept += arguments.mid(i);
            break;
        }
        QStringView name(argument);
        if (!name.startsWith(QLatin1Char('-'))) {
            kept += argument;
            continue;
        }
        // A lone "-" leaves an empty name here, matches no entry and is kept.
        name = name.mid(name.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        const bool attached = equals >= 0;
        if (attached)
            name = name.left(equals);
        const auto known = std::find_if(
            std::begin(toolkitOptions), std::end(toolkitOptions), [&](const ToolkitOption& option) {
                // The written form has to fit the entry as well as the name. "-style=fusion"
                // matches, while "-platform=x" does not and stays in the list for the parser to
                // judge.
                return name == QLatin1String(option.name) &&
                       (attached ? option.takesAttached
                                 : !option.takesAttached || option.takesNext);
            });
        if (known == std::end(toolkitOptions)) {
            kept += argument;
            continue;
        }
        // Skips the value as well: "-platform offscreen a.csv" leaves only "a.csv". When the
        // option stands last, the index just passes the end and the loop stops.
        if (known->takesNext && !attached)
            ++i;
    }
    return kept;
}

QSize pictureSize(const QString& text)
{
    // A picture larger than this would not fit a render target of any common driver.
    constexpr int largest = 8192;
    constexpr int smallest = 16;
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,5})[xX]([0-9]{1,5})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return {};
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    if (width < smallest || height < smallest || width > largest || height > largest)
        return {};
    return {width, height};
}

QString versionText()
{
    // PLEXIMA_VERSION has to be a string literal, as it is joined to the text before it at compile
    // time.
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
    const QCommandLineOption size(
        QStringLiteral("size"),
        QCoreApplication::translate("CommandLine",
                                    "With --screenshot, the picture's size in pixels (16 to "
                                    "8192 each way); the view's own size without it."),
        QStringLiteral("WxH"));
    parser.addOption(size);
    const QCommandLineOption mapSet(
        QStringLiteral("map-set"),
        QCoreApplication::translate("CommandLine",
                                    "Anchors and pictures for a CSV file without anchors."),
        QStringLiteral("DIR"));
    parser.addOption(mapSet);
    const QCommandLineOption sheet(
        QStringLiteral("sheet"),
        QCoreApplication::translate("CommandLine",
                                    "The sheet of a spreadsheet to read (by default the first)."),
        QStringLiteral("NAME"));
    parser.addOption(sheet);
    const QCommandLineOption type(
        QStringLiteral("type"),
        QCoreApplication::translate("CommandLine",
                                    "Read COLUMN of a CSV file or spreadsheet as TYPE (text or "
                                    "number) rather than as its cells suggest; may be repeated."),
        QStringLiteral("COLUMN=TYPE"));
    parser.addOption(type);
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
    // An empty name (an unset variable in a script) names no file; it must not be taken for none.
    if (!files.isEmpty() && files.first().isEmpty())
        return usageError(QCoreApplication::translate("CommandLine", "the file name is empty"),
                          parser);
    if (!files.isEmpty())
        options.file = files.first();
    options.screenshot = parser.value(screenshot);
    options.mapSet = parser.value(mapSet);
    options.choices.sheet = parser.value(sheet);
    if (parser.isSet(sheet) && options.choices.sheet.isEmpty())
        return usageError(QCoreApplication::translate("CommandLine", "--sheet needs a name"),
                          parser);
    for (const QString& each : parser.values(type)) {
        // a column's name may hold '=': the type follows the last one
        const qsizetype equals = each.lastIndexOf(QLatin1Char('='));
        const int code = equals > 0 ? TableChoices::typeCode(each.mid(equals + 1)) : 0;
        if (code == 0)
            return usageError(QCoreApplication::translate(
                                  "CommandLine", "--type takes COLUMN=TYPE, TYPE text or number, "
                                                 "not \"%1\"")
                                  .arg(each),
                              parser);
        options.choices.types.emplace_back(each.left(equals), code);
    }
    if (parser.isSet(screenshot) && options.screenshot.isEmpty())
        return usageError(
            QCoreApplication::translate("CommandLine", "--screenshot needs a file name"), parser);
    // A picture of no file would be an empty view that looks like a success.
    if (parser.isSet(screenshot) && options.file.isEmpty())
        return usageError(
            QCoreApplication::translate("CommandLine", "--screenshot needs a FILE to open"),
            parser);
    if (parser.isSet(size)) {
        if (!parser.isSet(screenshot))
            return usageError(
                QCoreApplication::translate("CommandLine", "--size goes with --screenshot"),
                parser);
        options.pictureSize = pictureSize(parser.value(size));
        if (!options.pictureSize.isValid())
            return usageError(QCoreApplication::translate(
                                  "CommandLine", "--size takes WIDTHxHEIGHT, each 16 to 8192: %1")
                                  .arg(parser.value(size)),
                              parser);
    }
    return options;
}

} // namespace CommandLine
