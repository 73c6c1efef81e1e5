#pragma once

#include "planes/RowItems.h"

#include <utility>

class planeBase;

// Which item of one plane stands for each table row, and the plane.
struct LinkRecord : RowItems
{
    planeBase* plane = nullptr; // not owned

    LinkRecord() = default;
    explicit LinkRecord(RowItems mapping) : RowItems(std::move(mapping)) {}
};

// A link between two neighbouring planes of the chain: the row's item on each plane.
struct LinkPair
{
    int itemA = 0;
    int itemB = 0;
    // The table row the link stands for; -1 when not known. Links are equal by their items.
    int row = -1;

    friend bool operator==(const LinkPair& a, const LinkPair& b)
    {
        return a.itemA == b.itemA && a.itemB == b.itemB;
    }
};
