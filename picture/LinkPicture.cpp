/*
 * Pairs a stored frame with the key it was drawn under, and copies it back only on a match.
 */
#include "picture/LinkPicture.h"

bool LinkPicture::restore(const LinkPictureKey& key, unsigned int to)
{
    if (!frame.holds() || !key.sameAs(drawnUnder) || !frame.restore(to))
        return false;
    ++reuses;
    return true;
}

bool LinkPicture::keep(const LinkPictureKey& key, unsigned int from, int links)
{
    // A failed store leaves the old key and count.
    if (!frame.store(from, key.viewport))
        return false;
    drawnUnder = key;
    linkCount = links;
    return true;
}
