#include "MapSetTool.h"

#include "GdalLayer.h"
#include "MapSetFolder.h"
#include "MapSetLayout.h"
#include "MapSetNames.h"
#include "MapSetOutlines.h"
#include "MapSetWriter.h"
#include "TgaWriter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>
#include <system_error>

namespace {

const char usage[] =
    "usage: plexima-mapset INPUT --name-field FIELD --out DIR [--label-field FIELD] "
    "[--key-field FIELD] [--layer NAME] [--projection PROJ] [--flip-y] [--size 1024x768] "
    "[--force] [--outline-layer LAYER | --outline-field FIELD]";

const char help[] =
    R"(Makes a map set for Plexima from a polygon layer: DIR/map/ with the map and one
cut-out per region, DIR/INPUT-NAME.txt with one row per region, and DIR/report.txt.

  INPUT                 a polygon layer GDAL reads: GeoJSON, TopoJSON, Shapefile, GeoPackage, ...
  --name-field FIELD    the attribute that names each region (the data file's first column);
                        its values should differ from region to region
  --out DIR             the map set's folder; made if missing. A folder that holds files other
                        than an earlier map set's is refused unless --force is given
  --label-field FIELD   the attribute shown as each region's label (the data file's short column);
                        by default a field such as short, code, iso_a2 or postal, else the name's
                        first letters
  --key-field FIELD     a second key a table may name the regions by (an ISO code, say): kept as
                        the data file's column "key", written as text
  --layer NAME          which layer of a file that has several
  --projection PROJ     any projection PROJ reads (+proj=... or EPSG:n); by default an equal-area
                        projection fitted to where the regions are
  --flip-y              plane coordinates without a coordinate system run y downwards
  --size WxH            the map picture's size (default 1024x768, what the map plane shows)
  --force               write the map set beside files that are not a map set's (they are kept)
  --outline-layer LAYER the outlines of another layer of INPUT's (the states beside the counties)
                        drawn as thin dark lines over the regions
  --outline-field FIELD outlines of the groups of regions that share FIELD's value, dissolved
  --help                this text

Example:
  plexima-mapset counties.json --name-field id --label-field name --out counties
  plexima-mapset counties-10m.json --layer counties --name-field id --outline-layer states \
                 --out counties
  plexima counties/counties.txt
)";

// A field of the data file: no separator, no line break.
QString field(QString text)
{
    // Characters are replaced one for one rather than quoted, so a row can be split at each
    // semicolon. Region names skip this function in dataFileText() because MapSetNames::safeName()
    // has already replaced the same characters.
    for (QChar& c : text)
        if (c == QLatin1Char(';') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char('_');
    return text;
}

// A short code from the name when the layer has none: its first three letters in capitals.
QString shortFromName(const QString& name)
{
    // Spaces and punctuation are passed over and digits count as letters: "St. Louis" gives "STL"
    // and "7th Ward" gives "7TH". A name with neither letters nor digits gives an empty code.
    QString letters;
    for (const QChar c : name)
        if (c.isLetterOrNumber() && letters.size() < 3)
            letters += c.toUpper();
    return letters;
}

QString count(long long n)
{
    // The locale is fixed so that messages read the same on every system: 12345 becomes "12,345".
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(n);
}

QString quoted(const QString& name)
{
    // Names reach the messages as the layer gave them, so a NUL or line feed inside one is
    // replaced to keep each message on one line.
    return QLatin1Char('"') +
           QString(name)
               .replace(QChar(0), QLatin1Char('?'))
               .replace(QLatin1Char('\n'), QLatin1Char(' ')) +
           QLatin1Char('"');
}

// The first few of a list, "and N more" after them.
QString firstFew(const QStringList& items, int few = 10)
{
    // Twelve items with `few` at 10 give the first ten and "and 2 more"; a list of ten or fewer is
    // shown whole.
    QStringList shown = items.mid(0, few);
    if (items.size() > few)
        shown << QStringLiteral("and %1 more").arg(count(items.size() - few));
    return shown.join(QStringLiteral(", "));
}

// The data file: name, short, x, y, the second key when `keyField` (an index into the layer's
// kept fields) is one, then the layer's other kept fields.
QString dataFileText(const MapSetLayout& layout, const MapSetNames::Result& names,
                     const GdalLayer& layer, const QString& nameHeader, int keyField)
{
    QStringList header{field(nameHeader), QStringLiteral("short"), QStringLiteral("x"),
                       QStringLiteral("y")};
    QStringList types{QStringLiteral("string"), QStringLiteral("string"), QStringLiteral("float"),
                      QStringLiteral("float")};
    if (keyField >= 0) {
        header << QStringLiteral("key");
        types << QStringLiteral("string");
    }
    for (int k = 0; k < layer.keptFields.size(); ++k) {
        if (k == keyField)
            continue;
        QString name = field(layer.keptFields[k]);
        while (header.contains(name, Qt::CaseInsensitive))
            name = QStringLiteral("layer ") + name; // one column per name
        header << name;
        types << (layer.keptNumeric[size_t(k)] ? QStringLiteral("float")
                                               : QStringLiteral("string"));
    }
    QStringList lines{header.join(QLatin1Char(';')), types.join(QLatin1Char(';'))};
    for (size_t i = 0; i < layout.regions.size(); ++i) {
        const auto feature = size_t(names.firstFeature[i]);
        const QString code = layer.labels[feature].isEmpty() ? shortFromName(layout.regions[i].name)
                                                             : layer.labels[feature];
        QStringList row{
            layout.regions[i].name, field(code),
            MapSetWriter::planeUnits(layout.regions[i].corner.x(), layout.width),
            MapSetWriter::planeUnits(layout.height - layout.regions[i].corner.y(), layout.height)};
        if (keyField >= 0)
            row << field(layer.cells[feature][size_t(keyField)]);
        for (size_t k = 0; k < layer.cells[feature].size(); ++k) {
            if (int(k) != keyField)
                row << field(layer.cells[feature][k]);
        }
        lines << row.join(QLatin1Char(';'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Whether `path` is `dir` or lies inside it, both as the file system resolves them.
bool inside(const QString& path, const QString& dir)
{
    // canonicalFilePath() follows symbolic links and is empty for a path that does not exist, so
    // an output folder still to be made holds nothing and the answer is false.
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString folder = QFileInfo(dir).canonicalFilePath();
    if (file.isEmpty() || folder.isEmpty())
        return false;
    // The slash keeps "/data/maps/a.json" from counting as inside "/data/map". The root folder
    // already ends in one and gets no second.
    return file == folder ||
           file.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

int runTool(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QElapsedTimer clock;
    clock.start();
    QCommandLineParser parser;
    const QCommandLineOption nameOption(QStringLiteral("name-field"),
                                        QStringLiteral("the attribute naming each region"),
                                        QStringLiteral("FIELD"));
    const QCommandLineOption labelOption(QStringLiteral("label-field"),
                                         QStringLiteral("the attribute labelling each region"),
                                         QStringLiteral("FIELD"));
    const QCommandLineOption keyOption(QStringLiteral("key-field"),
                                       QStringLiteral("a second key of each region"),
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
    const QCommandLineOption flipOption(QStringLiteral("flip-y"),
                                        QStringLiteral("plane coordinates run y downwards"));
    const QCommandLineOption forceOption(QStringLiteral("force"),
                                         QStringLiteral("write beside files of one's own"));
    const QCommandLineOption outlineLayerOption(QStringLiteral("outline-layer"),
                                                QStringLiteral("a layer whose outlines to draw"),
                                                QStringLiteral("LAYER"));
    const QCommandLineOption outlineFieldOption(QStringLiteral("outline-field"),
                                                QStringLiteral("the field whose groups to outline"),
                                                QStringLiteral("FIELD"));
    const QCommandLineOption helpOption(QStringLiteral("help"), QStringLiteral("this text"));
    parser.addOptions({nameOption, labelOption, keyOption, outOption, layerOption, projectionOption,
                       sizeOption, flipOption, forceOption, outlineLayerOption, outlineFieldOption,
                       helpOption});
    parser.addPositionalArgument(QStringLiteral("INPUT"), QStringLiteral("a polygon layer"));
    if (!parser.parse(QStringList{QStringLiteral("plexima-mapset")} + arguments)) {
        err << "plexima-mapset: " << parser.errorText() << '\n' << usage << '\n';
        return 2;
    }
    if (parser.isSet(helpOption)) {
        out << usage << "\n\n" << help;
        return 0;
    }
    if (parser.positionalArguments().size() != 1 || !parser.isSet(nameOption) ||
        !parser.isSet(outOption)) {
        err << usage << '\n';
        return 2;
    }
    if (parser.isSet(outlineLayerOption) && parser.isSet(outlineFieldOption)) {
        err << "plexima-mapset: give --outline-layer or --outline-field, not both\n";
        return 2;
    }
    if (parser.value(outOption).trimmed().isEmpty()) {
        err << "plexima-mapset: --out is empty; name the map set's folder\n";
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
    if (dirInfo.exists() && !dirInfo.isDir())
        return fail(QStringLiteral("cannot write %1: it is a file, not a folder").arg(dir));
    if (dirInfo.exists() && !dirInfo.isWritable())
        return fail(QStringLiteral("cannot write %1: the folder is not writable").arg(dir));
    if (inside(input, dir))
        return fail(QStringLiteral("the output folder %1 holds the input %2; choose a folder "
                                   "outside it")
                        .arg(dir, input));
    std::error_code made;
    std::filesystem::create_directories(QFile::encodeName(dirInfo.absolutePath()).toStdString(),
                                        made);
    if (made)
        return fail(QStringLiteral("cannot write %1: %2")
                        .arg(dir, QString::fromLocal8Bit(made.message().c_str())));
    // Everything is made beside DIR and moved in at the end: a failure leaves DIR as it was.
    QTemporaryDir staging(dirInfo.absolutePath() + QStringLiteral("/.plexima-mapset-XXXXXX"));
    if (!staging.isValid())
        return fail(QStringLiteral("cannot write %1: %2").arg(dir, staging.errorString()));

    QStringList report;
    const auto progress = [&](const QString& line) {
        out << line << '\n' << Qt::flush;
        report << line;
    };
    // one line for a list, the whole of it in the report
    const auto summary = [&](const QString& line, const QString& heading, const QStringList& all) {
        progress(line);
        report << QString() << heading;
        for (const QString& item : all)
            report << QStringLiteral("  ") + item;
        report << QString();
    };
    const QString reportName = QStringLiteral("report.txt");
    const QString reportPath = QDir(dir).filePath(reportName);

    GdalLayer layer;
    QString error;
    progress(QStringLiteral("reading %1").arg(input));
    if (!layer.read({input, parser.value(layerOption), parser.value(nameOption),
                     parser.value(labelOption), parser.value(projectionOption),
                     parser.isSet(flipOption)},
                    &error))
        return fail(error);
    progress(QStringLiteral("read layer %1: %2 features, %3 with polygons")
                 .arg(layer.layerUsed)
                 .arg(layer.featureCount)
                 .arg(layer.features.size() + layer.leftOut.size() -
                      size_t(std::count_if(layer.leftOut.begin(), layer.leftOut.end(),
                                           [](const GdalLayer::LeftOut& l) {
                                               return l.reason == QLatin1String("has no polygons");
                                           }))));
    for (const QString& note : layer.notes)
        progress(note);
    // The second key is one of the attributes the data file keeps anyway, moved to its place.
    int keyField = -1;
    if (parser.isSet(keyOption)) {
        const QString key = parser.value(keyOption);
        if (key == parser.value(nameOption) || key == parser.value(labelOption))
            return fail(
                QStringLiteral("--key-field %1 is the name or label field; name another").arg(key));
        keyField = int(layer.keptFields.indexOf(key));
        if (keyField < 0)
            return fail(
                QStringLiteral("no field \"%1\" with values in layer %2; its fields: %3")
                    .arg(key, layer.layerUsed, layer.keptFields.join(QStringLiteral(", "))));
    }
    progress(QStringLiteral("projected with %1").arg(layer.projectionUsed));

    // Regions that cannot be placed: a few are left out, each named; more than one in twenty
    // means the layer was not read as meant, and nothing is written.
    QStringList leftOut;
    for (const GdalLayer::LeftOut& l : layer.leftOut)
        leftOut << QStringLiteral("region %1 %2 %3").arg(l.number).arg(quoted(l.name), l.reason);
    if (!layer.leftOut.empty() &&
        (layer.features.empty() || layer.leftOut.size() * 20 > size_t(layer.featureCount)))
        return fail(QStringLiteral("%1 of %2 regions cannot be placed; nothing was written: %3")
                        .arg(count(qsizetype(layer.leftOut.size())))
                        .arg(count(layer.featureCount))
                        .arg(firstFew(leftOut, 3)));
    if (!layer.leftOut.empty())
        summary(QStringLiteral("left out %1 %2: %3")
                    .arg(count(qsizetype(layer.leftOut.size())))
                    .arg(layer.leftOut.size() == 1 ? QStringLiteral("region")
                                                   : QStringLiteral("regions"))
                    .arg(firstFew(leftOut)),
                QStringLiteral("Regions left out:"), leftOut);

    // An earlier map set in DIR is replaced; anything else there is the user's.
    const MapSetFolder folder(dir);
    const QStringList foreign = folder.foreignFiles();
    if (!foreign.isEmpty() && !parser.isSet(forceOption))
        return fail(QStringLiteral("%1 holds files that are not a map set's: %2; move them "
                                   "away, or give --force to write the map set beside them")
                        .arg(dir, firstFew(foreign, 5)));

    const MapSetNames::Result names = MapSetNames::prepare(layer.features);
    for (const QString& message : names.messages)
        progress(message);
    if (!names.apart.empty()) {
        QStringList shared;
        int regions = 0;
        for (const MapSetNames::Apart& apart : names.apart) {
            shared << QStringLiteral("%1 (%2 regions)").arg(quoted(apart.name)).arg(apart.regions);
            regions += apart.regions;
        }
        QString advice = QStringLiteral("no other field differs for every region");
        if (!layer.uniqueFields.empty()) {
            QStringList unique;
            for (const auto& [fieldName, values] : layer.uniqueFields)
                unique
                    << QStringLiteral("`%1` has %2 distinct values").arg(fieldName, count(values));
            advice = QStringLiteral("%1: --name-field %2 names every region apart")
                         .arg(unique.join(QStringLiteral(", ")), layer.uniqueFields.front().first);
            if (!parser.isSet(labelOption))
                advice += QStringLiteral(", and --label-field %1 keeps these names as labels")
                              .arg(parser.value(nameOption));
        }
        summary(
            QStringLiteral("%1 shared by %2 regions apart from each other (%3); each is a "
                           "region of its own, numbered as \"%4 (2)\". %5")
                .arg(names.apart.size() == 1
                         ? QStringLiteral("1 name is")
                         : QStringLiteral("%1 names are").arg(count(qsizetype(names.apart.size()))))
                .arg(count(regions))
                .arg(firstFew(shared, 3))
                .arg(names.apart.front().name, advice),
            QStringLiteral("Names shared by regions apart from each other:"), shared);
    }

    MapSetLayout layout(width, height);
    layout.allowInsets = true;
    progress(QStringLiteral("laying out %1 regions on %2x%3 pixels")
                 .arg(names.regions.size())
                 .arg(width)
                 .arg(height));
    if (width != 1024 || height != 768)
        progress(QStringLiteral("note: the map plane shows 1024x768 pixels; at another size the "
                                "cut-outs do not line up with the map"));
    if (!layout.build(names.regions, &error))
        return fail(error);
    for (const std::vector<int>& inset : layout.insets) {
        QStringList members;
        for (const int r : inset)
            members << quoted(layout.regions[size_t(r)].name);
        summary(QStringLiteral("%1 far from the rest %2 drawn in an inset: %3")
                    .arg(inset.size() == 1 ? QStringLiteral("1 region")
                                           : QStringLiteral("%1 regions").arg(inset.size()))
                    .arg(inset.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"))
                    .arg(firstFew(members, 5)),
                QStringLiteral("Regions in an inset:"), members);
    }
    QStringList tiny;
    for (const MapSetLayout::Region& region : layout.regions)
        if (region.tiny)
            tiny << quoted(region.name);
    if (!tiny.isEmpty())
        summary(
            QStringLiteral("%1 %2 too small to own a pixel; %3 the pixel at %4 centre: %5, "
                           "all in %6")
                .arg(count(tiny.size()))
                .arg(tiny.size() == 1 ? QStringLiteral("region is") : QStringLiteral("regions are"))
                .arg(tiny.size() == 1 ? QStringLiteral("it keeps") : QStringLiteral("they keep"))
                .arg(tiny.size() == 1 ? QStringLiteral("its") : QStringLiteral("their"))
                .arg(firstFew(tiny), reportPath),
            QStringLiteral("Regions too small to own a pixel:"), tiny);

    // The groups to outline: by a field's values, or by the shapes of another layer.
    std::vector<int> groups;
    if (parser.isSet(outlineFieldOption)) {
        const QString wanted = parser.value(outlineFieldOption);
        const qsizetype k = layer.keptFields.indexOf(wanted);
        std::vector<QString> texts;
        for (size_t i = 0; i < layout.regions.size(); ++i) {
            const auto feature = size_t(names.firstFeature[i]);
            if (wanted == parser.value(nameOption))
                texts.push_back(layout.regions[i].name);
            else if (wanted == parser.value(labelOption) && !wanted.isEmpty())
                texts.push_back(layer.labels[feature]);
            else if (k >= 0)
                texts.push_back(layer.cells[feature][size_t(k)]);
        }
        if (texts.size() != layout.regions.size())
            return fail(QStringLiteral("no field \"%1\" to outline in layer %2; its fields: %3")
                            .arg(wanted, layer.layerUsed,
                                 (QStringList{parser.value(nameOption)} + layer.keptFields)
                                     .join(QStringLiteral(", "))));
        groups = MapSetOutlines::groupsByText(texts);
        progress(QStringLiteral("outlining %1 groups of regions by %2")
                     .arg(count(*std::max_element(groups.begin(), groups.end()) + 1))
                     .arg(wanted));
    } else if (parser.isSet(outlineLayerOption)) {
        GdalLayer outlines;
        progress(
            QStringLiteral("reading layer %1 for outlines").arg(parser.value(outlineLayerOption)));
        if (!outlines.read({input, parser.value(outlineLayerOption), QString(), QString(),
                            layer.projectionUsed, parser.isSet(flipOption)},
                           &error))
            return fail(error);
        if (outlines.features.empty())
            return fail(QStringLiteral("layer %1 of %2 has no polygons to outline")
                            .arg(outlines.layerUsed, input));
        groups = MapSetOutlines::groupsByShape(names.regions, outlines.features);
        const auto outside = std::count(groups.begin(), groups.end(), -1);
        progress(
            QStringLiteral("outlining %1 shapes of layer %2%3")
                .arg(count(qsizetype(outlines.features.size())))
                .arg(outlines.layerUsed)
                .arg(outside > 0
                         ? QStringLiteral("; %1 regions lie in none of them").arg(count(outside))
                         : QString()));
    }

    progress(QStringLiteral("writing %1 pictures").arg(layout.regions.size() + 1));
    const QString mapFolder = staging.filePath(QStringLiteral("map"));
    if (!QDir().mkpath(mapFolder) || !MapSetWriter::writePictures(layout, mapFolder, &error))
        return fail(error);
    QStringList files;
    for (const MapSetLayout::Region& region : layout.regions)
        files << QStringLiteral("map/") + MapSetWriter::pictureFileName(region.name);
    files << QStringLiteral("map/") + MapSetWriter::mapFileName();
    if (!groups.empty()) {
        const QString name = QStringLiteral("map/") + MapSetOutlines::fileName();
        if (!writeTga(MapSetOutlines::picture(layout, groups), staging.filePath(name), &error))
            return fail(error);
        files << name;
    }

    const QString dataName = QFileInfo(input).completeBaseName() + QStringLiteral(".txt");
    progress(QStringLiteral("writing %1").arg(dataName));
    const auto writeText = [&](const QString& name, const QString& text) {
        QSaveFile file(staging.filePath(name));
        const QByteArray bytes = text.toUtf8();
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.commit()) {
            error = QStringLiteral("cannot write %1: %2").arg(name, file.errorString());
            return false;
        }
        files << name;
        return true;
    };
    if (!writeText(dataName,
                   dataFileText(layout, names, layer, parser.value(nameOption), keyField)))
        return fail(error);

    // with --force, the user's files stay; one where the map set would write is never replaced
    QStringList clash;
    for (const QString& file : files + QStringList{reportName})
        if (foreign.contains(file))
            clash << file;
    if (!clash.isEmpty())
        return fail(QStringLiteral("%1 holds files of its own where the map set goes: %2; move "
                                   "them away first")
                        .arg(dir, firstFew(clash, 5)));

    const QString done =
        QStringLiteral("done: %1 regions, %2 pictures, %3 renamed, %4 merged, %5 too small, %6 "
                       "left out, %7 s")
            .arg(layout.regions.size())
            .arg(layout.regions.size() + 1)
            .arg(names.renamed)
            .arg(names.merged)
            .arg(tiny.size())
            .arg(layer.leftOut.size())
            .arg(double(clock.elapsed()) / 1000.0, 0, 'f', 2);
    if (!writeText(reportName,
                   (report + QStringList{done}).join(QLatin1Char('\n')) + QLatin1Char('\n')))
        return fail(error);

    if (!MapSetFolder(dir).install(staging.path(), files, &error))
        return fail(error);
    if (!QFileInfo::exists(staging.path()))
        staging.setAutoRemove(false); // it became DIR
    out << done << '\n';
    return 0;
}

} // namespace

// The entry point: it passes the streams on to runTool() and returns its exit code, with running
// out of memory reported as 1 like other failures.
int MapSetTool::run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    // Running out of memory unwinds through the staging folder, which removes itself.
    try {
        return runTool(arguments, out, err);
    } catch (const std::bad_alloc&) {
        err << "plexima-mapset: out of memory; nothing was written\n";
        return 1;
    }
}
