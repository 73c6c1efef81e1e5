#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class DataTable;

// Gives a table without anchors the anchors of a map set whose region names its first column
// holds. A map set is a folder with a data file (name, short, x, y, ...) and the map/ folder of
// its pictures, as plexima-mapset writes it.
namespace MapSetJoin {

// What a join found, whether it was made or not.
struct Outcome
{
    bool joined = false;
    // The map set's data file that was joined, or that came closest; empty when there was none.
    QString dataFile;
    // Why no join was made although a map set was named or lies beside the table (a data file
    // of regions with the map's pictures in map/), as one line for the user; empty when the
    // table was joined or no map set was in question.
    QString refusal;
    // The table's names the map set lacks, and the map set's regions no row names, each in
    // order and once.
    QStringList notOnMap;
    QStringList withoutRow;
    int matched = 0;
};

// The first field of every row as the file writes it, whatever type its column was given
// ("01001" stays "01001"). Asked for only when the first column is not text.
using KeyTexts = std::function<std::vector<QString>()>;

// Looks for the map set in `mapSet` (a folder, or one data file) when it is given, else among
// the data files beside `tablePath`, and takes the one that knows most of the table's names.
// Names are compared as written, then without case and surrounding spaces; a map set with a
// column named "key" after its anchors (plexima-mapset --key-field) is matched by those keys
// too, so a table of codes joins as one of names does. Names the map set lacks are listed with
// the unmatched regions nearest to them ("did you mean"). A map set beside
// the file must know at least half of the names; a named one at least one. The table becomes:
// its first column as text (a matched row takes the map set's spelling, which names its
// picture), the map set's short and x and y columns, then the rest of its own columns;
// `mapSetFolder` is set to the map set's folder. Rows the map set lacks get no anchor (x and y
// not a number), and one line in `messages` lists them. Without a join the table is unchanged
// and the refusal, if any, is one line in `messages`.
Outcome join(DataTable& table, const QString& tablePath, const QString& mapSet,
             QStringList* messages, const KeyTexts& keyTexts = {});

// The map sets near the table at `tablePath`: their data files in its folder and in the folders
// right below it, in name order.
QStringList mapSetsNear(const QString& tablePath);

// The names a join left unmatched, both ways, with their counts: for the user to read and copy.
QString unmatchedReport(const QStringList& notOnMap, const QStringList& withoutRow);

// Why `place` (a folder or a data file) is no map set, as one line; empty when it is one.
QString problemWith(const QString& place);

// "\"a\", \"b, c\", \"d\", … (12 in all)": the first few names, quoted, and how many there are.
QString nameList(const QStringList& names, int shown = 5);

} // namespace MapSetJoin
