#include "kept/KeptLinks.h"

bool KeptLinks::restore(const KeptLinksKey& key, unsigned int to)
{
    if (!frame.holds() || !key.sameAs(drawnUnder) || !frame.restore(to))
        return false;
    ++reuses;
    return true;
}

bool KeptLinks::keep(const KeptLinksKey& key, unsigned int from, int links, int curves)
{
    if (!frame.store(from, key.viewport))
        return false;
    drawnUnder = key;
    linkCount = links;
    curveCount = curves < 0 ? links : curves;
    return true;
}
