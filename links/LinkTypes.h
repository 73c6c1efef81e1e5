#pragma once

#include <vector>

class planeBase;

// Which item of a plane stands for a table row.
struct LinkEntry
{
    int row = 0;
    int item = 0;
};

// One plane's items, one entry per table row (entry k has row k).
struct LinkRecord
{
    planeBase* plane = nullptr; // not owned
    std::vector<LinkEntry> entries;
};

// A link between two neighbouring planes of the chain.
struct LinkPair
{
    int itemA = 0;
    int itemB = 0;

    friend bool operator==(const LinkPair& a, const LinkPair& b)
    {
        return a.itemA == b.itemA && a.itemB == b.itemB;
    }
};
