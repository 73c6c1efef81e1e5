#pragma once

#include <QPolygonF>
#include <QString>
#include <vector>

// One state's outline as read from the extracted boundary text: polygons of closed rings, the
// first ring of each polygon its outer edge and any further rings its holes.
struct StateShape
{
    QString name;
    std::vector<std::vector<QPolygonF>> polygons;

    // Reads the "state / polygon / ring x,y ..." text; empty with a message in *error when the
    // file cannot be read or a record is malformed.
    static std::vector<StateShape> readAll(const QString& path, QString* error);
};
