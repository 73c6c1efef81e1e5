/*
 * Keeps for each pixel the share of the background still showing, and multiplies it down as discs
 * are laid. Both add() calls end in lay(), which fetches a ready-made mask for the rounded
 * diameter, stamps it where it meets the picture and widens the touched rectangle. Discs with
 * their own colour are also blended into a second buffer, so for them the laying order matters.
 * The rgba() calls then turn what has been laid so far into bytes and change nothing.
 */
#include "planes/ScatterSplat.h"

#include <algorithm>
#include <cmath>

// Negative sizes become 0, giving an empty picture. The buffer's size is worked out from the
// members, so they must stay declared before it.
ScatterSplat::ScatterSplat(int width, int height)
    : w(std::max(width, 0)), h(std::max(height, 0)),
      clear(static_cast<size_t>(w) * static_cast<size_t>(h), 1.0f)
{
}

std::vector<float> ScatterSplat::discMask(int diameter, int& size)
{
    const int d = std::max(diameter, 1);
    // a pixel more on each side for the smoothed rim; the centre falls on a pixel centre for an
    // odd diameter and on a pixel corner for an even one
    size = d + 2;
    const float centre = static_cast<float>(size) / 2.0f;
    const float radius = static_cast<float>(d) / 2.0f;
    std::vector<float> mask(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - centre;
            const float dy = static_cast<float>(y) + 0.5f - centre;
            // Cover falls from 1 to 0 over one pixel across the rim. For diameter 1 the middle
            // pixel gets 0.5 - 0 + 0.5 = 1 and its side neighbours, a pixel away, 0; for diameter
            // 2 the four middle pixels get about 0.79 each.
            const float cover = radius - std::sqrt(dx * dx + dy * dy) + 0.5f;
            mask[static_cast<size_t>(y * size + x)] = std::clamp(cover, 0.0f, 1.0f);
        }
    }
    return mask;
}

// The reference returned can dangle once a later call with a larger diameter grows the cache, so
// use it before asking for another mask. The diameter must not be negative, as it serves as the
// index.
const std::vector<float>& ScatterSplat::maskFor(int diameter, int& size)
{
    const auto at = static_cast<size_t>(diameter);
    if (at >= masks.size()) {
        masks.resize(at + 1);
        maskSizes.resize(at + 1, 0);
    }
    // An empty entry means not made yet: a finished mask has at least 3 x 3 values.
    if (masks[at].empty())
        masks[at] = discMask(diameter, maskSizes[at]);
    size = maskSizes[at];
    return masks[at];
}

void ScatterSplat::add(float x, float y, float diameter, float alpha)
{
    lay(x, y, diameter, alpha, nullptr);
}

void ScatterSplat::add(float x, float y, float diameter, float alpha,
                       const std::array<float, 3>& colour)
{
    // Allocated on first use, so a picture of plain discs does without these three floats per
    // pixel.
    if (paint.empty())
        paint.assign(clear.size() * 3, 0.0f);
    lay(x, y, diameter, alpha, colour.data());
}

void ScatterSplat::lay(float x, float y, float diameter, float alpha, const float* colour)
{
    // far outside, or not placed: nothing to lay (and no pixel number to overflow)
    constexpr float far = 1e7f;
    // The comparisons are negated so that NaN, which fails them all, is turned away too;
    // ScatterLayout marks rows left out that way.
    if (!(std::fabs(x) < far) || !(std::fabs(y) < far) || !(diameter > 0.0f) || !(alpha > 0.0f))
        return;
    // The cap bounds both the mask's size and the number of masks cached; a diameter below 1 still
    // lays one pixel.
    const int d = std::max(1, static_cast<int>(std::lround(std::min(diameter, 256.0f))));
    int size = 0;
    const std::vector<float>& mask = maskFor(d, size);
    // The mask's centre lies on a pixel centre for an odd diameter and on a pixel corner for an
    // even one; its lower-left pixel follows from the nearest such place to (x, y).
    const float half = static_cast<float>(size) / 2.0f;
    // With diameter 1 (size 3) and x = 10.3 this is floor(9.3) = 9, so the disc fills pixel 10.
    // With diameter 4 (size 6) it is floor(7.8) = 7, which centres the disc on the corner at 10.
    const int maskLeft = static_cast<int>(std::floor(x - half + 0.5f));
    const int maskBottom = static_cast<int>(std::floor(y - half + 0.5f));
    const float a = std::min(alpha, 1.0f);
    const int x0 = std::max(maskLeft, 0);
    const int x1 = std::min(maskLeft + size, w);
    const int y0 = std::max(maskBottom, 0);
    const int y1 = std::min(maskBottom + size, h);
    // A disc wholly outside leaves the touched rectangle as it was.
    if (x0 >= x1 || y0 >= y1)
        return;
    for (int py = y0; py < y1; ++py) {
        const float* row = mask.data() + static_cast<size_t>((py - maskBottom) * size);
        const size_t first = static_cast<size_t>(py) * static_cast<size_t>(w);
        float* out = clear.data() + first;
        if (!colour) {
            // Two discs of cover 0.5 leave 0.5 x 0.5 = 0.25 clear, an opacity of 0.75.
            for (int px = x0; px < x1; ++px)
                out[px] *= 1.0f - a * row[px - maskLeft];
            continue;
        }
        // the disc over what lies under it: its colour by its cover, theirs by what it leaves
        float* tint = paint.data() + first * 3;
        for (int px = x0; px < x1; ++px) {
            const float cover = a * row[px - maskLeft];
            out[px] *= 1.0f - cover;
            float* p = tint + static_cast<size_t>(px) * 3;
            // Red at cover 0.5 over blue at 0.5 stores red 0.5 and blue 0.25.
            p[0] = colour[0] * cover + p[0] * (1.0f - cover);
            p[1] = colour[1] * cover + p[1] * (1.0f - cover);
            p[2] = colour[2] * cover + p[2] * (1.0f - cover);
        }
    }
    // Equal edges mean nothing is laid yet; taking the minimum with those zeros would stretch the
    // rectangle to the picture's corner.
    if (right == left) {
        left = x0;
        right = x1;
        bottom = y0;
        top = y1;
    } else {
        left = std::min(left, x0);
        right = std::max(right, x1);
        bottom = std::min(bottom, y0);
        top = std::max(top, y1);
    }
}

float ScatterSplat::clearAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= w || y >= h)
        return 1.0f;
    return clear[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
}

ScatterSplat::Box ScatterSplat::touched() const
{
    return {left, bottom, right - left, top - bottom};
}

ScatterSplat::Box ScatterSplat::inside(const Box& box) const
{
    // Each far edge is clamped from the near one up, so a box outside the picture comes out with
    // width or height 0, never negative.
    const int x0 = std::clamp(box.x, 0, w);
    const int x1 = std::clamp(box.x + box.width, x0, w);
    const int y0 = std::clamp(box.y, 0, h);
    const int y1 = std::clamp(box.y + box.height, y0, h);
    return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<std::uint8_t> ScatterSplat::rgba(std::uint8_t red, std::uint8_t green,
                                             std::uint8_t blue, const Box& box) const
{
    const Box in = inside(box);
    const int x0 = in.x;
    const int x1 = in.x + in.width;
    const int y0 = in.y;
    const int y1 = in.y + in.height;
    // Rows are packed to the clipped width, so a box reaching over the edge yields fewer pixels
    // than it asks for.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(in.width * in.height) * 4);
    std::uint8_t* out = pixels.data();
    for (int y = y0; y < y1; ++y) {
        const float* row = clear.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = x0; x < x1; ++x) {
            out[0] = red;
            out[1] = green;
            out[2] = blue;
            // rounded to the nearest byte; the value lies in 0 to 255
            out[3] = static_cast<std::uint8_t>((1.0f - row[x]) * 255.0f + 0.5f);
            out += 4;
        }
    }
    return pixels;
}

std::vector<std::uint8_t> ScatterSplat::rgba(std::uint8_t red, std::uint8_t green,
                                             std::uint8_t blue) const
{
    return rgba(red, green, blue, {0, 0, w, h});
}

std::vector<std::uint8_t> ScatterSplat::rgba(const Box& box) const
{
    if (paint.empty())
        return rgba(0, 0, 0, box);
    const Box in = inside(box);
    const int x0 = in.x;
    const int x1 = in.x + in.width;
    const int y0 = in.y;
    const int y1 = in.y + in.height;
    std::vector<std::uint8_t> pixels(static_cast<size_t>(in.width * in.height) * 4);
    std::uint8_t* out = pixels.data();
    const auto byte = [](float v) {
        // Clamped because rounding in the two buffers can push the quotient slightly past 1, which
        // would not fit a byte.
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    for (int y = y0; y < y1; ++y) {
        const size_t first = static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = x0; x < x1; ++x) {
            const float opacity = 1.0f - clear[first + static_cast<size_t>(x)];
            const float* p = paint.data() + (first + static_cast<size_t>(x)) * 3;
            // the colours were laid weighted by their cover: undone, blending weights them again
            const float unweight = opacity > 0.0f ? 1.0f / opacity : 0.0f;
            out[0] = byte(p[0] * unweight);
            out[1] = byte(p[1] * unweight);
            out[2] = byte(p[2] * unweight);
            out[3] = byte(opacity);
            out += 4;
        }
    }
    return pixels;
}
