/*
 * Loads region pictures on demand under a shared pixel budget and hands out slot numbers for them.
 * A file name leads to a slot through a hash, and the slot leads to the picture; pictures are only
 * ever appended, so a slot stays valid for the object's life.
 */
#include "planes/RegionPictures.h"

#include <algorithm>

int64_t RegionPictures::budgetFor(int64_t mapPixels)
{
    constexpr int64_t planePixels = int64_t(1024) * 768;
    return 4 * std::max(mapPixels, planePixels);
}

RegionPictures::Lookup RegionPictures::find(const QString& fileName, const QByteArray& path)
{
    Lookup result;
    const auto known = slotOfFile.constFind(fileName);
    if (known != slotOfFile.constEnd()) {
        result.slot = known.value();
        return result;
    }
    result.first = true;
    auto picture = std::make_unique<TargaImage>();
    const int64_t left = budget - kept;
    int64_t asked = 0;
    if (picture->load(path.constData(), left, &asked)) {
        kept += int64_t(picture->width) * picture->height;
        result.slot = static_cast<int>(images.size());
        images.push_back(std::move(picture));
    } else if (asked > left) {
        // A failed load with asked no larger than left gives no message, just slot -1.
        result.refusal = QStringLiteral("region picture %1 left out: its %2 pixels would take "
                                        "the map's region pictures past %3 pixels")
                             .arg(fileName)
                             .arg(asked)
                             .arg(budget);
    }
    // Failures are stored too, as -1, so a bad file is not tried again for its next row and its
    // refusal is reported once.
    slotOfFile.insert(fileName, result.slot);
    return result;
}

void RegionPictures::forgetNames()
{
    slotOfFile = {};
}

const TargaImage& RegionPictures::image(int slot) const
{
    if (slot < 0 || slot >= count())
        return empty;
    return *images[static_cast<size_t>(slot)];
}
