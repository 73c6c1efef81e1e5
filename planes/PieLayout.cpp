#include "planes/PieLayout.h"

#include "data/DataTable.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double degreesToRadians = 3.14159265358979323846 / 180.0;

// Whole degrees towards zero, kept in a range where the conversion is defined.
int truncDegrees(double degrees)
{
    // NaN passes through clamp(), and converting it to int is undefined, so it has to be caught
    // first.
    if (!std::isfinite(degrees))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(degrees, -1.0e6, 1.0e6)));
}

} // namespace

PieLayout::PieLayout(std::vector<float> s, float t) : sums(std::move(s)), total(t)
{
    empty = !(std::isfinite(total) && total != 0.0f);
    starts.resize(sums.size(), 0.0f);
    ends.resize(sums.size(), 0.0f);
    if (empty)
        return;
    // Sums 1, 1, 2 with total 4 have angles 90, 90, 180, which gives starts 0, 90, 180 and ends
    // 90, 180, 360.
    float running = 0.0f;
    for (size_t j = 0; j < sums.size(); ++j) {
        starts[j] = running;
        running += angle(static_cast<int>(j));
        ends[j] = running;
    }
    // Rounding can leave the running sum just short of 360, and hitTest() would find no slice for
    // a click in that gap.
    if (!ends.empty())
        ends.back() = 360.0f;
}

void PieLayout::columnSums(const DataTable& table, const std::vector<int>& columns,
                           std::vector<float>& sums, float& total)
{
    // Sums are indexed by position in the list, not by column number, so a column listed twice
    // gets two sums and counts twice in the total.
    sums.assign(columns.size(), 0.0f);
    total = 0.0f;
    for (int row = 0; row < table.getRowCount(); ++row) {
        for (size_t j = 0; j < columns.size(); ++j) {
            const float value = table.getValue(row, columns[j]);
            // A missing value counts in no sum.
            if (std::isnan(value))
                continue;
            sums[j] = value + sums[j];
            total = total + value;
        }
    }
}

float PieLayout::angle(int slice) const
{
    if (empty || slice < 0 || slice >= sliceCount())
        return 0.0f;
    const float a = sums[static_cast<size_t>(slice)] / total * 360.0f;
    // A tiny total can make the quotient overflow, and an infinite angle would spoil the start of
    // each later slice.
    return std::isfinite(a) ? a : 0.0f;
}

float PieLayout::start(int slice) const
{
    if (slice <= 0 || sums.empty())
        return 0.0f;
    // Past the last slice: the sum of all angles, as the running sum would give.
    if (slice >= sliceCount())
        return starts.back() + angle(sliceCount() - 1);
    return starts[static_cast<size_t>(slice)];
}

float PieLayout::end(int slice) const
{
    if (slice < 0 || slice >= sliceCount())
        return 0.0f;
    return ends[static_cast<size_t>(slice)];
}

Point3 PieLayout::anchor(int slice) const
{
    if (empty)
        return {centreX, centreY, 0.0f};
    const double middle = (start(slice) + angle(slice) / 2.0f) * degreesToRadians;
    return {static_cast<float>(centreX + 0.125 * std::cos(middle)),
            static_cast<float>(centreY + 0.165 * std::sin(middle)), 0.0f};
}

std::vector<Point3> PieLayout::anchors() const
{
    std::vector<Point3> points;
    for (int j = 0; j < sliceCount(); ++j)
        points.push_back(anchor(j));
    return points;
}

QString PieLayout::shareText(int slice) const
{
    float share = 0.0f;
    if (!empty && slice >= 0 && slice < sliceCount())
        share = sums[static_cast<size_t>(slice)] / total * 100.0f;
    // A sum of 0 over a negative total gives negative zero, which would be written as "-0".
    if (!std::isfinite(share) || share == 0.0f)
        share = 0.0f;
    return QString::number(static_cast<double>(share), 'g', 6);
}

int PieLayout::steps(int slice) const
{
    // Sums 3 and -1 have total 2, so the first slice's angle is 540; half of that is 270, which
    // the cap brings down to 180.
    return std::min(truncDegrees(angle(slice) * 0.5), 180);
}

int PieLayout::startDegrees(int slice) const
{
    return truncDegrees(start(slice));
}

int PieLayout::endDegrees(int slice) const
{
    return truncDegrees(end(slice));
}

Point3 PieLayout::rim(float degrees)
{
    const double a = static_cast<double>(degrees) * degreesToRadians;
    return {static_cast<float>(centreX + radiusX * std::cos(a)),
            static_cast<float>(centreY + radiusY * std::sin(a)), 0.0f};
}

std::vector<Point3> PieLayout::sliceVertices(int steps, int startDegrees, int endDegrees)
{
    std::vector<Point3> vertices;
    vertices.push_back({centreX, centreY, 0.0f});
    int a = startDegrees;
    // Steps 3 from 0 to 7 degrees gives rim points at 0, 2, 4 and 7: the last stride goes straight
    // to the end, whatever truncation left over.
    for (int i = 0; i <= steps; ++i) {
        vertices.push_back(rim(static_cast<float>(a)));
        if (i == steps - 1)
            a = endDegrees;
        else if (i < steps)
            a += 2;
    }
    vertices.push_back({centreX, centreY, 0.0f});
    return vertices;
}

int PieLayout::hitTest(float u, float v) const
{
    if (empty)
        return -1;
    const double dx = static_cast<double>(u) - centreX;
    const double dy = static_cast<double>(v) - centreY;
    // Dividing by the radii first gives the angle rim() takes, which differs from the plain angle
    // because the ellipse is not a circle.
    double t = std::atan2(dy / radiusY, dx / radiusX) / degreesToRadians;
    if (t < 0.0)
        t += 360.0;
    for (int j = 0; j < sliceCount(); ++j) {
        if (static_cast<double>(ends[static_cast<size_t>(j)]) <= t)
            continue;
        // The click lies on the ray from the centre to this rim point, so being inside the box
        // they span means being inside the ellipse.
        const double rimX = centreX + radiusX * std::cos(t * degreesToRadians);
        const double rimY = centreY + radiusY * std::sin(t * degreesToRadians);
        const bool insideX =
            std::min<double>(centreX, rimX) < u && u < std::max<double>(centreX, rimX);
        const bool insideY =
            std::min<double>(centreY, rimY) < v && v < std::max<double>(centreY, rimY);
        return insideX && insideY ? j : -1;
    }
    return -1;
}

void PieLayout::separate(int a, int& b)
{
    // With a and b in 0..254 the result stays a valid channel value: a = 50, b = 60 gives b = 160,
    // and a = 140, b = 130 gives b = 30.
    if (b - 20 < a && a < b + 20)
        b = a > 130 ? b - 100 : b + 100;
}

std::vector<QColor> PieLayout::colourSet(int a, int b)
{
    return {QColor(a, a, a), QColor(a, a, b), QColor(a, b, a), QColor(a, b, b),
            QColor(b, a, a), QColor(b, a, b), QColor(b, b, a), QColor(b, b, b)};
}

std::vector<QColor> PieLayout::colours(int sliceCount, const std::function<int()>& random)
{
    std::vector<QColor> result;
    const int groups = std::max(sliceCount, 0) / 8 + 1;
    for (int g = 0; g < groups; ++g) {
        const int a = random() % 255;
        int b = random() % 255;
        separate(a, b);
        const std::vector<QColor> set = colourSet(a, b);
        result.insert(result.end(), set.begin(), set.end());
    }
    return result;
}

RowItems PieLayout::rowSlices(const DataTable& table, const std::vector<int>& columns)
{
    RowItems record;
    record.rows = table.getRowCount();
    const bool small = columns.size() < RowItems::smallNone;
    if (small)
        record.smallItems.reserve(static_cast<std::size_t>(record.rows));
    else
        record.items.reserve(static_cast<std::size_t>(record.rows));
    for (int r = 0; r < record.rows; ++r) {
        int best = 0;
        float max = 0.0f;
        bool present = false;
        for (std::size_t j = 0; j < columns.size(); ++j) {
            const float value = table.getValue(r, columns[j]);
            // A missing value stands in no slice.
            present = present || !std::isnan(value);
            if (value > max) {
                max = value;
                best = static_cast<int>(j);
            }
        }
        if (!present && !columns.empty())
            best = RowItems::none;
        if (small)
            record.smallItems.push_back(best == RowItems::none ? RowItems::smallNone
                                                               : static_cast<std::uint8_t>(best));
        else
            record.items.push_back(best);
    }
    return record;
}

std::uint32_t PieLayout::colourSeed(const DataTable& table, const std::vector<int>& columns)
{
    // FNV-1a over each column's position and name.
    std::uint32_t hash = 2166136261u;
    const auto mix = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 16777619u;
    };
    for (int c : columns) {
        for (int shift = 0; shift < 32; shift += 8)
            mix(static_cast<unsigned char>(static_cast<std::uint32_t>(c) >> shift));
        if (c >= 0 && static_cast<std::size_t>(c) < table.columnNames.size()) {
            for (char byte : table.columnNames[static_cast<std::size_t>(c)].toUtf8())
                mix(static_cast<unsigned char>(byte));
        }
        mix(0);
    }
    return hash;
}
