#pragma once

#include <QString>
#include <QStringList>

// The names of a list that a misspelt or shortened name most likely meant: "Guatamala" finds
// "Guatemala", "United States" finds "United States of America", "Korea" finds "Dem. Rep.
// Korea" and "Korea". Names are compared without case, accents, punctuation or surrounding
// spaces. No GL, no files: for the status line's "did you mean".
namespace NearestNames {

// Up to `most` names of `candidates` near `name`, nearest first (ties in list order); none
// when nothing is near enough to be worth offering.
QStringList nearest(const QString& name, const QStringList& candidates, int most = 2);

// How far apart two names are, 0 for the same once folded, up to 1; above `tooFar` they are
// not offered. A name whose words all occur in the other counts as near.
double distance(const QString& a, const QString& b);
constexpr double tooFar = 0.34;

} // namespace NearestNames
