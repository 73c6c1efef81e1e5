#pragma once

#include "panel/PlaneTab.h"

// The landscape tab: a map always reads the same columns, so it has no choosers.
class MapTab : public PlaneTab
{
    Q_OBJECT

public:
    explicit MapTab(const Point3& proposal, QWidget* parent = nullptr);
};
