#pragma once

#include <QString>

// Numbers as the user wrote them. Cells keep floats, which hold about seven significant digits;
// what is shown or written back for the user is the shortest decimal that reads back as the
// same number, so 9.7 stays 9.7 rather than 9.69999980926.
namespace NumberText {

// The double nearest the shortest decimal that reads back as `value`: 9.7 for the float that
// holds 9.69999980926. Narrowed to a float it is `value` again.
double widened(float value);

// `number` in the shortest decimal that reads back as the same float, or double: 9.7 for the
// float that holds 9.69999980926, 212321000 for the float that holds 212320992, 83237124 for the
// double. Without an exponent from 0.00001 to below 1e15; infinity and NaN as "inf" and "nan".
QString shortest(float number);
QString shortest(double number);

} // namespace NumberText
