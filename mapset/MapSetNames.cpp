#include "MapSetNames.h"

#include <QHash>
#include <QSet>

namespace {

// Most file systems take 255 bytes; the picture's name adds ".tga".
constexpr int maxNameBytes = 200;

QString cutToBytes(QString name)
{
    while (name.toUtf8().size() > maxNameBytes)
        name.chop(1);
    return name;
}

} // namespace

QString MapSetNames::safeName(const QString& name, int ordinal)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("region %1").arg(ordinal);
    if (name == QLatin1String("."))
        return QStringLiteral("_");
    if (name == QLatin1String(".."))
        return QStringLiteral("__");
    QString safe = name;
    for (QChar& c : safe)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0 ||
            c == QLatin1Char(';') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char('_');
    safe = cutToBytes(safe);
    if (safe == QLatin1String("usa"))
        safe += QStringLiteral(" (region)");
    return safe;
}

MapSetNames::Result MapSetNames::prepare(const std::vector<RegionShape>& features)
{
    Result result;
    QHash<QString, size_t> byName;
    std::vector<int> counts;
    for (size_t i = 0; i < features.size(); ++i) {
        const RegionShape& feature = features[i];
        const auto found = byName.constFind(feature.name);
        if (found != byName.constEnd()) {
            RegionShape& region = result.regions[*found];
            region.polygons.insert(region.polygons.end(), feature.polygons.begin(),
                                   feature.polygons.end());
            ++counts[*found];
            continue;
        }
        byName.insert(feature.name, result.regions.size());
        result.regions.push_back(feature);
        result.firstFeature.push_back(int(i));
        counts.push_back(1);
    }
    for (size_t i = 0; i < result.regions.size(); ++i) {
        if (counts[i] > 1) {
            result.messages << QStringLiteral("merged %1 regions named \"%2\" into one")
                                   .arg(counts[i])
                                   .arg(result.regions[i].name);
            ++result.merged;
        }
    }

    // Safe names must not meet another region's name, original or made safe.
    QSet<QString> taken;
    for (const RegionShape& region : result.regions)
        if (safeName(region.name, 0) == region.name)
            taken.insert(region.name);
    for (size_t i = 0; i < result.regions.size(); ++i) {
        RegionShape& region = result.regions[i];
        QString safe = safeName(region.name, result.firstFeature[i] + 1);
        if (safe == region.name)
            continue;
        const QString base = safe;
        for (int n = 2; taken.contains(safe); ++n)
            safe = QStringLiteral("%1 (%2)").arg(base).arg(n);
        taken.insert(safe);
        result.messages << QStringLiteral("renamed region %1 \"%2\" to \"%3\"")
                               .arg(result.firstFeature[i] + 1)
                               .arg(QString(region.name)
                                        .replace(QChar(0), QLatin1Char('?'))
                                        .replace(QLatin1Char('\n'), QLatin1Char(' ')))
                               .arg(safe);
        region.name = safe;
        ++result.renamed;
    }

    // The map plane opens a region's picture by its name in Latin-1, other characters as '?', so
    // two names may still meet on one picture file; the later one gets a number.
    const auto pictureName = [](const QString& name) {
        return QString::fromLatin1(name.toLatin1());
    };
    QSet<QString> pictures;
    QSet<QString> names;
    for (const RegionShape& region : result.regions)
        names.insert(region.name);
    for (size_t i = 0; i < result.regions.size(); ++i) {
        RegionShape& region = result.regions[i];
        if (!pictures.contains(pictureName(region.name))) {
            pictures.insert(pictureName(region.name));
            continue;
        }
        QString unique;
        for (int n = 2;
             unique.isEmpty() || pictures.contains(pictureName(unique)) || names.contains(unique);
             ++n)
            unique = QStringLiteral("%1 (%2)").arg(region.name).arg(n);
        result.messages << QStringLiteral("renamed region %1 \"%2\" to \"%3\": its picture's "
                                          "name was taken")
                               .arg(result.firstFeature[i] + 1)
                               .arg(region.name, unique);
        pictures.insert(pictureName(unique));
        names.insert(unique);
        region.name = unique;
        ++result.renamed;
    }
    return result;
}
