#pragma once
// The scrambling of registration list files: every byte combined by exclusive-or with one
// character of a short key, cycling through the key. Applying it twice restores the bytes.
#include "core/result.h"

#include <QByteArray>
#include <QString>

namespace kb {

// The key of the list files. A setting: the environment variable KADERBLATT_LISTENSCHLUESSEL
// overrides the value every club's program uses, so the key is not fixed in the program.
QString listFileKey();
// The value of the setting when nothing overrides it.
QString defaultListFileKey();

// The bytes that scramble: the low 8 bits of each key character.
QByteArray keyBytes(const QString &key);

// Scrambles `data` in place; `keyPos` is the position in the key of the first byte (0-based), so
// a file can be handled in blocks. An empty key leaves the data as they are.
void DateiCodieren(QByteArray &data, const QByteArray &key, qsizetype keyPos = 0);

// Writes `bytes` as the whole content of `path` through a temporary file that replaces the target
// when complete. Returns the system's error text, empty on success.
QString saveWhole(const QString &path, const QByteArray &bytes);

// Scrambles the file `source` into `target` (created or replaced). The target appears under its
// name only when complete: a failure leaves an existing target as it was and no partial file.
// `source` and `target` may be the same file.
Status DateiCodieren(const QString &key, const QString &source, const QString &target);

} // namespace kb
