/*
 * Builds region shapes from a line-based outline format in one pass with no lookahead. A state
 * line opens a shape, a polygon line opens a polygon in the newest shape, and a ring line adds its
 * points to the newest polygon, so line order alone carries the nesting. A record without its
 * parent, or an unknown line, ends the read and drops the shapes gathered so far.
 */
#include "StateShape.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace {

bool parseRing(const QString& text, QPolygonF* ring)
{
    const QStringList points = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& point : points) {
        const int comma = point.indexOf(QLatin1Char(','));
        bool okX = false;
        bool okY = false;
        const double x = point.left(comma).toDouble(&okX);
        const double y = point.mid(comma + 1).toDouble(&okY);
        // Without a comma, left(-1) and mid(0) both give the whole text, so "5" would parse as x
        // and as y; only the comma test rejects it.
        if (comma < 0 || !okX || !okY)
            return false;
        ring->append(QPointF(x, y));
    }
    return ring->size() >= 3;
}

} // namespace

std::vector<RegionShape> StateShape::readAll(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return {};
    }
    std::vector<RegionShape> shapes;
    QTextStream in(&file);
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // Counted before blank and comment lines are skipped, so a message gives the line's true
        // position in the file.
        ++lineNumber;
        const auto fail = [&] {
            *error = QStringLiteral("%1:%2: malformed record").arg(path).arg(lineNumber);
            return std::vector<RegionShape>{};
        };
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1String("state "))) {
            shapes.push_back({line.mid(6), {}});
        } else if (line == QLatin1String("polygon")) {
            if (shapes.empty())
                return fail();
            shapes.back().polygons.emplace_back();
        } else if (line.startsWith(QLatin1String("ring "))) {
            if (shapes.empty() || shapes.back().polygons.empty())
                return fail();
            QPolygonF ring;
            if (!parseRing(line.mid(5), &ring))
                return fail();
            shapes.back().polygons.back().push_back(ring);
        } else {
            return fail();
        }
    }
    return shapes;
}
