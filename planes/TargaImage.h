#pragma once

#include <cstdint>

// A TGA file read into bottom-up rows of R, G, B (, A) bytes, ready for glTexImage2D.
class TargaImage
{
public:
    TargaImage() = default;
    virtual ~TargaImage();
    TargaImage(const TargaImage&) = delete;
    TargaImage& operator=(const TargaImage&) = delete;

    // Reads an uncompressed or run-length true-colour (24/32 bit) or grey TGA file. True when a
    // pixel buffer was filled. On false (missing file, anything but a regular file, unsupported
    // type or depth, colour map, empty or over-large picture, or a file that ends early or
    // overruns its own pixels) every field is back at its initial value: `pixels` null, width,
    // height and size 0.
    // Grey files keep their 3 or 4 bytes per pixel as read while announcing 8 bits per pixel.
    bool load(const char* path);
    // The same, but a picture whose header asks for more than `maxPixelCount` pixels is refused
    // before anything is decoded. `headerPixelCount`, when given, receives the width x height the
    // header asked for (0 when no header was read), so a caller can tell that refusal apart.
    bool load(const char* path, int64_t maxPixelCount, int64_t* headerPixelCount);
    // Bytes each pixel holds in `pixels` (3 or 4; a grey file keeps its own), 0 when empty.
    int storedBytesPerPixel() const
    {
        const long count = long(width) * long(height);
        return pixels && count > 0 ? int(size / count) : 0;
    }
    void release();
    // Both work on 24- and 32-bit pixels only, never past `size` bytes.
    bool flipVertical();
    void swapRedBlue();

    uint8_t bitsPerPixel = 0; // 24, 32 or 8
    uint8_t format = 0;       // 0 RGB, 1 RGBA, 2 grey
    uint8_t* pixels = nullptr;
    uint16_t width = 0;
    uint16_t height = 0;
    int32_t size = 0; // bytes in pixels
};
