#pragma once

#include <QPointF>
#include <QPolygonF>
#include <vector>

// The point of a polygon farthest from its edges, its visual centre, found by the polylabel
// grid search: cells are split best-first until no cell can hold a point more than `precision`
// farther from the edges than the best one found. `rings` is one polygon, its outer ring first
// and its holes after. `distance`, when given, receives the found point's distance to the edges.
QPointF poleOfInaccessibility(const std::vector<QPolygonF>& rings, double precision,
                              double* distance = nullptr);

// Distance from p to the nearest edge of the rings: positive inside (even-odd rule), negative
// outside.
double signedDistanceToRings(const QPointF& p, const std::vector<QPolygonF>& rings);
