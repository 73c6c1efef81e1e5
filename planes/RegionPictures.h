#pragma once

#include "planes/TargaImage.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// The region pictures of one map plane. Each distinct file is read once, and every row naming it
// shares that one picture (and so its texture and the pixels the hit test reads). Together the
// pictures kept hold at most `budget` pixels: a picture that would pass it is refused from its
// header, before anything is decoded, and the rows naming it show no picture.
class RegionPictures
{
public:
    explicit RegionPictures(int64_t pixelBudget) : budget(pixelBudget) {}

    // The budget of a map whose base picture has `mapPixels` pixels: four such pictures, and
    // never less than four of the plane's own 1024 x 768 texture (a small or missing base
    // picture does not starve the regions).
    static int64_t budgetFor(int64_t mapPixels);

    // What asking for one file gave.
    struct Lookup
    {
        int slot = -1;      // index into images(); -1 for none
        bool first = false; // the file was read (or refused) by this call
        QString refusal;    // set when this call refused the picture for the budget
    };
    // The picture of `fileName` (the key rows share), read from `path` the first time. A file
    // that cannot be read, or is refused, gets no slot: every row naming it gets -1.
    Lookup find(const QString& fileName, const QByteArray& path);
    // Drops the names looked up so far, once no more will be: the pictures and slots stay.
    void forgetNames();

    // The picture of a slot; an empty picture for -1 or an unknown slot.
    const TargaImage& image(int slot) const;
    int count() const { return static_cast<int>(images.size()); }
    int64_t pixelsKept() const { return kept; }

    const int64_t budget;

private:
    std::vector<std::unique_ptr<TargaImage>> images;
    QHash<QString, int> slotOfFile;
    int64_t kept = 0;
    TargaImage empty;
};
