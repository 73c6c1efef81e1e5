#pragma once

#include "TestSupport.h"

#include "data/DataTable.h"
#include "planes/PlaneStyle.h"
#include "planes/planeBar.h"
#include "view/GLWidget.h"

#include <memory>
#include <vector>

// What the tests of a plane's own picture share: a view whose context the planes are made in,
// and planes made from a table the way the scene makes them. A test class derives from it beside
// QObject, opens the view in initTestCase and reads the planes' pictures with
// PlaneReadback::drawn.
class PlaneFixture
{
protected:
    // Makes the view and leaves its context current; null when it is there with framebuffer
    // objects, else why the test is skipped.
    const char* openView()
    {
        view.reset(TestSupport::makeView());
        if (!view)
            return "no OpenGL context";
        planeBar probe;
        if (!probe.targetReady)
            return "no framebuffer objects";
        return nullptr;
    }

    // A plane of `Plane`'s kind showing `columns` of `table` with `style`. The view's context must
    // be current.
    template <typename Plane>
    std::unique_ptr<Plane> make(DataTable table, std::vector<int> columns, PlaneStyle style = {})
    {
        auto plane = std::make_unique<Plane>();
        plane->style = style;
        plane->attachData(std::move(columns), std::make_shared<const DataTable>(std::move(table)),
                          view.get());
        return plane;
    }

    std::unique_ptr<GLWidget> view;
};
