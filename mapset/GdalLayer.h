#pragma once

#include "RegionShape.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// A polygon layer read through GDAL/OGR and projected with PROJ: one shape per feature that has
// polygons, in projected coordinates with y downwards, with its attributes.
struct GdalLayer
{
    struct Request
    {
        QString input;
        QString layerName;  // empty: the first layer
        QString nameField;  // the attribute that names each region
        QString projection; // empty: an equal-area projection chosen from the layer's extent
    };

    std::vector<RegionShape> features;
    std::vector<QString> shortCodes;                        // per feature; empty when none found
    QStringList numericFields;                              // the layer's numeric attributes
    std::vector<std::vector<std::optional<double>>> values; // per feature, per numeric field
    QString projectionUsed;                                 // the PROJ text of the projection
    QString layerUsed;
    int skipped = 0; // features without polygons

    // Reads the layer. False with a message for a missing or unreadable input, an unknown layer
    // or field (the message lists the ones there are), or a layer without polygons. `note` gets
    // one line per feature that could not be projected.
    bool read(const Request& request, QString* error, const std::function<void(QString)>& note);
};
