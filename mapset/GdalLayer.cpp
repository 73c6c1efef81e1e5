#include "GdalLayer.h"

#include <QFileInfo>
#include <cmath>
#include <gdal_priv.h>
#include <memory>
#include <ogrsf_frmts.h>

namespace {

struct DatasetCloser
{
    void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
struct TransformDeleter
{
    void operator()(OGRCoordinateTransformation* t) const
    {
        OGRCoordinateTransformation::DestroyCT(t);
    }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;
using Transform = std::unique_ptr<OGRCoordinateTransformation, TransformDeleter>;

QString lastGdalError()
{
    const QString text = QString::fromUtf8(CPLGetLastErrorMsg()).trimmed();
    return text.isEmpty() ? QStringLiteral("not a layer GDAL can read") : text;
}

// The polygons of a geometry, curves made linear, collections opened.
void collectPolygons(const OGRGeometry* geometry, std::vector<const OGRPolygon*>& out,
                     std::vector<std::unique_ptr<OGRGeometry>>& keep)
{
    if (!geometry || geometry->IsEmpty())
        return;
    const OGRwkbGeometryType type = wkbFlatten(geometry->getGeometryType());
    if (type == wkbPolygon) {
        out.push_back(geometry->toPolygon());
    } else if (type == wkbMultiPolygon || type == wkbGeometryCollection) {
        for (const OGRGeometry* part : *geometry->toGeometryCollection())
            collectPolygons(part, out, keep);
    } else if (type == wkbCurvePolygon || type == wkbMultiSurface || type == wkbPolyhedralSurface ||
               type == wkbTIN) {
        keep.emplace_back(geometry->getLinearGeometry());
        collectPolygons(keep.back().get(), out, keep);
    }
}

QPolygonF ringPoints(const OGRLinearRing* ring)
{
    QPolygonF points;
    points.reserve(ring->getNumPoints());
    for (const OGRPoint& p : *ring)
        if (std::isfinite(p.getX()) && std::isfinite(p.getY()))
            points.append(QPointF(p.getX(), -p.getY())); // pictures run downwards
    return points;
}

// An equal-area projection for an extent in degrees: Equal Earth for most of the world, an
// Albers conic for a wide band away from the equator, Lambert's azimuthal projection otherwise.
QString projectionFor(const OGREnvelope& e)
{
    const double lonSpan = e.MaxX - e.MinX;
    const double latSpan = e.MaxY - e.MinY;
    const double lon0 = lonSpan > 300.0 ? 0.0 : (e.MinX + e.MaxX) / 2.0;
    const double lat0 = (e.MinY + e.MaxY) / 2.0;
    if (lonSpan > 90.0 || latSpan > 90.0)
        return QStringLiteral("+proj=eqearth +lon_0=%1 +datum=WGS84 +units=m +no_defs").arg(lon0);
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
    return e.MinX >= -180.5 && e.MaxX <= 180.5 && e.MinY >= -90.5 && e.MaxY <= 90.5;
}

// Polygons whose rings jump across the antimeridian (Fiji, Chukotka) would run across the whole
// picture once projected. Such a ring is made continuous (longitudes beyond 180 degrees), and the
// polygon is cut at the antimeridian, the part beyond it moved back by a full turn. A ring round a
// pole, which cannot be made continuous, stays as it is.
std::unique_ptr<OGRGeometry> cutAtAntimeridian(const OGRMultiPolygon& polygons)
{
    auto result = std::make_unique<OGRMultiPolygon>();
    for (const OGRPolygon* source : polygons) {
        std::unique_ptr<OGRPolygon> polygon(source->clone());
        bool crosses = false;
        for (OGRLinearRing* ring : *polygon) {
            const int n = ring->getNumPoints();
            std::vector<double> x(static_cast<size_t>(n));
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
            if (n == 0 || shift != 0.0 || x.front() != x.back())
                continue; // round a pole, or already continuous
            bool moved = false;
            for (int i = 0; i < n; ++i) {
                moved = moved || x[size_t(i)] != ring->getX(i);
                ring->setPoint(i, x[size_t(i)], ring->getY(i));
            }
            crosses = crosses || moved;
        }
        OGREnvelope e;
        polygon->getEnvelope(&e);
        if (!crosses || (e.MinX >= -180.0 && e.MaxX <= 180.0) || !OGRGeometryFactory::haveGEOS()) {
            result->addGeometry(polygon.get());
            continue;
        }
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

bool GdalLayer::read(const Request& request, QString* error,
                     const std::function<void(QString)>& note)
{
    GDALAllRegister();
    CPLPushErrorHandler(CPLQuietErrorHandler);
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
        *error = QStringLiteral("cannot read %1: %2").arg(request.input, lastGdalError());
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
    int nameIndex = -1;
    int shortIndex = -1;
    std::vector<int> numericIndices;
    for (int i = 0; i < definition->GetFieldCount(); ++i) {
        const OGRFieldDefn* field = definition->GetFieldDefn(i);
        const QString fieldName = QString::fromUtf8(field->GetNameRef());
        fields << fieldName;
        if (fieldName == request.nameField)
            nameIndex = i;
    }
    if (nameIndex < 0) {
        *error = QStringLiteral("no field \"%1\" in layer %2; its fields: %3")
                     .arg(request.nameField, layerUsed,
                          fields.isEmpty() ? QStringLiteral("(none)")
                                           : fields.join(QStringLiteral(", ")));
        return false;
    }
    for (int i = 0; i < definition->GetFieldCount(); ++i) {
        if (i == nameIndex)
            continue;
        const OGRFieldType type = definition->GetFieldDefn(i)->GetType();
        if (shortIndex < 0 && type == OFTString && isShortField(fields[i]))
            shortIndex = i;
        else if (type == OFTInteger || type == OFTInteger64 || type == OFTReal)
            numericIndices.push_back(i);
    }
    for (const int i : numericIndices)
        numericFields << fields[i];

    // Geographic degrees, longitude first, are what the projection is chosen from.
    OGRSpatialReference geographic;
    geographic.SetWellKnownGeogCS("WGS84");
    geographic.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    const OGRSpatialReference* source = layer->GetSpatialRef();
    Transform toGeographic;
    if (source && !source->IsSame(&geographic))
        toGeographic.reset(OGRCreateCoordinateTransformation(source, &geographic));

    struct Read
    {
        std::unique_ptr<OGRGeometry> geometry;
        QString name;
        QString shortCode;
        std::vector<std::optional<double>> values;
        int number;
    };
    std::vector<Read> read;
    OGREnvelope extent;
    bool haveExtent = false;
    layer->ResetReading();
    int number = 0;
    for (auto& feature : *layer) {
        ++number;
        const OGRGeometry* geometry = feature->GetGeometryRef();
        std::vector<const OGRPolygon*> polygons;
        std::vector<std::unique_ptr<OGRGeometry>> keep;
        collectPolygons(geometry, polygons, keep);
        if (polygons.empty()) {
            ++skipped;
            continue;
        }
        Read r;
        r.number = number;
        r.name = feature->IsFieldSetAndNotNull(nameIndex)
                     ? QString::fromUtf8(feature->GetFieldAsString(nameIndex))
                     : QString();
        if (shortIndex >= 0 && feature->IsFieldSetAndNotNull(shortIndex))
            r.shortCode = QString::fromUtf8(feature->GetFieldAsString(shortIndex));
        for (const int i : numericIndices) {
            if (feature->IsFieldSetAndNotNull(i))
                r.values.emplace_back(feature->GetFieldAsDouble(i));
            else
                r.values.emplace_back(std::nullopt);
        }
        auto collected = std::make_unique<OGRMultiPolygon>();
        for (const OGRPolygon* polygon : polygons)
            collected->addGeometry(polygon);
        r.geometry = std::move(collected);
        if (toGeographic && r.geometry->transform(toGeographic.get()) != OGRERR_NONE) {
            note(QStringLiteral("region %1 \"%2\" could not be projected; left out")
                     .arg(r.number)
                     .arg(r.name));
            continue;
        }
        OGREnvelope before;
        r.geometry->getEnvelope(&before);
        if (source || looksLikeDegrees(before))
            r.geometry = cutAtAntimeridian(*r.geometry->toMultiPolygon());
        OGREnvelope e;
        r.geometry->getEnvelope(&e);
        if (haveExtent)
            extent.Merge(e);
        else
            extent = e;
        haveExtent = true;
        read.push_back(std::move(r));
    }
    if (read.empty()) {
        *error = QStringLiteral("layer %1 of %2 has no polygons").arg(layerUsed, request.input);
        return false;
    }

    // Coordinates without a reference system that cannot be degrees are taken as projected.
    const bool degrees = source || looksLikeDegrees(extent);
    Transform toPicture;
    if (degrees || !request.projection.isEmpty()) {
        projectionUsed = request.projection.isEmpty() ? projectionFor(extent) : request.projection;
        OGRSpatialReference target;
        target.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        if (target.SetFromUserInput(projectionUsed.toUtf8().constData()) != OGRERR_NONE) {
            *error = QStringLiteral("unknown projection \"%1\"").arg(projectionUsed);
            return false;
        }
        toPicture.reset(OGRCreateCoordinateTransformation(&geographic, &target));
        if (!toPicture) {
            *error =
                QStringLiteral("cannot project to \"%1\": %2").arg(projectionUsed, lastGdalError());
            return false;
        }
    } else {
        projectionUsed = QStringLiteral("none (the coordinates are taken as they are)");
    }

    for (Read& r : read) {
        if (toPicture && r.geometry->transform(toPicture.get()) != OGRERR_NONE) {
            note(QStringLiteral("region %1 \"%2\" could not be projected; left out")
                     .arg(r.number)
                     .arg(r.name));
            continue;
        }
        RegionShape shape;
        shape.name = r.name;
        for (const OGRPolygon* polygon : *r.geometry->toMultiPolygon()) {
            std::vector<QPolygonF> rings;
            for (const OGRLinearRing* ring : *polygon) {
                QPolygonF points = ringPoints(ring);
                if (points.size() >= 3)
                    rings.push_back(std::move(points));
                else if (rings.empty())
                    break; // no outer edge, no polygon
            }
            if (!rings.empty())
                shape.polygons.push_back(std::move(rings));
        }
        if (shape.polygons.empty()) {
            note(QStringLiteral("region %1 \"%2\" has no outline after projecting; left out")
                     .arg(r.number)
                     .arg(r.name));
            continue;
        }
        features.push_back(std::move(shape));
        shortCodes.push_back(r.shortCode);
        values.push_back(std::move(r.values));
    }
    if (features.empty()) {
        *error = QStringLiteral("layer %1 of %2 has no polygons").arg(layerUsed, request.input);
        return false;
    }
    return true;
}
