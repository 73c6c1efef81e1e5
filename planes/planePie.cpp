#include "view/OpenGL.h"

#include "planes/planePie.h"

void planePie::setData(std::vector<int> newColumns, DataTable* source)
{
    (void)newColumns;
    (void)source;
}

void planePie::drawContent() {}

void planePie::hitTest(float u, float v)
{
    (void)u;
    (void)v;
    highlighted = -1;
}

void planePie::addColourSet(int a, int b)
{
    (void)a;
    (void)b;
}

void planePie::emitSliceVertices(int steps, int startDegrees, int endDegrees)
{
    (void)steps;
    (void)startDegrees;
    (void)endDegrees;
}

void planePie::drawLegend() {}
