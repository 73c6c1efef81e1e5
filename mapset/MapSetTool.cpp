#include "MapSetTool.h"

#include "GdalLayer.h"
#include "MapSetLayout.h"
#include "MapSetNames.h"
#include "MapSetWriter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cmath>

namespace {

const char usage[] = "usage: plexima-mapset INPUT --name-field FIELD --out DIR [--layer NAME] "
                     "[--projection PROJ] [--size 1024x768]";

// A field of the data file: no separator, no line break.
QString field(QString text)
{
    for (QChar& c : text)
        if (c == QLatin1Char(';') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char('_');
    return text;
}

// A short code from the name when the layer has none: its first three letters in capitals.
QString shortFromName(const QString& name)
{
    QString letters;
    for (const QChar c : name)
        if (c.isLetterOrNumber() && letters.size() < 3)
            letters += c.toUpper();
    return letters;
}

// Numbers with a point and enough digits to give a float back exactly, whatever the locale.
QString number(double value)
{
    if (!std::isfinite(value))
        return {};
    return QString::number(value, 'g', 9);
}

QString dataFileText(const MapSetLayout& layout, const MapSetNames::Result& names,
                     const GdalLayer& layer, const QString& nameHeader)
{
    QStringList header{field(nameHeader), QStringLiteral("short"), QStringLiteral("x"),
                       QStringLiteral("y")};
    QStringList types{QStringLiteral("string"), QStringLiteral("string"), QStringLiteral("float"),
                      QStringLiteral("float")};
    for (const QString& numeric : layer.numericFields) {
        header << field(numeric);
        types << QStringLiteral("float");
    }
    QStringList lines{header.join(QLatin1Char(';')), types.join(QLatin1Char(';'))};
    for (size_t i = 0; i < layout.regions.size(); ++i) {
        const auto feature = size_t(names.firstFeature[i]);
        const QString code = layer.shortCodes[feature].isEmpty()
                                 ? shortFromName(layout.regions[i].name)
                                 : layer.shortCodes[feature];
        QStringList row{
            layout.regions[i].name, field(code),
            MapSetWriter::planeUnits(layout.regions[i].corner.x(), layout.width),
            MapSetWriter::planeUnits(layout.height - layout.regions[i].corner.y(), layout.height)};
        for (const std::optional<double>& value : layer.values[feature])
            row << (value ? number(*value) : QString());
        lines << row.join(QLatin1Char(';'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Moves the finished map folder and data file from `staging` into `dir`; an existing map folder
// is replaced whole, anything else in `dir` is kept.
bool moveIntoPlace(const QString& staging, const QString& dir, const QString& dataName,
                   QString* error)
{
    const QDir target(dir);
    if (!target.exists() && !QDir().rename(staging, dir)) {
        *error = QStringLiteral("cannot write %1").arg(dir);
        return false;
    }
    if (target.exists() && QFileInfo(staging).exists()) {
        const QString oldMap = target.filePath(QStringLiteral("map"));
        const QString aside = staging + QStringLiteral("/old-map");
        const bool hadMap = QFileInfo::exists(oldMap);
        if (hadMap && !QDir().rename(oldMap, aside)) {
            *error = QStringLiteral("cannot replace %1").arg(oldMap);
            return false;
        }
        if (!QDir().rename(staging + QStringLiteral("/map"), oldMap)) {
            if (hadMap)
                QDir().rename(aside, oldMap);
            *error = QStringLiteral("cannot write %1").arg(oldMap);
            return false;
        }
        const QString dataPath = target.filePath(dataName);
        // rename() over an existing file is atomic on POSIX; QFile::rename refuses to replace
        if (std::rename(QFile::encodeName(staging + QLatin1Char('/') + dataName).constData(),
                        QFile::encodeName(dataPath).constData()) != 0) {
            *error = QStringLiteral("cannot write %1").arg(dataPath);
            return false;
        }
        QDir(aside).removeRecursively();
    }
    return true;
}

} // namespace

int MapSetTool::run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QElapsedTimer clock;
    clock.start();
    QCommandLineParser parser;
    const QCommandLineOption nameOption(QStringLiteral("name-field"),
                                        QStringLiteral("the attribute naming each region"),
                                        QStringLiteral("FIELD"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("the map set folder"),
                                       QStringLiteral("DIR"));
    const QCommandLineOption layerOption(QStringLiteral("layer"), QStringLiteral("the layer"),
                                         QStringLiteral("NAME"));
    const QCommandLineOption projectionOption(QStringLiteral("projection"),
                                              QStringLiteral("the projection, as PROJ reads it"),
                                              QStringLiteral("PROJ"));
    const QCommandLineOption sizeOption(QStringLiteral("size"),
                                        QStringLiteral("the map picture's size"),
                                        QStringLiteral("WxH"), QStringLiteral("1024x768"));
    parser.addOptions({nameOption, outOption, layerOption, projectionOption, sizeOption});
    parser.addPositionalArgument(QStringLiteral("INPUT"), QStringLiteral("a polygon layer"));
    if (!parser.parse(QStringList{QStringLiteral("plexima-mapset")} + arguments)) {
        err << "plexima-mapset: " << parser.errorText() << '\n' << usage << '\n';
        return 2;
    }
    if (parser.positionalArguments().size() != 1 || !parser.isSet(nameOption) ||
        !parser.isSet(outOption)) {
        err << usage << '\n';
        return 2;
    }
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$"))
            .match(parser.value(sizeOption));
    const int width = size.hasMatch() ? size.captured(1).toInt() : 0;
    const int height = size.hasMatch() ? size.captured(2).toInt() : 0;
    if (width < 64 || height < 64 || width > 8192 || height > 8192) {
        err << "plexima-mapset: --size must be WIDTHxHEIGHT, each from 64 to 8192\n";
        return 2;
    }
    const auto fail = [&](const QString& message) {
        err << "plexima-mapset: " << message << '\n';
        return 1;
    };

    const QString input = parser.positionalArguments().constFirst();
    const QString dir = QDir::cleanPath(QDir::current().absoluteFilePath(parser.value(outOption)));
    const QFileInfo dirInfo(dir);
    if (dirInfo.exists() && (!dirInfo.isDir() || !dirInfo.isWritable()))
        return fail(QStringLiteral("cannot write %1").arg(dir));
    if (!QDir().mkpath(dirInfo.absolutePath()))
        return fail(QStringLiteral("cannot write %1").arg(dir));
    // Everything is made beside DIR and moved in at the end: a failure leaves DIR as it was.
    QTemporaryDir staging(dirInfo.absolutePath() + QStringLiteral("/.plexima-mapset-XXXXXX"));
    if (!staging.isValid())
        return fail(QStringLiteral("cannot write %1").arg(dir));

    const auto progress = [&](const QString& line) { out << line << '\n' << Qt::flush; };

    GdalLayer layer;
    QString error;
    progress(QStringLiteral("reading %1").arg(input));
    if (!layer.read({input, parser.value(layerOption), parser.value(nameOption),
                     parser.value(projectionOption)},
                    &error, progress))
        return fail(error);
    progress(
        QStringLiteral("read layer %1: %2 features with polygons%3")
            .arg(layer.layerUsed)
            .arg(layer.features.size())
            .arg(layer.skipped ? QStringLiteral(", %1 without").arg(layer.skipped) : QString()));
    progress(QStringLiteral("projected with %1").arg(layer.projectionUsed));

    const MapSetNames::Result names = MapSetNames::prepare(layer.features);
    for (const QString& message : names.messages)
        progress(message);

    MapSetLayout layout(width, height);
    progress(QStringLiteral("laying out %1 regions on %2x%3 pixels")
                 .arg(names.regions.size())
                 .arg(width)
                 .arg(height));
    if (width != 1024 || height != 768)
        progress(QStringLiteral("note: the map plane shows 1024x768 pixels; at another size the "
                                "cut-outs do not line up with the map"));
    if (!layout.build(names.regions, &error))
        return fail(error);
    int tiny = 0;
    for (const MapSetLayout::Region& region : layout.regions) {
        if (region.tiny) {
            progress(QStringLiteral("region \"%1\" is too small for a pixel; its cut-out is the "
                                    "pixel at its anchor")
                         .arg(region.name));
            ++tiny;
        }
    }

    progress(QStringLiteral("writing %1 pictures").arg(layout.regions.size() + 1));
    const QString mapFolder = staging.filePath(QStringLiteral("map"));
    if (!QDir().mkpath(mapFolder) || !MapSetWriter::writePictures(layout, mapFolder, &error))
        return fail(error);

    const QString dataName = QFileInfo(input).completeBaseName() + QStringLiteral(".txt");
    progress(QStringLiteral("writing %1").arg(dataName));
    QSaveFile data(staging.filePath(dataName));
    const QByteArray text = dataFileText(layout, names, layer, parser.value(nameOption)).toUtf8();
    if (!data.open(QIODevice::WriteOnly) || data.write(text) != text.size() || !data.commit())
        return fail(QStringLiteral("cannot write %1").arg(dataName));

    if (!moveIntoPlace(staging.path(), dir, dataName, &error))
        return fail(error);
    if (!QFileInfo::exists(staging.path()))
        staging.setAutoRemove(false); // it became DIR

    progress(QStringLiteral("done: %1 regions, %2 pictures, %3 renamed, %4 merged, %5 too small, "
                            "%6 s")
                 .arg(layout.regions.size())
                 .arg(layout.regions.size() + 1)
                 .arg(names.renamed)
                 .arg(names.merged)
                 .arg(tiny)
                 .arg(double(clock.elapsed()) / 1000.0, 0, 'f', 2));
    return 0;
}
