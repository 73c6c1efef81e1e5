#include "MapSetNames.h"

#include <QHash>
#include <QSet>

namespace {

// Most file systems take 255 bytes; the picture's name adds ".tga".
constexpr int maxNameBytes = 200;

QString cutToBytes(QString name)
{
    // The limit counts UTF-8 bytes, not characters: 150 letters of two bytes each make 300 bytes
    // and lose 50 letters.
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
    // the map's own pictures: the map and the outlines of its groups
    if (safe == QLatin1String("usa") || safe == QLatin1String("usa-outlines"))
        safe += QStringLiteral(" (region)");
    return safe;
}

namespace {

// Features of one name whose outlines share a corner, joined: the index of each feature's first
// touching feature of that name.
std::vector<size_t> touchingGroups(const std::vector<RegionShape>& features,
                                   const std::vector<size_t>& members)
{
    // A disjoint-set forest over positions in `members`, not over feature indices; prepare() maps
    // them back. Each member starts as its own root.
    std::vector<size_t> parent(members.size());
    for (size_t i = 0; i < parent.size(); ++i)
        parent[i] = i;
    const auto find = [&](size_t i) {
        // Each step points i at its grandparent, which shortens the chain for later lookups.
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    QHash<QPair<double, double>, size_t> corners;
    for (size_t m = 0; m < members.size(); ++m) {
        for (const auto& polygon : features[members[m]].polygons) {
            for (const QPolygonF& ring : polygon) {
                for (const QPointF& p : ring) {
                    const auto it = corners.constFind({p.x(), p.y()});
                    // Corners match only when both coordinates are exactly equal. The hash keeps
                    // the first member seen at a corner, and later ones join that member's group.
                    if (it == corners.constEnd()) {
                        corners.insert({p.x(), p.y()}, m);
                    } else {
                        const size_t a = find(*it);
                        const size_t b = find(m);
                        // The smaller root wins, so a group's root is its earliest member, which
                        // prepare() relies on. If member 2 meets a corner of 0 and then one of 1,
                        // parent[2] and then parent[1] become 0.
                        parent[std::max(a, b)] = std::min(a, b);
                    }
                }
            }
        }
    }
    std::vector<size_t> groups(members.size());
    for (size_t m = 0; m < members.size(); ++m)
        groups[m] = find(m);
    return groups;
}

} // namespace

MapSetNames::Result MapSetNames::prepare(const std::vector<RegionShape>& features)
{
    Result result;
    // the features of each name, then which of them touch
    QHash<QString, std::vector<size_t>> byName;
    for (size_t i = 0; i < features.size(); ++i)
        byName[features[i].name].push_back(i);
    std::vector<size_t> groupLead(features.size()); // the first feature of its touching group
    QSet<QString> names;
    for (const RegionShape& feature : features)
        names.insert(feature.name);
    // The hash's order is arbitrary, but the loop only fills groupLead by index, so the result
    // does not depend on it.
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        const std::vector<size_t>& members = it.value();
        if (members.size() == 1) {
            groupLead[members.front()] = members.front();
            continue;
        }
        const std::vector<size_t> groups = touchingGroups(features, members);
        for (size_t m = 0; m < members.size(); ++m)
            groupLead[members[m]] = members[groups[m]];
    }

    QHash<size_t, size_t> regionOfLead;
    QHash<QString, int> groupsOfName;
    std::vector<int> counts;
    // Features are walked in input order and a lead is the earliest of its group, so the lead
    // creates the region and later members find it in regionOfLead.
    for (size_t i = 0; i < features.size(); ++i) {
        const RegionShape& feature = features[i];
        const auto found = regionOfLead.constFind(groupLead[i]);
        if (found != regionOfLead.constEnd()) {
            RegionShape& region = result.regions[*found];
            region.polygons.insert(region.polygons.end(), feature.polygons.begin(),
                                   feature.polygons.end());
            ++counts[*found];
            continue;
        }
        // The size is read before push_back, so it is the index the new region will get.
        regionOfLead.insert(groupLead[i], result.regions.size());
        result.regions.push_back(feature);
        result.firstFeature.push_back(int(i));
        counts.push_back(1);
        const int nth = ++groupsOfName[feature.name];
        if (nth > 1) {
            // a place of the same name elsewhere: a region of its own, numbered
            QString numbered;
            // `names` holds the original names as well as the numbered ones given so far. With two
            // separate "A" features and one "A (2)", the second "A" becomes "A (3)".
            for (int n = nth; numbered.isEmpty() || names.contains(numbered); ++n)
                numbered = QStringLiteral("%1 (%2)").arg(feature.name).arg(n);
            names.insert(numbered);
            result.regions.back().name = numbered;
        }
    }
    for (size_t i = 0; i < result.regions.size(); ++i) {
        // `merged` counts the resulting regions, not the features joined into them.
        if (counts[i] > 1) {
            result.messages << QStringLiteral("merged %1 regions named \"%2\" into one")
                                   .arg(counts[i])
                                   .arg(features[size_t(result.firstFeature[i])].name);
            ++result.merged;
        }
    }
    for (size_t i = 0; i < features.size(); ++i) {
        const QString& name = features[i].name;
        const int n = groupsOfName.value(name);
        // Lists a shared name once, at its first feature.
        if (n > 1 && byName[name].front() == i)
            result.apart.push_back({name, n});
    }

    // Safe names must not meet another region's name, original or made safe.
    QSet<QString> taken;
    // Names that are already safe are reserved before any renaming, so with "a/b" standing before
    // "a_b", the first becomes "a_b (2)" and the second keeps its name.
    for (const RegionShape& region : result.regions)
        if (safeName(region.name, 0) == region.name)
            taken.insert(region.name);
    for (size_t i = 0; i < result.regions.size(); ++i) {
        RegionShape& region = result.regions[i];
        // The ordinal counts input features from 1, so "region 7" is the seventh feature, not the
        // seventh region.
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
    // Refilled with the names as they stand now, so that a number given below cannot take the name
    // of a region further on.
    names.clear();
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
