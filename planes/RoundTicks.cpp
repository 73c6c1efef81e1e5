/*
 * Picks round tick steps for a range, lists the ticks and writes them as text. The other range
 * methods start from step(), whose 0 means that there is nothing to divide, and build their
 * results as whole multiples of it. Small relative slacks absorb floating-point error where a
 * bound falls on a multiple.
 */
#include "planes/RoundTicks.h"

#include <cmath>
#include <initializer_list>

double RoundTicks::step(double low, double high, int maxSteps)
{
    const double span = high - low;
    if (!std::isfinite(span) || span <= 0.0 || maxSteps < 1)
        return 0.0;
    const double rough = span / maxSteps;
    // For 0 to 95 in 5 steps, rough is 19 and power is 10, so 10 is too small and 20 is taken.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        // a hair of slack, so 0 to 100 in 5 steps takes 20 and not 50
        if (factor * power >= rough * (1.0 - 1e-9))
            return factor * power;
    }
    return 10.0 * power;
}

namespace {

// k steps, as the nearest double to the decimal value: 3 steps of 0.2 are 0.6, not
// 0.6000000000000001.
double multiple(double k, double step)
{
    const double exponent = std::floor(std::log10(step));
    const double mantissa = std::round(step / std::pow(10.0, exponent));
    // Negative exponents divide by a power of ten, which is exact where 0.1 is not: for step 0.2
    // the mantissa is 2, and 3 * 2 / 10 gives 0.6.
    const double value = exponent >= 0.0 ? k * mantissa * std::pow(10.0, exponent)
                                         : k * mantissa / std::pow(10.0, -exponent);
    return value == 0.0 ? 0.0 : value; // -0 is written as 0
}

} // namespace

std::vector<double> RoundTicks::within(double low, double high, int maxSteps)
{
    std::vector<double> ticks;
    const double s = step(low, high, maxSteps);
    if (s == 0.0) {
        // A range of one finite value still gets that value as its single tick.
        if (std::isfinite(low) && low == high)
            ticks.push_back(low);
        return ticks;
    }
    const double slack = s * 1e-9;
    for (double k = std::ceil((low - slack) / s); k * s <= high + slack; k += 1.0)
        ticks.push_back(multiple(k, s));
    return ticks;
}

double RoundTicks::roundUp(double low, double high, int maxSteps)
{
    const double s = step(low, high, maxSteps);
    if (s == 0.0)
        return high;
    // With step 20, a high of 95 gives 4.75, rounded up to 5 steps, so 100; a high of 100 stays at
    // 100.
    return multiple(std::ceil(high / s - 1e-9), s);
}

QString RoundTicks::label(double value, double step)
{
    if (value == 0.0 || !std::isfinite(value))
        return QStringLiteral("0");
    const double magnitude = std::fabs(step) > 0.0 ? std::fabs(step) : std::fabs(value);
    struct Suffix
    {
        double scale;
        char letter;
    };
    for (const Suffix& s : {Suffix{1e9, 'G'}, Suffix{1e6, 'M'}}) {
        // Steps below a tenth of the unit keep plain digits, since one decimal could not tell
        // neighbouring ticks apart.
        if (magnitude >= s.scale / 10.0 && std::fabs(value) >= s.scale) {
            QString text = QString::number(value / s.scale, 'f', magnitude >= s.scale ? 0 : 1);
            if (text.endsWith(QLatin1String(".0")))
                text.chop(2);
            return text + QLatin1Char(s.letter);
        }
    }
    // as many decimals as the step has
    int decimals = 0;
    // A step of 0.25 becomes 2.5 and then 25, which is whole, so two decimals are written.
    for (double m = magnitude; decimals < 6 && std::fabs(m - std::round(m)) > 1e-6 * m; m *= 10.0)
        ++decimals;
    return QString::number(value, 'f', decimals);
}
