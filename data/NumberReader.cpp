#include "data/NumberReader.h"

#include <cstdlib>
#include <fast_float/fast_float.h>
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

// The forms fast_float does not take the way atof does (leading white space, '+', hex, inf and
// nan, out-of-range values that strtod turns into infinity or zero) go through strtod_l, which
// needs a terminated copy. The copy also stops at a NUL byte inside the field, as atof would.
double readRare(const char* begin, const char* end)
{
    const std::string copy(begin, end);
    return strtod_l(copy.c_str(), nullptr, cLocale());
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
        // correctly rounded, as strtod is, and free of the locale
        double value = 0.0;
        const fast_float::from_chars_result result = fast_float::from_chars(begin, end, value);
        if (result.ec == std::errc())
            return value;
        // "-", "." or "-.": no number at all
        if (result.ec == std::errc::invalid_argument)
            return 0.0;
    }
    return readRare(begin, end);
}

} // namespace NumberReader
