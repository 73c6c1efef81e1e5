#include "view/OpenGL.h"

#include "planes/planeBar.h"

void planeBar::setData(std::vector<int> newColumns, DataTable* source)
{
    (void)newColumns;
    (void)source;
}

void planeBar::drawContent() {}

void planeBar::hitTest(float u, float v)
{
    (void)u;
    (void)v;
    highlighted = -1;
}

void planeBar::drawGridLine(float y, int which)
{
    (void)y;
    (void)which;
}

void planeBar::drawBarLabel(float x, float parity, const QString& text)
{
    (void)x;
    (void)parity;
    (void)text;
}
