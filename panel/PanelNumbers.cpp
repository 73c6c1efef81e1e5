/*
 * Converts between field text and numbers; the two ways are not exact inverses, as a proposal of
 * 2.5 is shown as "2.5" but read back as 2.
 */
#include "panel/PanelNumbers.h"

#include <QByteArray>
#include <climits>
#include <cstdlib>

namespace PanelNumbers {

int wholeNumber(const QString& text)
{
    const QByteArray latin1 = text.toLatin1();
    const long value = std::strtol(latin1.constData(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

QString proposal(float value)
{
    return QString::number(static_cast<double>(value), 'g', 6);
}

} // namespace PanelNumbers
