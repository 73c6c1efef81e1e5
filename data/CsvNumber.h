#pragma once

#include <cstdint>

// How a CSV field reads as a number. Two families of writing are known: a point as decimal mark
// with commas grouping thousands ("12.5", "1,234.5"), and a comma as decimal mark with points
// grouping thousands ("12,5", "1.234,5"). A field may fit both ("7", "1.234", "1,234"); a column
// is read in the family all its fields fit.
class CsvNumber
{
public:
    enum Family : std::uint8_t { Point = 1, Comma = 2 };

    struct Shape
    {
        bool missing = false;      // empty, or a word for a missing value (NA, N/A, NaN, null, -)
        bool percent = false;      // ends in '%'
        std::uint8_t families = 0; // the families it reads in; 0: no number
        bool hasPoint = false;     // a point in the number
        bool hasComma = false;     // a comma in the number
    };

    // The shape of the field [begin, end); spaces and tabs around it do not count.
    static Shape shape(const char* begin, const char* end);

    // The field's number read in `family`, which its shape fits; a missing value is a quiet NaN.
    // Read as the data file's numbers are, as a double narrowed to float.
    static float value(const char* begin, const char* end, Family family);
    // The same number before it is narrowed to float.
    static double exactValue(const char* begin, const char* end, Family family);
};
