#pragma once

// Numbers of the data file, read as the C library's atof reads them in the "C" locale: a point
// is the decimal separator whatever locale the process runs in.
namespace NumberReader {

// The number at the start of the bytes [begin, end), which need no terminating NUL: leading
// white space skipped, then a sign, digits, a point and an exponent, a hexadecimal number
// ("0x1A") or "inf"/"nan"; reading stops at the first byte that does not fit, and no number
// gives 0. Read as a double and narrowed to float, as atof's result stored in a float is (so
// 1e39 gives infinity).
float readFloat(const char* begin, const char* end);
// The same number before it is narrowed to float.
double readDouble(const char* begin, const char* end);

// Whether the field writes more significant digits than a float keeps for every number (six),
// so that the float may not read back as what the file says: 83237124 is held as 83237120.
// Counts the digits of the mantissa after its leading zeros; the rest of the field is ignored.
bool beyondFloat(const char* begin, const char* end);

} // namespace NumberReader
