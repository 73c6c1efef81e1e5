/*
 * Writes numbers as the shortest decimal text that reads back as the same value, and widens floats
 * by way of that text. Both overloads of shortest share one template, so a float gets only the
 * digits a float needs. The digits and exponent come from the scientific form, and the point is
 * then placed by hand.
 */
#include "data/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

// The shortest digits that read back as `number`, in scientific form ("-2.12321e+08"), laid out
// with a point and zeros where that reads better: 212321000, not the float's 212320992.
template <typename Number> QString laidOut(Number number)
{
    if (std::isnan(number))
        return QStringLiteral("nan");
    if (std::isinf(number))
        return number < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    char text[48];
    const auto write = [&](std::chars_format format) {
        const std::to_chars_result written =
            std::to_chars(text, text + sizeof text, number, format);
        return std::string(text, written.ptr);
    };
    const std::string scientific = write(std::chars_format::scientific);
    const size_t e = scientific.find('e');
    int exponent = 0;
    // from_chars accepts a minus but no plus, so the plus is stepped over: "e+08" is read from
    // "08", "e-05" from "-05".
    std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1),
                    scientific.data() + scientific.size(), exponent);
    if (exponent < -5 || exponent >= 15)
        return QString::fromStdString(write(std::chars_format::general));
    const bool negative = scientific[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (scientific[i] != '.')
            digits += scientific[i];
    std::string out = negative ? "-" : "";
    const int whole = exponent + 1; // digits before the point
    // Three layouts: 1.23e-03 has whole = -2 and gives "0." + "00" + "123"; 2e+03 is padded to
    // "2000"; 1.25e+01 is split into "12.5".
    if (whole <= 0) {
        out += "0." + std::string(static_cast<size_t>(-whole), '0') + digits;
    } else if (static_cast<size_t>(whole) >= digits.size()) {
        out += digits + std::string(static_cast<size_t>(whole) - digits.size(), '0');
    } else {
        out += digits.substr(0, static_cast<size_t>(whole)) + '.' +
               digits.substr(static_cast<size_t>(whole));
    }
    return QString::fromStdString(out);
}

} // namespace

namespace NumberText {

// Goes through the float's shortest text, so 0.1f becomes the double 0.1 and not 0.10000000149.
double widened(float value)
{
    if (!std::isfinite(value))
        return static_cast<double>(value);
    char text[48];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    double wide = static_cast<double>(value);
    std::from_chars(text, written.ptr, wide);
    return wide;
}

QString shortest(float number)
{
    return laidOut(number);
}

QString shortest(double number)
{
    return laidOut(number);
}

} // namespace NumberText
