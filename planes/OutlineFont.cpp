#include "view/OpenGL.h"

#include "planes/OutlineFont.h"

void OutlineFont::create(int height, const char* faceName, int weight)
{
    (void)height;
    (void)faceName;
    (void)weight;
}

void OutlineFont::print(const char* text) const
{
    (void)text;
}
