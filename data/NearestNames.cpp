#include "data/NearestNames.h"

#include <algorithm>
#include <vector>

namespace {

// Lower case, accents and punctuation gone, one space between words.
QString folded(const QString& name)
{
    const QString decomposed = name.normalized(QString::NormalizationForm_KD).toCaseFolded();
    QString text;
    text.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.isLetterOrNumber())
            text += c;
        else if (c.isSpace() || c.isPunct())
            text += QLatin1Char(' ');
        // combining marks are dropped
    }
    return text.simplified();
}

int editDistance(const QString& a, const QString& b)
{
    std::vector<int> previous(static_cast<size_t>(b.size()) + 1);
    std::vector<int> current(previous.size());
    for (size_t j = 0; j < previous.size(); ++j)
        previous[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int substitution = previous[size_t(j - 1)] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[size_t(j)] =
                std::min({previous[size_t(j)] + 1, current[size_t(j - 1)] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return previous.back();
}

// Whether every word of `part` is a word of `whole`.
bool wordsWithin(const QStringList& part, const QStringList& whole)
{
    return !part.isEmpty() && std::all_of(part.begin(), part.end(),
                                          [&whole](const QString& w) { return whole.contains(w); });
}

double foldedDistance(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return 1.0;
    if (a == b)
        return 0.0;
    const QStringList wordsA = a.split(QLatin1Char(' '));
    const QStringList wordsB = b.split(QLatin1Char(' '));
    // "united states" in "united states of america": near, the more so the less is added
    if (wordsWithin(wordsA, wordsB) || wordsWithin(wordsB, wordsA)) {
        const double shorter = std::min(a.size(), b.size());
        const double longer = std::max(a.size(), b.size());
        return 0.3 * (1.0 - shorter / longer);
    }
    return double(editDistance(a, b)) / double(std::max(a.size(), b.size()));
}

} // namespace

namespace NearestNames {

double distance(const QString& a, const QString& b)
{
    return foldedDistance(folded(a), folded(b));
}

QStringList nearest(const QString& name, const QStringList& candidates, int most)
{
    const QString key = folded(name);
    std::vector<std::pair<double, qsizetype>> near;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const double d = foldedDistance(key, folded(candidates[i]));
        if (d <= tooFar)
            near.emplace_back(d, i);
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    QStringList result;
    for (const auto& [d, i] : near) {
        if (result.size() >= most)
            break;
        if (!result.contains(candidates[i]))
            result << candidates[i];
    }
    return result;
}

} // namespace NearestNames
