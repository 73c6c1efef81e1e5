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

    // True when a pixel buffer was filled; on false `pixels` is null.
    bool load(const char* path);
    void release();
    bool flipVertical();
    void swapRedBlue();

    uint8_t bitsPerPixel = 0; // 24, 32 or 8
    uint8_t format = 0;       // 0 RGB, 1 RGBA, 2 grey
    uint8_t* pixels = nullptr;
    uint16_t width = 0;
    uint16_t height = 0;
    int32_t size = 0; // bytes in pixels
};
