#include "GdalLayer.h"

#include "RegionGroups.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <gdal_priv.h>
#include <memory>
#include <ogrsf_frmts.h>

namespace {

// Lets a unique_ptr own a dataset, so every early return from the read closes it. Layers, their
// definitions and their reference systems belong to the dataset and must not be used after it is
// closed.
struct DatasetCloser
{
    void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
// Coordinate transformations are created by the OGR library and so are given back through its own
// destroy function, not by a plain delete.
struct TransformDeleter
{
    void operator()(OGRCoordinateTransformation* t) const
    {
        OGRCoordinateTransformation::DestroyCT(t);
    }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;
using Transform = std::unique_ptr<OGRCoordinateTransformation, TransformDeleter>;

// Every message GDAL gives while the layer is read, in order: the last one alone often hides
// the one that says what to do (the GeoJSON reader's size limit and its setting).
struct GdalMessages
{
    // Distinct messages in the order they arrived; a warning repeated for every feature is held
    // once.
    QStringList lines;

    // GDAL takes a plain function pointer, so this is static and finds its object through the user
    // data given when the handler was pushed.
    static void CPL_STDCALL collect(CPLErr level, CPLErrorNum, const char* message)
    {
        auto* self = static_cast<GdalMessages*>(CPLGetErrorHandlerUserData());
        // Debug output ranks below CE_Warning and is dropped here, so it never reaches an error
        // text.
        if (self && level >= CE_Warning && message) {
            const QString line = QString::fromUtf8(message).trimmed();
            if (!line.isEmpty() && !self->lines.contains(line))
                self->lines << line;
        }
    }

    // Joins the collected lines with "; " and adds GDAL's last error when it is not among them.
    // With nothing to report it gives a fixed phrase, so the caller's message never ends in an
    // empty reason.
    QString text() const
    {
        const QString last = QString::fromUtf8(CPLGetLastErrorMsg()).trimmed();
        QStringList all = lines;
        if (!last.isEmpty() && !all.contains(last))
            all << last;
        return all.isEmpty() ? QStringLiteral("not a layer GDAL can read")
                             : all.join(QStringLiteral("; "));
    }
};

// The polygons of a geometry, curves made linear, collections opened.
void collectPolygons(const OGRGeometry* geometry, std::vector<const OGRPolygon*>& out,
                     std::vector<std::unique_ptr<OGRGeometry>>& keep)
{
    // A feature without geometry arrives here as null and adds nothing; the caller recognises it
    // by the list staying empty.
    if (!geometry || geometry->IsEmpty())
        return;
    // Flattening strips the Z and M variants, so a polygon with heights matches the same cases as
    // a flat one.
    const OGRwkbGeometryType type = wkbFlatten(geometry->getGeometryType());
    if (type == wkbPolygon) {
        // The pointers in `out` are borrowed, from the geometry passed in or from a geometry owned
        // by `keep`; both must outlive the use of `out`.
        out.push_back(geometry->toPolygon());
    } else if (type == wkbMultiPolygon || type == wkbGeometryCollection) {
        // A multipolygon is a kind of geometry collection in OGR, so one loop serves both, and the
        // recursion opens collections nested in collections. Points and lines inside them match no
        // case and are passed over.
        for (const OGRGeometry* part : *geometry->toGeometryCollection())
            collectPolygons(part, out, keep);
    } else if (type == wkbCurvePolygon || type == wkbMultiSurface || type == wkbPolyhedralSurface ||
               type == wkbTIN) {
        keep.emplace_back(geometry->getLinearGeometry());
        collectPolygons(keep.back().get(), out, keep);
    }
}

// Pictures run downwards; coordinates whose y already does are taken as they are.
QPolygonF ringPoints(const OGRLinearRing* ring, bool yDown)
{
    // Points that are not finite, as a projection may give, are skipped rather than ending the
    // ring, so the result can be shorter than the ring. The caller checks that at least three
    // remain.
    QPolygonF points;
    points.reserve(ring->getNumPoints());
    for (const OGRPoint& p : *ring)
        if (std::isfinite(p.getX()) && std::isfinite(p.getY()))
            points.append(QPointF(p.getX(), yDown ? p.getY() : -p.getY()));
    return points;
}

// An equal-area projection for an extent in degrees: Equal Earth for most of the world, an
// Albers conic for a wide band away from the equator, Lambert's azimuthal projection otherwise.
QString projectionFor(const OGREnvelope& e)
{
    // The extent may reach beyond 180 degrees when it was taken across the antimeridian; the span
    // is then still right, as 170 to 200 gives 30.
    const double lonSpan = e.MaxX - e.MinX;
    const double latSpan = e.MaxY - e.MinY;
    // An extent over 300 degrees wide counts as the whole world and is centred on Greenwich, so a
    // few missing degrees at one side do not shift the map.
    double lon0 = lonSpan > 300.0 ? 0.0 : (e.MinX + e.MaxX) / 2.0;
    // For an extent of 170 to 200 the middle is 185, which becomes -175.
    if (lon0 > 180.0) // an extent across the antimeridian
        lon0 -= 360.0;
    const double lat0 = (e.MinY + e.MaxY) / 2.0;
    if (lonSpan > 90.0 || latSpan > 90.0)
        return QStringLiteral("+proj=eqearth +lon_0=%1 +datum=WGS84 +units=m +no_defs").arg(lon0);
    // The conic is used only when the extent lies wholly more than 5 degrees to one side of the
    // equator, since standard parallels evenly placed on both sides of it leave no cone. The
    // parallels sit a sixth of the height in from each edge: latitudes 24 to 48 give 28 and 44.
    if (lonSpan > latSpan && (e.MinY > 5.0 || e.MaxY < -5.0))
        return QStringLiteral("+proj=aea +lat_0=%1 +lon_0=%2 +lat_1=%3 +lat_2=%4 +datum=WGS84 "
                              "+units=m +no_defs")
            .arg(lat0)
            .arg(lon0)
            .arg(e.MinY + latSpan / 6.0)
            .arg(e.MaxY - latSpan / 6.0);
    return QStringLiteral("+proj=laea +lat_0=%1 +lon_0=%2 +datum=WGS84 +units=m +no_defs")
        .arg(lat0)
        .arg(lon0);
}

// Whether coordinates without a reference system can be degrees.
bool looksLikeDegrees(const OGREnvelope& e)
{
    // Half a degree of slack admits edges slightly over the bounds: 180.3 passes, 181 does not. An
    // extent is judged by its outermost values, so one stray point is enough to fail it.
    return e.MinX >= -180.5 && e.MaxX <= 180.5 && e.MinY >= -90.5 && e.MaxY <= 90.5;
}

// Polygons whose rings jump across the antimeridian (Fiji, Chukotka) would run across the whole
// picture once projected. Such a ring is made continuous (longitudes beyond 180 degrees), and the
// polygon is cut at the antimeridian, the part beyond it moved back by a full turn. A ring round a
// pole, which cannot be made continuous, stays as it is.
std::unique_ptr<OGRGeometry> cutAtAntimeridian(const OGRMultiPolygon& polygons)
{
    // Works on clones, so the polygons passed in stay unchanged. `addGeometry` also copies, which
    // is why the local polygons can be dropped after each round.
    auto result = std::make_unique<OGRMultiPolygon>();
    for (const OGRPolygon* source : polygons) {
        std::unique_ptr<OGRPolygon> polygon(source->clone());
        bool crosses = false;
        for (OGRLinearRing* ring : *polygon) {
            const int n = ring->getNumPoints();
            std::vector<double> x(static_cast<size_t>(n));
            // The full turns added so far. A step of more than 180 degrees between neighbours is
            // taken as a jump over the antimeridian: from 178 to -178 the step is -356, so the
            // shift becomes 360 and the point 182. Coming back to 178 the step is 356, and the
            // shift returns to 0.
            double shift = 0.0;
            for (int i = 0; i < n; ++i) {
                if (i > 0) {
                    const double step = ring->getX(i) + shift - x[size_t(i - 1)];
                    if (step > 180.0)
                        shift -= 360.0;
                    else if (step < -180.0)
                        shift += 360.0;
                }
                x[size_t(i)] = ring->getX(i) + shift;
            }
            // A closed ring that crosses and comes back ends with no shift and on its first
            // longitude. A ring round a pole ends a full turn away, so its points are left
            // untouched.
            if (n == 0 || shift != 0.0 || x.front() != x.back())
                continue; // round a pole, or already continuous
            // Tells whether unrolling changed this ring at all; a polygon in which no ring changed
            // needs no cut.
            bool moved = false;
            for (int i = 0; i < n; ++i) {
                moved = moved || x[size_t(i)] != ring->getX(i);
                ring->setPoint(i, x[size_t(i)], ring->getY(i));
            }
            crosses = crosses || moved;
        }
        OGREnvelope e;
        polygon->getEnvelope(&e);
        // Without a crossing, or with everything inside the bounds, there is nothing to cut.
        // Intersection needs GEOS; in a GDAL built without it the unrolled polygon goes in whole,
        // with its longitudes beyond 180.
        if (!crosses || (e.MinX >= -180.0 && e.MaxX <= 180.0) || !OGRGeometryFactory::haveGEOS()) {
            result->addGeometry(polygon.get());
            continue;
        }
        // Each offset picks the band of longitudes it brings back into -180 to 180. Offset 0 keeps
        // that band itself, -360 takes 180 to 540, and 360 takes -540 to -180. A piece from 180 to
        // 182 thus ends up at -180 to -178.
        for (const double offset : {0.0, -360.0, 360.0}) {
            OGRPolygon band;
            OGRLinearRing edge;
            const double left = -180.0 - offset;
            edge.addPoint(left, -90.0);
            edge.addPoint(left + 360.0, -90.0);
            edge.addPoint(left + 360.0, 90.0);
            edge.addPoint(left, 90.0);
            edge.addPoint(left, -90.0);
            band.addRing(&edge);
            std::unique_ptr<OGRGeometry> part(polygon->Intersection(&band));
            if (!part || part->IsEmpty())
                continue;
            // An intersection can come back as one polygon, several, or a collection with stray
            // lines and points where the polygon only touches the edge; only the polygons are
            // taken on.
            std::vector<const OGRPolygon*> pieces;
            std::vector<std::unique_ptr<OGRGeometry>> keep;
            collectPolygons(part.get(), pieces, keep);
            for (const OGRPolygon* piece : pieces) {
                std::unique_ptr<OGRPolygon> moved(piece->clone());
                for (OGRLinearRing* ring : *moved)
                    for (int i = 0; i < ring->getNumPoints(); ++i)
                        ring->setPoint(i, ring->getX(i) + offset, ring->getY(i));
                result->addGeometry(moved.get());
            }
        }
    }
    return result;
}

// The narrowest run of longitudes that holds every interval, on the circle: across the
// antimeridian (MaxX beyond 180) when that is narrower than the plain extent.
void narrowestLongitudes(std::vector<std::pair<double, double>> spans, OGREnvelope* extent)
{
    // Leaves the extent as the caller set it.
    if (spans.empty())
        return;
    // Sorted by start, a gap is the distance from the farthest end seen so far to the next start.
    // Taking the farthest end, not the previous one, keeps a long interval that covers shorter
    // ones from showing false gaps.
    std::sort(spans.begin(), spans.end());
    double reach = spans.front().second;
    double widestGap = 0.0;
    double gapStart = 0.0;
    double gapEnd = 0.0;
    for (size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].first - reach > widestGap) {
            widestGap = spans[i].first - reach;
            gapStart = reach;
            gapEnd = spans[i].first;
        }
        reach = std::max(reach, spans[i].second);
    }
    extent->MinX = spans.front().first;
    extent->MaxX = reach;
    // The gap that lies over the antimeridian, between the last end and the first start. If the
    // widest inner gap is larger, the extent runs round the other way: -180 to -178 with 170 to
    // 180 leaves an inner gap of 348 against 0, and gives 170 to 182. On a tie the plain extent
    // stays.
    const double aroundGap = spans.front().first + 360.0 - reach;
    if (widestGap > aroundGap) {
        extent->MinX = gapEnd;
        extent->MaxX = gapStart + 360.0;
    }
}

// Matches whole names without regard to case: "ISO_A3" is found, "iso_a3_x" is not.
bool isShortField(const QString& name)
{
    static const char* const known[] = {"short",   "code",   "abbrev", "abbreviation",
                                        "iso_a3",  "iso_a2", "iso3",   "iso2",
                                        "adm0_a3", "postal", "stusps"};
    for (const char* k : known)
        if (name.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

namespace {

// Numbers with a point and enough digits to give a float back exactly, whatever the locale.
QString number(double value)
{
    if (!std::isfinite(value))
        return {};
    return QString::number(value, 'g', 9);
}

// Six significant digits are enough for a message; the result is not meant to be read back as
// numbers.
QString span(double from, double to)
{
    return QStringLiteral("%1 to %2").arg(from, 0, 'g', 6).arg(to, 0, 'g', 6);
}

} // namespace

bool GdalLayer::read(const Request& request, QString* error)
{
    GDALAllRegister();
    GdalMessages messages;
    CPLPushErrorHandlerEx(GdalMessages::collect, &messages);
    struct PopHandler
    {
        ~PopHandler() { CPLPopErrorHandler(); }
    } popHandler;

    if (!QFileInfo::exists(request.input)) {
        *error = QStringLiteral("no such file: %1").arg(request.input);
        return false;
    }
    const QByteArray inputPath = QFile::encodeName(request.input);
    Dataset dataset(GDALDataset::Open(inputPath.constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
    if (!dataset) {
        *error = QStringLiteral("cannot read %1: %2").arg(request.input, messages.text());
        return false;
    }
    OGRLayer* layer = nullptr;
    if (request.layerName.isEmpty()) {
        layer = dataset->GetLayerCount() > 0 ? dataset->GetLayer(0) : nullptr;
    } else {
        layer = dataset->GetLayerByName(request.layerName.toUtf8().constData());
    }
    if (!layer) {
        QStringList names;
        for (OGRLayer* l : dataset->GetLayers())
            names << QString::fromUtf8(l->GetName());
        *error = request.layerName.isEmpty()
                     ? QStringLiteral("%1 has no layer").arg(request.input)
                     : QStringLiteral("no layer \"%1\" in %2; its layers: %3")
                           .arg(request.layerName, request.input, names.join(QStringLiteral(", ")));
        return false;
    }
    layerUsed = QString::fromUtf8(layer->GetName());

    OGRFeatureDefn* definition = layer->GetLayerDefn();
    QStringList fields;
    for (int i = 0; i < definition->GetFieldCount(); ++i)
        fields << QString::fromUtf8(definition->GetFieldDefn(i)->GetNameRef());
    const auto unknownField = [&](const QString& name) {
        *error = QStringLiteral("no field \"%1\" in layer %2; its fields: %3")
                     .arg(name, layerUsed,
                          fields.isEmpty() ? QStringLiteral("(none)")
                                           : fields.join(QStringLiteral(", ")));
        return false;
    };
    // A layer read for its shapes alone (a second layer's outlines) names no field.
    const int nameIndex = int(fields.indexOf(request.nameField));
    if (nameIndex < 0 && !request.nameField.isEmpty())
        return unknownField(request.nameField);
    int shortIndex = -1;
    if (!request.labelField.isEmpty()) {
        shortIndex = int(fields.indexOf(request.labelField));
        if (shortIndex < 0)
            return unknownField(request.labelField);
    } else {
        for (int i = 0; i < fields.size() && shortIndex < 0; ++i)
            if (i != nameIndex && definition->GetFieldDefn(i)->GetType() == OFTString &&
                isShortField(fields[i]))
                shortIndex = i;
    }
    std::vector<int> keptIndices;
    for (int i = 0; i < fields.size(); ++i) {
        if (i == nameIndex || i == shortIndex)
            continue;
        const OGRFieldType type = definition->GetFieldDefn(i)->GetType();
        keptIndices.push_back(i);
        keptFields << fields[i];
        keptNumeric.push_back(type == OFTInteger || type == OFTInteger64 || type == OFTReal);
    }

    // Geographic degrees, longitude first, are what the projection is chosen from.
    OGRSpatialReference geographic;
    geographic.SetWellKnownGeogCS("WGS84");
    geographic.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    const OGRSpatialReference* source = layer->GetSpatialRef();
    Transform toGeographic;
    bool declared = source != nullptr;
    if (source) {
        const QString system = QString::fromUtf8(source->GetName() ? source->GetName() : "");
        if (!source->IsSame(&geographic))
            toGeographic.reset(OGRCreateCoordinateTransformation(source, &geographic));
        if (system.startsWith(QLatin1String("Undefined"), Qt::CaseInsensitive) ||
            (!source->IsSame(&geographic) && !toGeographic)) {
            declared = false;
            toGeographic.reset();
            notes << QStringLiteral("the layer's coordinate system (%1) names no place on Earth; "
                                    "it is ignored")
                         .arg(system.isEmpty() ? QStringLiteral("unnamed") : system);
        }
    }

    struct Read
    {
        std::unique_ptr<OGRGeometry> geometry;
        QString name;
        QString label;
        std::vector<QString> cells;
        int number;
    };
    std::vector<Read> read;
    std::vector<QSet<QString>> distinct(size_t(fields.size()));
    layer->ResetReading();
    for (auto& feature : *layer) {
        const int ordinal = ++featureCount;
        const QString name = nameIndex >= 0 && feature->IsFieldSetAndNotNull(nameIndex)
                                 ? QString::fromUtf8(feature->GetFieldAsString(nameIndex))
                                 : QString();
        std::vector<QString> texts(size_t(fields.size()));
        for (int i = 0; i < fields.size(); ++i) {
            if (i == nameIndex || !feature->IsFieldSetAndNotNull(i))
                continue;
            texts[size_t(i)] = QString::fromUtf8(feature->GetFieldAsString(i));
            distinct[size_t(i)].insert(texts[size_t(i)]);
        }
        std::vector<const OGRPolygon*> polygons;
        std::vector<std::unique_ptr<OGRGeometry>> keep;
        collectPolygons(feature->GetGeometryRef(), polygons, keep);
        if (polygons.empty()) {
            leftOut.push_back({ordinal, name, QStringLiteral("has no polygons")});
            continue;
        }
        Read r;
        r.number = ordinal;
        r.name = name;
        if (shortIndex >= 0)
            r.label = texts[size_t(shortIndex)];
        for (size_t k = 0; k < keptIndices.size(); ++k) {
            const int i = keptIndices[k];
            if (!keptNumeric[k])
                r.cells.push_back(texts[size_t(i)]);
            else if (!feature->IsFieldSetAndNotNull(i))
                // a missing number: an empty cell would read as 0
                r.cells.push_back(QStringLiteral("nan"));
            else
                r.cells.push_back(number(feature->GetFieldAsDouble(i)));
        }
        auto collected = std::make_unique<OGRMultiPolygon>();
        for (const OGRPolygon* polygon : polygons)
            collected->addGeometry(polygon);
        r.geometry = std::move(collected);
        if (toGeographic && r.geometry->transform(toGeographic.get()) != OGRERR_NONE) {
            leftOut.push_back({ordinal, name, QStringLiteral("could not be projected")});
            continue;
        }
        read.push_back(std::move(r));
    }
    if (read.empty() && leftOut.size() == size_t(featureCount)) {
        bool anyPolygons = false;
        for (const LeftOut& l : leftOut)
            anyPolygons = anyPolygons || l.reason != QLatin1String("has no polygons");
        if (!anyPolygons) {
            *error = QStringLiteral("layer %1 of %2 has no polygons").arg(layerUsed, request.input);
            return false;
        }
    }
    for (int i = 0; i < fields.size(); ++i)
        if (i != nameIndex && featureCount > 1 && distinct[size_t(i)].size() == featureCount)
            uniqueFields.emplace_back(fields[i], featureCount);
    // a field no feature gives a value (a TopoJSON's id left out) is no column
    for (size_t k = keptIndices.size(); k-- > 0;) {
        if (!distinct[size_t(keptIndices[k])].isEmpty())
            continue;
        keptFields.removeAt(qsizetype(k));
        keptNumeric.erase(keptNumeric.begin() + std::ptrdiff_t(k));
        for (Read& r : read)
            r.cells.erase(r.cells.begin() + std::ptrdiff_t(k));
    }

    // How the coordinates are taken: as the layer's system says; without one, as degrees when
    // they can be, else as plane coordinates.
    OGREnvelope all;
    bool haveAll = false;
    for (const Read& r : read) {
        OGREnvelope e;
        r.geometry->getEnvelope(&e);
        if (haveAll)
            all.Merge(e);
        else
            all = e;
        haveAll = true;
    }
    bool degrees = declared;
    if (declared) {
        // a region outside longitude and latitude bounds cannot be placed, and must not decide
        // the projection either
        std::vector<Read> valid;
        for (Read& r : read) {
            OGREnvelope e;
            r.geometry->getEnvelope(&e);
            if (looksLikeDegrees(e)) {
                valid.push_back(std::move(r));
                continue;
            }
            leftOut.push_back({r.number, r.name,
                               QStringLiteral("has coordinates that are not longitude/latitude "
                                              "(x %1, y %2), though the layer says they are")
                                   .arg(span(e.MinX, e.MaxX), span(e.MinY, e.MaxY))});
        }
        read = std::move(valid);
    } else if (haveAll && looksLikeDegrees(all)) {
        degrees = true;
        notes << QStringLiteral("the layer has no coordinate system; its coordinates lie within "
                                "longitude and latitude bounds, so they are taken as "
                                "longitude/latitude");
    } else if (haveAll) {
        notes << (request.flipY
                      ? QStringLiteral("the layer has no coordinate system and its coordinates "
                                       "are not longitude/latitude: they are taken as plane "
                                       "coordinates, y downwards (--flip-y)")
                      : QStringLiteral("the layer has no coordinate system and its coordinates "
                                       "are not longitude/latitude: they are taken as plane "
                                       "coordinates, y upwards; which way is up cannot be known, "
                                       "so if the map comes out upside down, run again with "
                                       "--flip-y"));
    }
    if (request.flipY && degrees)
        notes << QStringLiteral("--flip-y is for plane coordinates; longitude/latitude keep north "
                                "up");
    if (degrees)
        for (Read& r : read)
            r.geometry = cutAtAntimeridian(*r.geometry->toMultiPolygon());

    Transform toPicture;
    if ((degrees || !request.projection.isEmpty()) && !read.empty()) {
        projectionUsed = request.projection;
        if (projectionUsed.isEmpty()) {
            // Chosen from where the regions are: the bulk of them when a few small groups lie far
            // away (a country's distant islands), across the antimeridian when that is narrower.
            std::vector<RegionGroups::Part> parts;
            std::vector<OGREnvelope> envelopes;
            for (size_t i = 0; i < read.size(); ++i) {
                for (const OGRPolygon* polygon : *read[i].geometry->toMultiPolygon()) {
                    OGREnvelope e;
                    polygon->getEnvelope(&e);
                    const double latitude = (e.MinY + e.MaxY) / 2.0 * M_PI / 180.0;
                    parts.push_back({QRectF(e.MinX, e.MinY, e.MaxX - e.MinX, e.MaxY - e.MinY),
                                     int(i), polygon->get_Area() * std::cos(latitude)});
                    envelopes.push_back(e);
                }
            }
            const RegionGroups groups(parts, int(read.size()), QRectF(-180.0, -90.0, 360.0, 180.0),
                                      2.0, true);
            const bool bulkOnly = groups.groupArea.size() > 1 && groups.outlyingShare() <= 0.3;
            std::vector<std::pair<double, double>> longitudes;
            OGREnvelope extent;
            bool first = true;
            for (size_t k = 0; k < parts.size(); ++k) {
                if (bulkOnly && groups.groupOf[size_t(parts[k].region)] != groups.bulk)
                    continue;
                longitudes.emplace_back(envelopes[k].MinX, envelopes[k].MaxX);
                if (first)
                    extent = envelopes[k];
                else
                    extent.Merge(envelopes[k]);
                first = false;
            }
            narrowestLongitudes(longitudes, &extent);
            projectionUsed = projectionFor(extent);
        }
        OGRSpatialReference target;
        target.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        if (target.SetFromUserInput(projectionUsed.toUtf8().constData()) != OGRERR_NONE) {
            *error = QStringLiteral("unknown projection \"%1\"").arg(projectionUsed);
            return false;
        }
        toPicture.reset(OGRCreateCoordinateTransformation(&geographic, &target));
        if (!toPicture) {
            *error =
                QStringLiteral("cannot project to \"%1\": %2").arg(projectionUsed, messages.text());
            return false;
        }
    } else {
        projectionUsed = QStringLiteral("none (the coordinates are taken as they are)");
    }

    const bool yDown = request.flipY && !toPicture;
    for (Read& r : read) {
        if (toPicture && r.geometry->transform(toPicture.get()) != OGRERR_NONE) {
            leftOut.push_back({r.number, r.name, QStringLiteral("could not be projected")});
            continue;
        }
        RegionShape shape;
        shape.name = r.name;
        for (const OGRPolygon* polygon : *r.geometry->toMultiPolygon()) {
            std::vector<QPolygonF> rings;
            for (const OGRLinearRing* ring : *polygon) {
                QPolygonF points = ringPoints(ring, yDown);
                if (points.size() >= 3)
                    rings.push_back(std::move(points));
                else if (rings.empty())
                    break; // no outer edge, no polygon
            }
            if (!rings.empty())
                shape.polygons.push_back(std::move(rings));
        }
        if (shape.polygons.empty()) {
            leftOut.push_back(
                {r.number, r.name, QStringLiteral("has no outline after projecting")});
            continue;
        }
        features.push_back(std::move(shape));
        labels.push_back(r.label);
        cells.push_back(std::move(r.cells));
    }
    std::sort(leftOut.begin(), leftOut.end(),
              [](const LeftOut& a, const LeftOut& b) { return a.number < b.number; });
    return true;
}
