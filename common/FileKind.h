#pragma once

#include <QString>

// What a path names when it is not a plain file: a user who picked a pipe, a device or a folder
// is told which, rather than that it "does not exist".
namespace FileKind {

// "a named pipe", "a character device", "a block device", "a socket" or "a folder"; empty for a
// plain file (through symbolic links) and for a path that names nothing.
QString notPlainFile(const QString& path);

} // namespace FileKind
