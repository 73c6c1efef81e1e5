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

} // namespace

namespace NumberReader {

float readFloat(const char* begin, const char* end)
{
    if (begin == end)
        return 0.0f;
    const char* digits = begin;
    if (*digits == '-')
        ++digits;
    const bool plain = digits != end && (isDigit(*digits) || *digits == '.') &&
                       !(*digits == '0' && end - digits > 1 && (digits[1] | 0x20) == 'x');
    if (plain) {
        double value = 0.0;
        const std::from_chars_result result = std::from_chars(begin, end, value);
        if (result.ec == std::errc())
            return static_cast<float>(value);
        // "-", "." or "-.": no number at all
        if (result.ec == std::errc::invalid_argument)
            return 0.0f;
    }
    return static_cast<float>(readRare(begin, end));
}

} // namespace NumberReader
