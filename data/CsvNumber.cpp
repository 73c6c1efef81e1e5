#include "data/CsvNumber.h"

#include "data/NumberReader.h"

#include <cstddef>
#include <cstring>
#include <fast_float/fast_float.h>
#include <limits>
#include <string>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

void trim(const char*& begin, const char*& end)
{
    while (begin != end && isBlank(*begin))
        ++begin;
    while (begin != end && isBlank(end[-1]))
        --end;
}

// Whether [begin, end) is `word` (lower case) in any case.
bool isWord(const char* begin, const char* end, const char* word)
{
    const size_t length = std::strlen(word);
    if (static_cast<size_t>(end - begin) != length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        const char c = begin[i] >= 'A' && begin[i] <= 'Z' ? char(begin[i] + ('a' - 'A')) : begin[i];
        if (c != word[i])
            return false;
    }
    return true;
}

bool isMissingWord(const char* begin, const char* end)
{
    // every word is "-" or starts with n, and is short
    if (end - begin > 4 || (*begin != '-' && (*begin | 0x20) != 'n'))
        return false;
    return isWord(begin, end, "-") || isWord(begin, end, "na") || isWord(begin, end, "n/a") ||
           isWord(begin, end, "nan") || isWord(begin, end, "null");
}

bool isInfinity(const char* begin, const char* end)
{
    return isWord(begin, end, "inf") || isWord(begin, end, "infinity");
}

// Whether [p, end), its sign taken off, is a number with `decimal` as the decimal mark and
// `group` between groups of three digits: "1234.5", "1,234.5", ".5", "5.", "1e-3". A number whose
// digits are grouped has no exponent, and its first group neither starts with 0 nor is longer
// than three digits.
bool fits(const char* p, const char* end, char decimal, char group)
{
    const bool leadingZero = p != end && *p == '0';
    int digits = 0;
    int groupLength = 0;
    bool grouped = false;
    for (; p != end; ++p) {
        if (isDigit(*p)) {
            ++groupLength;
            ++digits;
        } else if (*p == group) {
            if (grouped ? groupLength != 3 : groupLength < 1 || groupLength > 3 || leadingZero)
                return false;
            grouped = true;
            groupLength = 0;
        } else {
            break;
        }
    }
    if (grouped && groupLength != 3)
        return false;
    if (p != end && *p == decimal) {
        for (++p; p != end && isDigit(*p); ++p)
            ++digits;
    }
    if (digits == 0)
        return false;
    if (p != end && (*p == 'e' || *p == 'E')) {
        if (grouped)
            return false;
        ++p;
        if (p != end && (*p == '+' || *p == '-'))
            ++p;
        const char* exponent = p;
        while (p != end && isDigit(*p))
            ++p;
        if (p == exponent)
            return false;
    }
    return p == end;
}

// Takes a trailing '%' and the blanks before it off the field.
bool takePercent(const char* begin, const char*& end)
{
    if (begin == end || end[-1] != '%')
        return false;
    --end;
    while (begin != end && isBlank(end[-1]))
        --end;
    return true;
}

} // namespace

CsvNumber::Shape CsvNumber::shape(const char* begin, const char* end)
{
    Shape shape;
    trim(begin, end);
    if (begin == end || isMissingWord(begin, end)) {
        shape.missing = true;
        return shape;
    }
    // the common fields: digits, with a sign and decimals
    {
        const char* p = begin;
        if (*p == '-')
            ++p;
        const char* whole = p;
        while (p != end && isDigit(*p))
            ++p;
        const auto wholeDigits = p - whole;
        if (wholeDigits > 0 && p == end) {
            shape.families = Point | Comma;
            return shape;
        }
        if (wholeDigits > 0 && *p == '.') {
            const char* decimals = ++p;
            while (p != end && isDigit(*p))
                ++p;
            if (p == end) {
                // "12.345" may also be 12345 with a point between thousands
                shape.hasPoint = true;
                shape.families = Point;
                if (p - decimals == 3 && wholeDigits <= 3 && *whole != '0')
                    shape.families |= Comma;
                return shape;
            }
        }
    }
    shape.percent = takePercent(begin, end);
    const char* p = begin;
    if (p != end && (*p == '+' || *p == '-'))
        ++p;
    if (isInfinity(p, end)) {
        shape.families = Point | Comma;
        return shape;
    }
    shape.hasPoint = std::memchr(p, '.', static_cast<size_t>(end - p)) != nullptr;
    shape.hasComma = std::memchr(p, ',', static_cast<size_t>(end - p)) != nullptr;
    if (fits(p, end, '.', ','))
        shape.families |= Point;
    if (fits(p, end, ',', '.'))
        shape.families |= Comma;
    return shape;
}

float CsvNumber::value(const char* begin, const char* end, Family family)
{
    return static_cast<float>(exactValue(begin, end, family));
}

double CsvNumber::exactValue(const char* begin, const char* end, Family family)
{
    trim(begin, end);
    if (begin == end || isMissingWord(begin, end))
        return std::numeric_limits<double>::quiet_NaN();
    takePercent(begin, end);
    const bool plus = *begin == '+';
    if (!plus && (family == Point) &&
        std::memchr(begin, ',', static_cast<size_t>(end - begin)) == nullptr)
        return NumberReader::readDouble(begin, end);
    // a decimal comma without group marks, read in place
    if (!plus && family == Comma &&
        std::memchr(begin, '.', static_cast<size_t>(end - begin)) == nullptr) {
        double read = 0.0;
        const auto result = fast_float::from_chars_advanced(
            begin, end, read, fast_float::parse_options(fast_float::chars_format::general, ','));
        if (result.ec == std::errc() && result.ptr == end && (isDigit(*begin) || *begin == '-'))
            return read;
    }
    // The number rewritten as the data file writes it: no '+', no group marks, a decimal point.
    const char decimal = family == Point ? '.' : ',';
    const char group = family == Point ? ',' : '.';
    std::string plain;
    plain.reserve(static_cast<size_t>(end - begin));
    for (const char* p = plus ? begin + 1 : begin; p != end; ++p) {
        if (*p == group)
            continue;
        plain += *p == decimal ? '.' : *p;
    }
    return NumberReader::readDouble(plain.data(), plain.data() + plain.size());
}
