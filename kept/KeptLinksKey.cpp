#include "kept/KeptLinksKey.h"

#include <cstring>

namespace {

template <typename T> bool sameBytes(const T* a, const T* b, std::size_t count)
{
    // An empty vector's data() may be null, which memcmp must not be given even for zero bytes.
    return count == 0 || std::memcmp(a, b, count * sizeof(T)) == 0;
}

} // namespace

bool KeptLinksKey::sameAs(const KeptLinksKey& other) const
{
    return viewport == other.viewport &&
           sameBytes(projection.data(), other.projection.data(), projection.size()) &&
           sameBytes(modelview.data(), other.modelview.data(), modelview.size()) &&
           planeSet == other.planeSet && poses.size() == other.poses.size() &&
           sameBytes(poses.data(), other.poses.data(), poses.size()) &&
           highlightRecord == other.highlightRecord && highlightItem == other.highlightItem &&
           rowCount == other.rowCount && pickVersion == other.pickVersion &&
           bundleVersion == other.bundleVersion && moving == other.moving &&
           movingBudget == other.movingBudget && mergedCurveBudget == other.mergedCurveBudget;
}
