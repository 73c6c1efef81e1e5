#pragma once

#include "planes/planeBase.h"

#include <memory>
#include <vector>

class DataTable;

// A chart plane of the class Chart whose item anchors are given rather than worked out from a
// table, so that scenes, links and picking can be checked, or timed, without chart drawing. The
// anchors take effect when the scene attaches data, as a chart's own would.
template <class Chart> class FixedAnchors : public Chart
{
public:
    explicit FixedAnchors(std::vector<Point3> anchors = {}) : givenAnchors(std::move(anchors)) {}

    void setData(std::vector<int>, const std::shared_ptr<const DataTable>&) override
    {
        this->itemPoints = givenAnchors;
    }
    int itemCount() const override { return planeBase::itemCount(); }
    Point3 itemPoint(int item) const override { return planeBase::itemPoint(item); }
    std::vector<Point3> anchors() const override { return planeBase::anchors(); }
    void drawContent() override {}
    void hitTest(float, float) override {}

    std::vector<Point3> givenAnchors;
};
