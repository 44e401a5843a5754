#pragma once
// File names that the program writes in one letter case may exist on disk in another.
#include <QStringList>

namespace kb {

// The path of the file `name` in `dir` (ending with "/"), matched without regard to letter
// case; `dir + name` when no such file exists.
QString resolveFile(const QString &dir, const QString &name);

// Full paths of the files in `dir` matching the wildcard pattern, letter case ignored.
QStringList filesMatching(const QString &dir, const QString &pattern);

// Renames `from` to `to` in one step, replacing a file of that name; false on failure.
bool renameOver(const QString &from, const QString &to);

// Text read from an outside file without its control characters (NUL, escape, C1 codes, ...);
// tab, line feed and carriage return, which the file formats use, stay.
QString withoutControlCharacters(QString text);

// Removes the file when present; failures are ignored by design of the callers.
void removeQuietly(const QString &path);

} // namespace kb
