#include "planes/TargaImage.h"

TargaImage::~TargaImage()
{
    release();
}

bool TargaImage::load(const char* path)
{
    (void)path;
    return false;
}

void TargaImage::release()
{
    delete[] pixels;
    pixels = nullptr;
}

bool TargaImage::flipVertical()
{
    return pixels != nullptr;
}

void TargaImage::swapRedBlue() {}
