#include "data/NumberReader.h"

#include <charconv>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <system_error>

namespace {

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The forms from_chars does not take the way atof does (leading white space, '+', hex, inf and
// nan, out-of-range values that strtod turns into infinity or zero) go through strtod_l, which
// needs a terminated copy. The copy also stops at a NUL byte inside the field, as atof would.
double readRare(const char* begin, const char* end)
{
    const std::string copy(begin, end);
    return strtod_l(copy.c_str(), nullptr, cLocale());
}

// The common shape [-]digits[.digits] with no exponent, few enough digits for the mantissa to be
// exact in a double, and at most 22 decimals, so that one division by an exact power of ten is
// correctly rounded, as strtod is. Returns false for anything else.
bool readSimple(const char* begin, const char* end, double& value)
{
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr unsigned long long exactLimit = 1ULL << 53;
    const char* p = begin;
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    unsigned long long mantissa = 0;
    int digits = 0;
    while (p != end && isDigit(*p) && digits < 19) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
        ++digits;
    }
    int decimals = 0;
    if (p != end && *p == '.') {
        ++p;
        while (p != end && isDigit(*p) && digits < 19) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
            ++digits;
            ++decimals;
        }
    }
    // more digits, an exponent, or no digits at all: leave it to the full reader
    if (digits == 0 || digits == 19 || mantissa > exactLimit ||
        (p != end && (isDigit(*p) || *p == 'e' || *p == 'E')))
        return false;
    value = static_cast<double>(mantissa) / powersOfTen[decimals];
    if (negative)
        value = -value;
    return true;
}

} // namespace

namespace NumberReader {

float readFloat(const char* begin, const char* end)
{
    return static_cast<float>(readDouble(begin, end));
}

bool beyondFloat(const char* begin, const char* end)
{
    int significant = 0;
    for (const char* p = begin; p != end; ++p) {
        if (isDigit(*p)) {
            if (significant > 0 || *p != '0')
                ++significant;
        } else if (*p == 'e' || *p == 'E' || *p == 'x' || *p == 'X') {
            break;
        }
    }
    return significant > 6;
}

double readDouble(const char* begin, const char* end)
{
    if (begin == end)
        return 0.0;
    const char* digits = begin;
    if (*digits == '-')
        ++digits;
    const bool plain = digits != end && (isDigit(*digits) || *digits == '.') &&
                       !(*digits == '0' && end - digits > 1 && (digits[1] | 0x20) == 'x');
    if (plain) {
        double value = 0.0;
        if (readSimple(begin, end, value))
            return value;
        const std::from_chars_result result = std::from_chars(begin, end, value);
        if (result.ec == std::errc())
            return value;
        // "-", "." or "-.": no number at all
        if (result.ec == std::errc::invalid_argument)
            return 0.0;
    }
    return readRare(begin, end);
}

} // namespace NumberReader
