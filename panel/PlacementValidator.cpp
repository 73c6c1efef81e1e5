#include "panel/PlacementValidator.h"

#include <QRegularExpression>

PlacementValidator::PlacementValidator(int placementLimit, QObject* parent)
    : QValidator(parent), limit(placementLimit)
{
}

QValidator::State PlacementValidator::validate(QString& input, int& /*position*/) const
{
    static const QRegularExpression shape(QStringLiteral("^\\s*([+-]?)(\\d*)(\\.\\d*)?$"));
    const QRegularExpressionMatch match = shape.match(input);
    if (!match.hasMatch())
        return Invalid;
    const QString digits = match.captured(2);
    if (digits.isEmpty())
        return Intermediate;
    // More digits than any number within the limit has are refused before they are read.
    if (digits.size() > 9)
        return Invalid;
    const long long magnitude = digits.toLongLong();
    return magnitude <= limit ? Acceptable : Invalid;
}
