#pragma once
// Microsoft Cabinet archives (MSZIP) through libgcab: the backup archive format.
#include "core/result.h"

#include <QList>
#include <QString>
#include <functional>

namespace kb::Cabinet {

// The largest entry extracted: far above any club's database.
inline constexpr qint64 maxEntryBytes = qint64(512) * 1024 * 1024;

// Called while an archive is written or read: bytes done of bytes total.
using Progress = std::function<void(qint64 done, qint64 total)>;

struct Entry {
    QString name;
    qint64 size = 0;
};

// Writes `archivePath` as one cabinet holding `sourceFile` under `entryName`, MSZIP compressed.
// The archive appears under its name only when complete; an older archive of that name is
// replaced then, and kept when writing fails.
Status write(const QString &archivePath, const QString &sourceFile, const QString &entryName,
             const Progress &progress = {});

// The entries of an archive.
Result<QList<Entry>> list(const QString &archivePath);

// Extracts the entry named `entryName` (letter case ignored) into the file `targetFile`; nothing
// else of the archive is written anywhere. An archive with two such entries, or whose entry is
// larger than maxEntryBytes, is refused before anything is written.
Status extract(const QString &archivePath, const QString &entryName, const QString &targetFile,
               const Progress &progress = {});

} // namespace kb::Cabinet
