#include "viewfile/ViewFile.h"

#include "common/FileKind.h"
#include "common/SceneTypes.h"
#include "data/NumberText.h"
#include "planes/Camera.h"
#include "planes/PlaneKinds.h"
#include "planes/PlaneStyle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// toJson writes it and fromJson compares it exactly, so another text here would make views saved
// earlier unreadable.
const QString formatName = QStringLiteral("plexima view");
// Beyond this a coordinate is no placement a user made; it is taken for a damaged file.
constexpr double coordinateLimit = 1e6;

// "\"map\", \"bar\" or \"pie\"": every kind's name, for the refusal of another.
QString kindNames()
{
    QString text;
    const std::vector<PlaneKindRow>& rows = PlaneKinds::all();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            text += i + 1 == rows.size() ? QStringLiteral(" or ") : QStringLiteral(", ");
        text += QLatin1Char('"') + QLatin1String(rows[i].fileName) + QLatin1Char('"');
    }
    return text;
}

// The file says -1.2 where the float holds -1.2000000476837158; read back and narrowed to a
// float it is the same again.
QJsonArray numbers(std::initializer_list<float> values)
{
    QJsonArray array;
    for (float v : values)
        array.append(NumberText::widened(v));
    return array;
}

// Reading, with the first fault kept as one line.
class Reader
{
public:
    // Empty as long as nothing has failed; column relies on that to tell whether a fault has been
    // described yet.
    QString error;

    // Returns false every time, so a check can report its fault and leave in one statement. A
    // later fault does not replace the first.
    bool fail(const QString& line)
    {
        if (error.isEmpty())
            error = line;
        return false;
    }

    // A misspelt key is refused rather than passed over, since its setting would otherwise be lost
    // without a word. Key and place go into one arg call, so a "%2" inside the key is not taken
    // for a place marker.
    bool onlyKeys(const QJsonObject& object, const QSet<QString>& known, const QString& where)
    {
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!known.contains(it.key()))
                return fail(QStringLiteral("unknown key \"%1\"%2").arg(it.key(), where));
        }
        return true;
    }

    // The caller provides room for `size` floats. On failure some of them may already be written,
    // so `out` counts only when this returns true.
    bool numberArray(const QJsonObject& object, const QString& key, int size, float* out,
                     const QString& where)
    {
        const QJsonValue value = object.value(key);
        const QJsonArray array = value.toArray();
        // A missing key or a value of another type reads as an empty array, so the type is asked
        // for as well as the length.
        if (!value.isArray() || array.size() != size)
            return fail(
                QStringLiteral("\"%1\"%2 must be a list of %3 numbers").arg(key, where).arg(size));
        for (int i = 0; i < size; ++i) {
            // Checked as a double, before narrowing: 1000000 passes and 1000000.5 does not, though
            // a float could hold both.
            const double v = array.at(i).toDouble(std::nan(""));
            if (!array.at(i).isDouble() || !std::isfinite(v) || std::fabs(v) > coordinateLimit)
                return fail(QStringLiteral("\"%1\"%2 holds a number out of range").arg(key, where));
            out[i] = static_cast<float>(v);
        }
        return true;
    }

    bool column(const QJsonValue& value, ViewColumn& out, const QString& where)
    {
        const QJsonObject object = value.toObject();
        // Two faults end here. An unknown key has already set the error, which is kept; a value
        // that is no object has set none and gets its line now.
        if (!value.isObject() ||
            !onlyKeys(object, {QStringLiteral("index"), QStringLiteral("name")}, where))
            return error.isEmpty() ? fail(QStringLiteral("a column%1 must be an object with "
                                                         "\"index\" and \"name\"")
                                              .arg(where))
                                   : false;
        const QJsonValue index = object.value(QStringLiteral("index"));
        const QJsonValue name = object.value(QStringLiteral("name"));
        // JSON has one number type, so wholeness is tested by hand: 2.0 passes, 2.5 does not. The
        // limit of 1e9 lies below the largest 32-bit int, so toInt below gives the number itself.
        if (!index.isDouble() || index.toDouble() != std::floor(index.toDouble()) ||
            index.toDouble() < 0 || index.toDouble() > 1e9 || !name.isString())
            return fail(
                QStringLiteral("a column%1 must have a whole \"index\" and a \"name\"").arg(where));
        out.index = index.toInt();
        out.name = name.toString();
        return true;
    }

    bool plane(const QJsonValue& value, int number, ViewPlane& out)
    {
        const QString where = QStringLiteral(" in plane %1").arg(number);
        const QJsonObject object = value.toObject();
        if (!value.isObject())
            return fail(QStringLiteral("plane %1 is not an object").arg(number));
        if (!onlyKeys(object,
                      {QStringLiteral("kind"), QStringLiteral("columns"),
                       QStringLiteral("position"), QStringLiteral("rotation"),
                       QStringLiteral("flat"), QStringLiteral("highlighted"),
                       QStringLiteral("colours"), QStringLiteral("colour"), QStringLiteral("sort"),
                       QStringLiteral("top"), QStringLiteral("bottom"), QStringLiteral("scale"),
                       QStringLiteral("classes"), QStringLiteral("dots"), QStringLiteral("label"),
                       QStringLiteral("density")},
                      where))
            return false;
        const PlaneKindRow* kind =
            PlaneKinds::byFileName(object.value(QStringLiteral("kind")).toString());
        if (!kind)
            return fail(QStringLiteral("\"kind\"%1 must be %2").arg(where, kindNames()));
        out.kind = kind->kind;

        float position[3];
        float rotation[2];
        if (!numberArray(object, QStringLiteral("position"), 3, position, where) ||
            !numberArray(object, QStringLiteral("rotation"), 2, rotation, where))
            return false;
        out.pose = {position[0], position[1], position[2], rotation[0], rotation[1]};

        const QJsonValue columns = object.value(QStringLiteral("columns"));
        if (kind->savedColumnCount == 0) {
            if (!columns.isUndefined())
                return fail(QStringLiteral("a %1 plane takes no \"columns\"%2")
                                .arg(QLatin1String(kind->fileName), where));
        } else {
            const QJsonArray list = columns.toArray();
            const int wanted = kind->savedColumnCount;
            if (!columns.isArray() || list.isEmpty() || (wanted > 0 && list.size() != wanted))
                return fail(QStringLiteral("\"columns\"%1 %2")
                                .arg(where, QLatin1String(kind->savedColumnsRule)));
            for (const QJsonValue& c : list) {
                ViewColumn read;
                if (!column(c, read, where))
                    return false;
                out.columns.push_back(read);
            }
        }

        const QJsonValue flat = object.value(QStringLiteral("flat"));
        if (!flat.isUndefined() && !flat.isBool())
            return fail(QStringLiteral("\"flat\"%1 must be true or false").arg(where));
        out.flat = flat.toBool(false);

        const QJsonValue highlighted = object.value(QStringLiteral("highlighted"));
        if (!highlighted.isUndefined()) {
            const double h = highlighted.toDouble(-1.0);
            if (!highlighted.isDouble() || h < 0 || h != std::floor(h) || h > 1e9)
                return fail(QStringLiteral("\"highlighted\"%1 must be a whole number of 0 or "
                                           "more")
                                .arg(where));
            out.highlighted = highlighted.toInt();
        }

        const QJsonValue colours = object.value(QStringLiteral("colours"));
        if (!colours.isUndefined()) {
            if (!kind->colours || !colours.isArray())
                return fail(
                    QStringLiteral("\"colours\"%1 must be a pie's list of colours").arg(where));
            for (const QJsonValue& c : colours.toArray()) {
                const QColor colour = QColor::fromString(c.toString());
                if (!c.isString() || !colour.isValid())
                    return fail(QStringLiteral("\"colours\"%1 holds something that is not a "
                                               "colour")
                                    .arg(where));
                out.colours.push_back(colour);
            }
        }
        return style(object, *kind, where, out);
    }

    // The colour column, the order and the count of items shown, where the kind takes them.
    bool style(const QJsonObject& object, const PlaneKindRow& kind, const QString& where,
               ViewPlane& out)
    {
        const QJsonValue colour = object.value(QStringLiteral("colour"));
        if (!colour.isUndefined()) {
            if (!kind.takesColour)
                return fail(QStringLiteral("a %1 plane takes no \"colour\"%2")
                                .arg(QLatin1String(kind.fileName), where));
            if (!column(colour, out.colour, where))
                return false;
        }
        const QJsonValue sort = object.value(QStringLiteral("sort"));
        const QJsonValue top = object.value(QStringLiteral("top"));
        const QJsonValue bottom = object.value(QStringLiteral("bottom"));
        if ((!sort.isUndefined() || !top.isUndefined() || !bottom.isUndefined()) &&
            !kind.takesOrder)
            return fail(QStringLiteral("a %1 plane takes no \"sort\", \"top\" or \"bottom\"%2")
                            .arg(QLatin1String(kind.fileName), where));
        if (!sort.isUndefined()) {
            if (sort.toString() == QLatin1String("ascending"))
                out.sort = BarSort::Ascending;
            else if (sort.toString() == QLatin1String("descending"))
                out.sort = BarSort::Descending;
            else
                return fail(QStringLiteral("\"sort\"%1 must be \"ascending\" or \"descending\"")
                                .arg(where));
        }
        if (!top.isUndefined() && !bottom.isUndefined())
            return fail(QStringLiteral("plane%1 takes \"top\" or \"bottom\", not both").arg(where));
        const QJsonValue count = top.isUndefined() ? bottom : top;
        if (!count.isUndefined()) {
            const double n = count.toDouble(-1.0);
            if (!count.isDouble() || n < 1 || n != std::floor(n) || n > 1e9)
                return fail(
                    QStringLiteral("\"%1\"%2 must be a whole number of 1 or more")
                        .arg(top.isUndefined() ? QStringLiteral("bottom") : QStringLiteral("top"),
                             where));
            out.showCount = count.toInt();
            out.showBottom = top.isUndefined();
        }
        return classes(object, kind, where, out) && names(object, kind, where, out);
    }

    // How the colours are cut into classes, where the kind takes a colour column.
    bool classes(const QJsonObject& object, const PlaneKindRow& kind, const QString& where,
                 ViewPlane& out)
    {
        const QJsonValue scale = object.value(QStringLiteral("scale"));
        const QJsonValue count = object.value(QStringLiteral("classes"));
        if ((!scale.isUndefined() || !count.isUndefined()) && !kind.takesColour)
            return fail(QStringLiteral("a %1 plane takes no \"scale\"%2")
                            .arg(QLatin1String(kind.fileName), where));
        if (!scale.isUndefined()) {
            out.classing = -1;
            for (int c = ColourClassing::Continuous; c <= ColourClassing::NaturalBreaks; ++c)
                if (scale.toString() == QLatin1String(ColourClassing::name(c)))
                    out.classing = c;
            if (out.classing < 0)
                return fail(QStringLiteral("\"scale\"%1 must be \"continuous\", \"quantiles\", "
                                           "\"equal intervals\" or \"natural breaks\"")
                                .arg(where));
        }
        if (!count.isUndefined()) {
            const double n = count.toDouble(-1.0);
            if (!count.isDouble() || n != std::floor(n) || n < ColourClassing::fewestClasses ||
                n > ColourClassing::mostClasses)
                return fail(QStringLiteral("\"classes\"%1 must be a whole number from %2 to %3")
                                .arg(where)
                                .arg(ColourClassing::fewestClasses)
                                .arg(ColourClassing::mostClasses));
            out.classes = count.toInt();
        }
        return true;
    }

    // A map's dots and the column a chart's items are named by.
    bool names(const QJsonObject& object, const PlaneKindRow& kind, const QString& where,
               ViewPlane& out)
    {
        const QJsonValue dots = object.value(QStringLiteral("dots"));
        if (!dots.isUndefined()) {
            if (kind.kind != PlaneKind::Map)
                return fail(QStringLiteral("a %1 plane takes no \"dots\"%2")
                                .arg(QLatin1String(kind.fileName), where));
            out.dots = -1;
            for (int d = MapDots::Auto; d <= MapDots::None; ++d)
                if (dots.toString() == QLatin1String(MapDots::name(d)))
                    out.dots = d;
            if (out.dots < 0)
                return fail(
                    QStringLiteral("\"dots\"%1 must be \"auto\", \"all\" or \"none\"").arg(where));
        }
        const QJsonValue label = object.value(QStringLiteral("label"));
        if (!label.isUndefined()) {
            if (kind.kind != PlaneKind::Bar && kind.kind != PlaneKind::Scatter)
                return fail(QStringLiteral("a %1 plane takes no \"label\"%2")
                                .arg(QLatin1String(kind.fileName), where));
            if (!column(label, out.label, where))
                return false;
        }
        const QJsonValue density = object.value(QStringLiteral("density"));
        if (!density.isUndefined()) {
            if (!kind.takesDensity)
                return fail(QStringLiteral("a %1 plane takes no \"density\"%2")
                                .arg(QLatin1String(kind.fileName), where));
            if (density.toString() == QLatin1String("on"))
                out.density = PointDensity::Shaded;
            else if (density.toString() == QLatin1String("off"))
                out.density = PointDensity::Points;
            else
                return fail(QStringLiteral("\"density\"%1 must be \"on\" or \"off\"").arg(where));
        }
        return true;
    }
};

} // namespace

QByteArray ViewFile::toJson() const
{
    QJsonObject root;
    root.insert(QStringLiteral("format"), formatName);
    root.insert(QStringLiteral("version"), formatVersion);
    root.insert(QStringLiteral("data"), dataFile);
    if (!mapSet.isEmpty())
        root.insert(QStringLiteral("mapSet"), mapSet);
    root.insert(QStringLiteral("proposal"), numbers({proposal.x, proposal.y, proposal.z}));
    QJsonArray list;
    for (const ViewPlane& p : planes) {
        QJsonObject plane;
        const PlaneKindRow* kind = PlaneKinds::find(p.kind);
        plane.insert(QStringLiteral("kind"), kind ? QLatin1String(kind->fileName) : QString());
        if (!p.columns.empty()) {
            QJsonArray columns;
            for (const ViewColumn& c : p.columns)
                columns.append(QJsonObject{{QStringLiteral("index"), c.index},
                                           {QStringLiteral("name"), c.name}});
            plane.insert(QStringLiteral("columns"), columns);
        }
        plane.insert(QStringLiteral("position"), numbers({p.pose.x, p.pose.y, p.pose.z}));
        plane.insert(QStringLiteral("rotation"), numbers({p.pose.rotX, p.pose.rotY}));
        if (p.flat)
            plane.insert(QStringLiteral("flat"), true);
        if (p.highlighted >= 0)
            plane.insert(QStringLiteral("highlighted"), p.highlighted);
        if (!p.colours.empty()) {
            QJsonArray colours;
            for (const QColor& c : p.colours)
                colours.append(c.name());
            plane.insert(QStringLiteral("colours"), colours);
        }
        if (p.colour.index >= 0)
            plane.insert(QStringLiteral("colour"),
                         QJsonObject{{QStringLiteral("index"), p.colour.index},
                                     {QStringLiteral("name"), p.colour.name}});
        if (p.sort == BarSort::Ascending || p.sort == BarSort::Descending)
            plane.insert(QStringLiteral("sort"), p.sort == BarSort::Ascending
                                                     ? QStringLiteral("ascending")
                                                     : QStringLiteral("descending"));
        if (p.showCount > 0)
            plane.insert(p.showBottom ? QStringLiteral("bottom") : QStringLiteral("top"),
                         p.showCount);
        if (p.classing > ColourClassing::Continuous &&
            p.classing <= ColourClassing::NaturalBreaks) {
            plane.insert(QStringLiteral("scale"), QLatin1String(ColourClassing::name(p.classing)));
            plane.insert(QStringLiteral("classes"), p.classes);
        }
        if (p.dots == MapDots::All || p.dots == MapDots::None)
            plane.insert(QStringLiteral("dots"), QLatin1String(MapDots::name(p.dots)));
        if (p.label.index >= 0)
            plane.insert(QStringLiteral("label"),
                         QJsonObject{{QStringLiteral("index"), p.label.index},
                                     {QStringLiteral("name"), p.label.name}});
        if (p.density == PointDensity::Shaded || p.density == PointDensity::Points)
            plane.insert(QStringLiteral("density"), p.density == PointDensity::Shaded
                                                        ? QStringLiteral("on")
                                                        : QStringLiteral("off"));
        list.append(plane);
    }
    root.insert(QStringLiteral("planes"), list);
    if (!picked.empty()) {
        QJsonArray rows;
        for (int row : picked)
            rows.append(row);
        root.insert(QStringLiteral("picked"), rows);
    }
    if (!bundle.isEmpty())
        root.insert(QStringLiteral("bundle"), bundle);
    if (hasCamera)
        root.insert(
            QStringLiteral("camera"),
            QJsonObject{{QStringLiteral("position"), numbers({camera.x, camera.y, camera.z})},
                        {QStringLiteral("rotation"), numbers({camera.rotX, camera.rotY})}});
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool ViewFile::fromJson(const QByteArray& json, ViewFile& view, QString& error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = QStringLiteral("not a view file: %1 at byte %2")
                    .arg(parseError.errorString())
                    .arg(parseError.offset);
        return false;
    }
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QStringLiteral("format")).toString() != formatName) {
        error = QStringLiteral("not a view file: \"format\" is not \"%1\"").arg(formatName);
        return false;
    }
    const QJsonValue version = root.value(QStringLiteral("version"));
    if (!version.isDouble() || version.toDouble() < 1 ||
        version.toDouble() != std::floor(version.toDouble())) {
        error = QStringLiteral("the view file has no format version");
        return false;
    }
    if (version.toDouble() > formatVersion) {
        error = QStringLiteral("the view file is of format version %1; this program reads up to "
                               "version %2")
                    .arg(version.toDouble())
                    .arg(formatVersion);
        return false;
    }

    Reader reader;
    ViewFile read;
    if (!reader.onlyKeys(
            root,
            {QStringLiteral("format"), QStringLiteral("version"), QStringLiteral("data"),
             QStringLiteral("mapSet"), QStringLiteral("proposal"), QStringLiteral("planes"),
             QStringLiteral("picked"), QStringLiteral("bundle"), QStringLiteral("camera")},
            QString())) {
        error = reader.error;
        return false;
    }
    read.dataFile = root.value(QStringLiteral("data")).toString();
    if (read.dataFile.isEmpty()) {
        error = QStringLiteral("the view file names no data file");
        return false;
    }
    // No file name holds a NUL; the system would read the name only up to it.
    const auto holdsNul = [&error](const QString& name, const char* what) {
        if (!name.contains(QChar(0)))
            return false;
        QString shown = name;
        shown.replace(QChar(0), QStringLiteral("\\0"));
        error = QStringLiteral("the %1's name \"%2\" holds a NUL character")
                    .arg(QLatin1String(what), shown);
        return true;
    };
    if (holdsNul(read.dataFile, "data file"))
        return false;
    if (root.contains(QStringLiteral("mapSet"))) {
        read.mapSet = root.value(QStringLiteral("mapSet")).toString();
        if (read.mapSet.isEmpty()) {
            error = QStringLiteral("\"mapSet\" names no map set");
            return false;
        }
        if (holdsNul(read.mapSet, "map set"))
            return false;
    }
    if (root.contains(QStringLiteral("proposal"))) {
        float p[3];
        if (!reader.numberArray(root, QStringLiteral("proposal"), 3, p, QString())) {
            error = reader.error;
            return false;
        }
        read.proposal = {p[0], p[1], p[2]};
    }
    const QJsonValue picked = root.value(QStringLiteral("picked"));
    if (!picked.isUndefined()) {
        if (!picked.isArray()) {
            error = QStringLiteral("\"picked\" must be a list of rows");
            return false;
        }
        for (const QJsonValue& row : picked.toArray()) {
            const double r = row.toDouble(-1.0);
            if (!row.isDouble() || r < 0 || r != std::floor(r) || r > 1e9) {
                error = QStringLiteral("\"picked\" must list whole row numbers of 0 or more");
                return false;
            }
            read.picked.push_back(row.toInt());
        }
        std::sort(read.picked.begin(), read.picked.end());
        read.picked.erase(std::unique(read.picked.begin(), read.picked.end()), read.picked.end());
    }
    const QJsonValue bundle = root.value(QStringLiteral("bundle"));
    if (!bundle.isUndefined()) {
        read.bundle = bundle.toString();
        if (!bundle.isString() || read.bundle.isEmpty()) {
            error = QStringLiteral("\"bundle\" must name a column of text");
            return false;
        }
    }
    const QJsonValue camera = root.value(QStringLiteral("camera"));
    if (!camera.isUndefined()) {
        const QString where = QStringLiteral(" of the camera");
        const QJsonObject object = camera.toObject();
        float position[3];
        float rotation[2];
        if (!camera.isObject()) {
            error = QStringLiteral("\"camera\" must be an object with \"position\" and "
                                   "\"rotation\"");
            return false;
        }
        if (!reader.onlyKeys(object, {QStringLiteral("position"), QStringLiteral("rotation")},
                             where) ||
            !reader.numberArray(object, QStringLiteral("position"), 3, position, where) ||
            !reader.numberArray(object, QStringLiteral("rotation"), 2, rotation, where)) {
            error = reader.error;
            return false;
        }
        if (std::fabs(rotation[0]) > Camera::maxPitch) {
            error = QStringLiteral("the camera's pitch (\"rotation\" x) must lie within %1 "
                                   "degrees either way")
                        .arg(Camera::maxPitch);
            return false;
        }
        read.hasCamera = true;
        read.camera = {position[0], position[1], position[2], rotation[0], rotation[1]};
    }
    const QJsonValue planes = root.value(QStringLiteral("planes"));
    if (!planes.isArray()) {
        error = QStringLiteral("the view file has no list of \"planes\"");
        return false;
    }
    int flatPlanes = 0;
    const QJsonArray list = planes.toArray();
    if (list.size() > maxPlanes) {
        error = QStringLiteral("the view file lists %1 planes; a view holds at most %2")
                    .arg(list.size())
                    .arg(maxPlanes);
        return false;
    }
    for (int i = 0; i < list.size(); ++i) {
        ViewPlane plane;
        if (!reader.plane(list.at(i), i + 1, plane)) {
            error = reader.error;
            return false;
        }
        flatPlanes += plane.flat ? 1 : 0;
        read.planes.push_back(plane);
    }
    if (flatPlanes > 1) {
        error = QStringLiteral("the view file has %1 flat planes; one at most can be flat")
                    .arg(flatPlanes);
        return false;
    }
    view = read;
    return true;
}

bool ViewFile::read(const QString& path, ViewFile& view, QString& error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        error = QStringLiteral("no such file");
        return false;
    }
    // Only a plain file: a pipe or a device would block the window or never end.
    if (!info.isFile()) {
        error = QStringLiteral("not a plain file");
        return false;
    }
    // Asked before opening, so an oversized file is refused without reading any of it.
    if (info.size() > maxBytes) {
        error = QStringLiteral("%1 bytes is too large for a view file").arg(info.size());
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    // The read has its own bound, because the file can grow after its size was asked. One byte
    // above the limit is the most that is ever taken into memory.
    return fromJson(file.read(maxBytes + 1), view, error);
}

bool ViewFile::write(const QString& path, QString& error) const
{
    // Written beside the target and renamed over it; a pipe or a device is no place for a view
    // and would block or swallow it.
    const QString kind = FileKind::notPlainFile(path);
    if (!kind.isEmpty()) {
        error =
            QStringLiteral("%1 is %2, not a plain file").arg(QDir::toNativeSeparators(path), kind);
        return false;
    }
    QSaveFile file(path);
    // Each step runs only if the one before it succeeded, and commit alone puts the new file in
    // place. After a failure the file object discards what it wrote, and a view already at `path`
    // stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(toJson()) < 0 || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
