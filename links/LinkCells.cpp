#include "links/LinkCells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace LinkCells {

namespace {

// Pixels far off the view are clamped, so cell numbers stay in range; such ends share cells
// only with ends as far off.
constexpr float farPixel = 1.0e6f;

// The pixel column and row of each end, or unplaced.
struct EndPixels
{
    std::vector<std::int32_t> ax, ay, bx, by;
    std::vector<std::uint8_t> placed;
};

EndPixels pixelsOf(const std::vector<Point3>& first, const std::vector<Point3>& second,
                   const Screen& screen)
{
    const std::size_t n = std::min(first.size(), second.size());
    EndPixels ends;
    ends.ax.resize(n);
    ends.ay.resize(n);
    ends.bx.resize(n);
    ends.by.resize(n);
    ends.placed.resize(n);
    const auto whole = [](float p) {
        return static_cast<std::int32_t>(std::floor(std::clamp(p, -farPixel, farPixel)));
    };
    for (std::size_t i = 0; i < n; ++i) {
        float ax = 0.0f;
        float ay = 0.0f;
        float bx = 0.0f;
        float by = 0.0f;
        const bool placed = toPixel(screen, first[i], ax, ay) && toPixel(screen, second[i], bx, by);
        ends.placed[i] = placed ? 1 : 0;
        if (!placed)
            continue;
        ends.ax[i] = whole(ax);
        ends.ay[i] = whole(ay);
        ends.bx[i] = whole(bx);
        ends.by[i] = whole(by);
    }
    return ends;
}

// A cell pair: the cells of both ends and the group.
struct Key
{
    std::int32_t ax, ay, bx, by, group;
    bool operator==(const Key& o) const
    {
        return ax == o.ax && ay == o.ay && bx == o.bx && by == o.by && group == o.group;
    }
};

std::uint64_t hashOf(const Key& k)
{
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (const std::int32_t v : {k.ax, k.ay, k.bx, k.by, k.group}) {
        h ^= static_cast<std::uint32_t>(v);
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    return h;
}

// Open addressing over a table a power of two in size, at most half full.
class CellTable
{
public:
    explicit CellTable(int capacity)
    {
        std::size_t size = 16;
        while (size < static_cast<std::size_t>(capacity) * 2)
            size *= 2;
        keys.resize(size);
        ids.assign(size, -1);
        mask = size - 1;
    }
    // The number of the cell pair `k`, a new one if it is not there yet.
    int find(const Key& k, bool& added)
    {
        std::size_t at = static_cast<std::size_t>(hashOf(k)) & mask;
        while (ids[at] >= 0) {
            if (keys[at] == k) {
                added = false;
                return ids[at];
            }
            at = (at + 1) & mask;
        }
        keys[at] = k;
        ids[at] = count++;
        added = true;
        return ids[at];
    }
    int size() const { return count; }

private:
    std::vector<Key> keys;
    std::vector<int> ids;
    std::size_t mask = 0;
    int count = 0;
};

} // namespace

bool toPixel(const Screen& screen, const Point3& p, float& px, float& py)
{
    const float* m = screen.clip;
    const float cx = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float cy = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float cw = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (!(cw > 0.0f) || !std::isfinite(cx) || !std::isfinite(cy))
        return false;
    px = screen.x + (cx / cw * 0.5f + 0.5f) * screen.width;
    py = screen.y + (cy / cw * 0.5f + 0.5f) * screen.height;
    return std::isfinite(px) && std::isfinite(py);
}

Merged merge(const std::vector<Point3>& first, const std::vector<Point3>& second,
             const std::vector<int>* group, const Screen& screen, int maxCurves)
{
    Merged merged;
    const std::size_t n = std::min(first.size(), second.size());
    if (n < 2)
        return merged;
    const EndPixels ends = pixelsOf(first, second, screen);
    const int unplaced =
        static_cast<int>(std::count(ends.placed.begin(), ends.placed.end(), std::uint8_t{0}));
    const int budget = std::max(maxCurves - unplaced, 1);

    // Per link, its cell pair's number; -1 for a link drawn alone.
    std::vector<int> cellOf(n, -1);
    int cells = 0;
    int cell = smallestCell;
    for (;; cell *= 2) {
        // cells are whole powers of two in pixels, so a cell is a shift of the pixel
        int shift = 0;
        while ((1 << shift) < cell)
            ++shift;
        CellTable table(cell >= largestCell ? static_cast<int>(n) : budget);
        bool over = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!ends.placed[i]) {
                cellOf[i] = -1;
                continue;
            }
            const Key k{ends.ax[i] >> shift, ends.ay[i] >> shift, ends.bx[i] >> shift,
                        ends.by[i] >> shift, group && i < group->size() ? (*group)[i] : 0};
            bool added = false;
            cellOf[i] = table.find(k, added);
            if (added && table.size() > budget && cell < largestCell) {
                over = true;
                break;
            }
        }
        if (!over) {
            cells = table.size();
            break;
        }
    }

    const int placed = static_cast<int>(n) - unplaced;
    if (cells == placed)
        return merged; // no cell pair holds two links

    std::vector<int> count(static_cast<std::size_t>(cells), 0);
    std::vector<int> firstLink(static_cast<std::size_t>(cells), -1);
    for (std::size_t i = 0; i < n; ++i) {
        const int c = cellOf[i];
        if (c < 0)
            continue;
        if (count[static_cast<std::size_t>(c)]++ == 0)
            firstLink[static_cast<std::size_t>(c)] = static_cast<int>(i);
    }
    std::vector<std::pair<int, int>> drawn; // (width step, link)
    drawn.reserve(static_cast<std::size_t>(cells + unplaced));
    std::vector<int> rowsOf(n, 1);
    for (int c = 0; c < cells; ++c) {
        const int link = firstLink[static_cast<std::size_t>(c)];
        rowsOf[static_cast<std::size_t>(link)] = count[static_cast<std::size_t>(c)];
        drawn.emplace_back(widthStep(count[static_cast<std::size_t>(c)]), link);
    }
    for (std::size_t i = 0; i < n; ++i)
        if (!ends.placed[i])
            drawn.emplace_back(0, static_cast<int>(i));
    std::sort(drawn.begin(), drawn.end());
    merged.cell = cell;
    merged.drawn.reserve(drawn.size());
    merged.rows.reserve(drawn.size());
    for (const auto& [step, link] : drawn) {
        merged.drawn.push_back(link);
        merged.rows.push_back(rowsOf[static_cast<std::size_t>(link)]);
    }
    return merged;
}

int widthStep(int rows)
{
    // one, two, up to 4, 16, 64, 256, 1024 rows, and more
    static constexpr int bounds[] = {1, 2, 4, 16, 64, 256, 1024};
    int step = 0;
    for (const int bound : bounds) {
        if (rows <= bound)
            return step;
        ++step;
    }
    return step;
}

float lineWidth(int rows)
{
    return 1.2f + 0.8f * static_cast<float>(widthStep(rows));
}

} // namespace LinkCells
