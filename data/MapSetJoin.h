#pragma once

#include <QString>
#include <QStringList>

class DataTable;

// Gives a table without anchors the anchors of a map set whose region names its first column
// holds. A map set is a folder with a data file (name, short, x, y, ...) and the map/ folder of
// its pictures, as plexima-mapset writes it.
namespace MapSetJoin {

// Looks for the map set among the data files in `mapSet` (a folder, or one data file) when
// given, then beside `tablePath`, and takes the one that knows most of the table's names, at
// least half of them. The table becomes: its first column, the map set's short and x and y
// columns, then the rest of its own columns; `mapSetFolder` is set to the map set's folder.
// Names the map set lacks keep empty anchors, and one line in `messages` lists them. False,
// with the table unchanged, when no map set fits.
bool join(DataTable& table, const QString& tablePath, const QString& mapSet, QStringList* messages);

} // namespace MapSetJoin
