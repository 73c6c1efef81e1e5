#include "planes/Unprojection.h"

namespace Unprojection {

Point3 toEye(float x, float y, float depth, float width, float height, const float projection[16])
{
    // Element p_rc (row r, column c) of a column-major matrix is m[c * 4 + r].
    const float p00 = projection[0];
    const float p11 = projection[5];
    const float p22 = projection[10];
    const float p23 = projection[14];
    const float p32 = projection[11];

    const float nx = 2.0f * x / width - 1.0f;
    const float ny = 1.0f - 2.0f * y / height;
    const float nz = 2.0f * depth - 1.0f;
    const float w = nz / p23 - p22 / (p32 * p23);
    return {nx / (p00 * w), ny / (p11 * w), 1.0f / (p32 * w)};
}

} // namespace Unprojection
