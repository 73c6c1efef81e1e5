#pragma once

#include <QStringList>
#include <QTextStream>

// The plexima-mapset command: a polygon layer made into a map set, the map folder and a data
// file, written into a temporary folder beside DIR and moved into place at the end so a failed
// run leaves DIR as it was.
//
//     plexima-mapset INPUT --name-field FIELD --out DIR [--layer NAME] [--projection PROJ]
//                    [--size WxH]
//
// `arguments` excludes the program name. Progress and the summary go to `out`, errors to `err`.
// Returns the exit status: 0 done, 1 failed, 2 bad arguments.
namespace MapSetTool {
int run(const QStringList& arguments, QTextStream& out, QTextStream& err);
}
