#pragma once

#include "RegionShape.h"

#include <QString>
#include <QStringList>
#include <vector>

// A polygon layer read through GDAL/OGR and projected with PROJ: one shape per feature that has
// polygons, in projected coordinates with y downwards, with its attributes.
struct GdalLayer
{
    struct Request
    {
        QString input;
        QString layerName;  // empty: the first layer
        QString nameField;  // the attribute that names each region; empty for shapes alone
        QString labelField; // empty: a short code field found by its name, if any
        QString projection; // empty: an equal-area projection chosen from where the regions are
        bool flipY = false; // planar coordinates whose y runs downwards
    };

    // A feature that does not become a region, and why.
    struct LeftOut
    {
        int number; // its ordinal in the layer, from 1
        QString name;
        QString reason;
    };

    std::vector<RegionShape> features;
    std::vector<QString> labels;   // per feature: its label or short code; empty when none
    QStringList keptFields;        // the layer's other attributes, kept in the data file
    std::vector<bool> keptNumeric; // per kept field: numbers (a float column) or text
    std::vector<std::vector<QString>> cells; // per feature, per kept field, as the data file has it
    // Attributes other than the name whose values differ for every feature, with their count.
    std::vector<std::pair<QString, int>> uniqueFields;
    std::vector<LeftOut> leftOut;
    int featureCount = 0;   // every feature of the layer
    QStringList notes;      // how the coordinates were taken, one line each
    QString projectionUsed; // the PROJ text of the projection
    QString layerUsed;

    // Reads the layer. False with a message for a missing or unreadable input, an unknown layer
    // or field (the message lists the ones there are), or a layer without polygons. Features
    // that cannot be placed (no polygons, coordinates that cannot be projected or are not
    // longitude/latitude in a geographic layer) are left out, each in `leftOut`.
    bool read(const Request& request, QString* error);
};
