#include "planes/DateTicks.h"

#include "data/DateText.h"

#include <algorithm>
#include <cmath>

namespace DateTicks {

namespace {

constexpr double minute = 60.0;
constexpr double hour = 3600.0;
constexpr double day = 86400.0;

struct Step
{
    enum Unit { Seconds, Months, Years } unit;
    double size; // seconds, or a count of months or years
};

// About how long a step is, in seconds.
double length(const Step& step)
{
    switch (step.unit) {
    case Step::Months:
        return step.size * 30.44 * day;
    case Step::Years:
        return step.size * 365.25 * day;
    case Step::Seconds:
        break;
    }
    return step.size;
}

QString label(double value, const Step& step)
{
    const QString date = DateText::text(std::floor(value / day) * day);
    if (step.unit == Step::Years)
        return date.left(4);
    if (step.unit == Step::Months)
        return date.left(7);
    if (step.size >= day)
        return date;
    const auto seconds = static_cast<long long>(value - std::floor(value / day) * day);
    QString time = QStringLiteral("%1:%2")
                       .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                       .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'));
    if (step.size < minute)
        time += QStringLiteral(":%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return time;
}

// The first day of month number `month` counted from year 0 (12 * year + month - 1).
double monthStart(long long month)
{
    const long long year = month >= 0 ? month / 12 : -((-month + 11) / 12);
    const auto inYear = static_cast<unsigned>(month - year * 12);
    return static_cast<double>(DateText::daysFromCivil(year, inYear + 1, 1)) * day;
}

long long monthOf(double value)
{
    long long year = 0;
    unsigned month = 0;
    unsigned dayOfMonth = 0;
    DateText::civilFromDays(static_cast<long long>(std::floor(value / day)), year, month,
                            dayOfMonth);
    return year * 12 + month - 1;
}

} // namespace

Ticks between(double low, double high, int maxSteps)
{
    if (!(high > low)) {
        const double own = std::floor(low / day) * day;
        const Step days{Step::Seconds, day};
        Ticks ticks;
        for (const double value : {own - day, own, own + day}) {
            ticks.values.push_back(value);
            ticks.labels.push_back(label(value, days));
        }
        return ticks;
    }
    static const Step steps[] = {{Step::Seconds, 1},
                                 {Step::Seconds, 5},
                                 {Step::Seconds, 15},
                                 {Step::Seconds, 30},
                                 {Step::Seconds, minute},
                                 {Step::Seconds, 5 * minute},
                                 {Step::Seconds, 15 * minute},
                                 {Step::Seconds, 30 * minute},
                                 {Step::Seconds, hour},
                                 {Step::Seconds, 2 * hour},
                                 {Step::Seconds, 3 * hour},
                                 {Step::Seconds, 6 * hour},
                                 {Step::Seconds, 12 * hour},
                                 {Step::Seconds, day},
                                 {Step::Seconds, 2 * day},
                                 {Step::Seconds, 7 * day},
                                 {Step::Seconds, 14 * day},
                                 {Step::Months, 1},
                                 {Step::Months, 3},
                                 {Step::Months, 6},
                                 {Step::Years, 1},
                                 {Step::Years, 2},
                                 {Step::Years, 5},
                                 {Step::Years, 10},
                                 {Step::Years, 20},
                                 {Step::Years, 50},
                                 {Step::Years, 100},
                                 {Step::Years, 200},
                                 {Step::Years, 500},
                                 {Step::Years, 1000}};
    const double span = high - low;
    Step step = steps[std::size(steps) - 1];
    for (const Step& candidate : steps) {
        // one more step than the span needs, for the ticks at both ends
        if (span / length(candidate) <= maxSteps - 1) {
            step = candidate;
            break;
        }
    }
    Ticks ticks;
    if (step.unit == Step::Seconds) {
        const double first = std::floor(low / step.size);
        const double last = std::ceil(high / step.size);
        for (double k = first; k <= last && ticks.values.size() < 1000; k += 1.0)
            ticks.values.push_back(k * step.size);
    } else {
        const auto every =
            static_cast<long long>(step.unit == Step::Years ? step.size * 12 : step.size);
        long long month = monthOf(low);
        month -= ((month % every) + every) % every;
        for (;; month += every) {
            const double value = monthStart(month);
            ticks.values.push_back(value);
            if (value >= high || ticks.values.size() >= 1000)
                break;
        }
    }
    if (ticks.values.size() < 2)
        ticks.values.push_back(ticks.values.back() + length(step));
    for (const double value : ticks.values)
        ticks.labels.push_back(label(value, step));
    return ticks;
}

} // namespace DateTicks
