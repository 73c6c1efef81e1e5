#include "data/DateText.h"

#include <cmath>
#include <limits>

namespace DateText {

namespace {

struct Parsed
{
    long long year = 0;
    unsigned month = 0;
    unsigned day = 0;
    double secondsOfDay = 0;
};

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads `least` to `most` digits at p.
bool number(const char*& p, const char* end, int least, int most, long long& value)
{
    int count = 0;
    value = 0;
    while (p != end && digit(*p) && count < most) {
        value = value * 10 + (*p - '0');
        ++p;
        ++count;
    }
    return count >= least;
}

bool validDay(long long year, long long month, long long day)
{
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= lengths[month - 1] + (month == 2 && leap ? 1 : 0);
}

// "HH:MM", "HH:MM:SS" or "HH:MM:SS.fff", then an optional 'Z'.
bool timeOfDay(const char*& p, const char* end, double& seconds)
{
    long long hours = 0;
    long long minutes = 0;
    long long whole = 0;
    if (!number(p, end, 2, 2, hours) || p == end || *p != ':')
        return false;
    ++p;
    if (!number(p, end, 2, 2, minutes))
        return false;
    double fraction = 0;
    if (p != end && *p == ':') {
        ++p;
        if (!number(p, end, 2, 2, whole))
            return false;
        if (p != end && *p == '.') {
            ++p;
            double scale = 0.1;
            const char* first = p;
            while (p != end && digit(*p)) {
                fraction += (*p - '0') * scale;
                scale /= 10;
                ++p;
            }
            if (p == first)
                return false;
        }
    }
    if (p != end && *p == 'Z')
        ++p;
    if (hours > 23 || minutes > 59 || whole > 60)
        return false;
    seconds = static_cast<double>(hours * 3600 + minutes * 60 + whole) + fraction;
    return true;
}

void trim(const char*& begin, const char*& end)
{
    while (begin != end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    while (end != begin && (end[-1] == ' ' || end[-1] == '\t'))
        --end;
}

bool parse(const char* begin, const char* end, Form form, Parsed& out)
{
    trim(begin, end);
    const char* p = begin;
    long long a = 0;
    long long b = 0;
    long long c = 0;
    if (form == Iso) {
        if (!number(p, end, 4, 4, a) || p == end || *p != '-')
            return false;
        ++p;
        if (!number(p, end, 2, 2, b) || p == end || *p != '-')
            return false;
        ++p;
        if (!number(p, end, 2, 2, c) || !validDay(a, b, c))
            return false;
        out = {a, static_cast<unsigned>(b), static_cast<unsigned>(c), 0};
        if (p != end && (*p == 'T' || *p == ' ')) {
            ++p;
            if (!timeOfDay(p, end, out.secondsOfDay))
                return false;
        }
        return p == end;
    }
    // d/m/yyyy or m/d/yyyy; d.m.yyyy is only ever day first
    if (!number(p, end, 1, 2, a) || p == end || (*p != '/' && *p != '.'))
        return false;
    const char separator = *p++;
    if (separator == '.' && form == MonthDayYear)
        return false;
    if (!number(p, end, 1, 2, b) || p == end || *p != separator)
        return false;
    ++p;
    if (!number(p, end, 4, 4, c))
        return false;
    const long long month = form == MonthDayYear ? a : b;
    const long long day = form == MonthDayYear ? b : a;
    if (!validDay(c, month, day))
        return false;
    out = {c, static_cast<unsigned>(month), static_cast<unsigned>(day), 0};
    if (p != end && *p == ' ') {
        ++p;
        if (!timeOfDay(p, end, out.secondsOfDay))
            return false;
    }
    return p == end;
}

} // namespace

long long daysFromCivil(long long year, unsigned month, unsigned day)
{
    // the days-from-civil count of the proleptic Gregorian calendar, eras of 400 years
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

void civilFromDays(long long days, long long& year, unsigned& month, unsigned& day)
{
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    year = static_cast<long long>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

std::uint8_t forms(const char* begin, const char* end)
{
    std::uint8_t fits = 0;
    Parsed parsed;
    for (const Form form : {Iso, MonthDayYear, DayMonthYear}) {
        if (parse(begin, end, form, parsed))
            fits |= form;
    }
    return fits;
}

double seconds(const char* begin, const char* end, Form form)
{
    Parsed parsed;
    if (!parse(begin, end, form, parsed))
        return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(daysFromCivil(parsed.year, parsed.month, parsed.day)) * 86400.0 +
           parsed.secondsOfDay;
}

QString text(double seconds)
{
    if (!std::isfinite(seconds))
        return QStringLiteral("missing");
    const double rounded = std::round(seconds);
    const auto days = static_cast<long long>(std::floor(rounded / 86400.0));
    const auto rest = static_cast<long long>(rounded - static_cast<double>(days) * 86400.0);
    long long year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civilFromDays(days, year, month, day);
    QString date = QStringLiteral("%1-%2-%3")
                       .arg(year, 4, 10, QLatin1Char('0'))
                       .arg(month, 2, 10, QLatin1Char('0'))
                       .arg(day, 2, 10, QLatin1Char('0'));
    if (rest == 0)
        return date;
    date += QStringLiteral(" %1:%2")
                .arg(rest / 3600, 2, 10, QLatin1Char('0'))
                .arg(rest / 60 % 60, 2, 10, QLatin1Char('0'));
    if (rest % 60 != 0)
        date += QStringLiteral(":%1").arg(rest % 60, 2, 10, QLatin1Char('0'));
    return date;
}

} // namespace DateText
