#pragma once

#include <QString>

class QSaveFile;

// Ends a QSaveFile's writing: renames it over its target only when every byte reached the file.
// The toolkit's commit() alone renames a file whose last buffered bytes could not be written (a
// full disk) and says it succeeded, leaving an empty or cut file where the old one stood; the
// buffer is flushed first here, and a failure cancels the save, so the old file stays.
namespace SaveCommit {

// True when the file now stands at its target, whole; otherwise false with the reason.
bool commit(QSaveFile& file, QString* error);

} // namespace SaveCommit
