#pragma once
// Backup, restore, compaction and repair of the main database file. Every operation here works
// on the closed database: the ones that touch the file close the program's connection first, and
// the caller opens it again when it goes on working (openDataModule).
#include "cabinet.h"
#include "core/result.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kb {

struct Folders;

namespace Datensicherung {

// Names this part of the program writes; on disk they are found without regard to letter case.
inline const QString databaseEntry = QStringLiteral("KADERBLATT.mad");
inline const QString safetyCopyName = QStringLiteral("KADERBLATT.bak");
inline const QString damagedCopyName = QStringLiteral("KADERBLATT.defekt");

// True when the data live in a database on a server (KADERBLATT_DATENBANK or the address stored
// for the folder), not in the folder's file. Then the backup reads the server's data into the archive's
// SQLite file, the restore writes the archive's data onto the server, and compaction and repair are the
// server's own business.
bool dataOnServer(const Folders &folders);
// Where the data live, for the window: DataDir, or the server's database in words.
QString dataLocation(const Folders &folders);

// "yyyy-mm-dd-KADERBLATT.max"
QString archiveName(const QDate &day);
// The folder with a trailing "/".
QString withSlash(const QString &folder);
// The remembered folder when it exists, else BackupDir; with a trailing "/".
QString startFolder(const QString &remembered, const Folders &folders);
// The restore chooser accepts a file whose extension, in lower case, is "max".
bool isArchiveFile(const QString &path);
// True when `folder` lies on the same file system as DataDir: a disk failure would take the
// backup with the data. Never with the data on a server.
bool onDataFileSystem(const QString &folder, const Folders &folders);

// Size of the main database file in bytes, 0 when it is missing.
qint64 databaseSize(const Folders &folders);
// Copies the database file into TempDbDir as "KADERBLATT.mad", replacing an older copy.
Status makeWorkingCopy(const Folders &folders);

// Rewrites the database file without its free pages.
Status compact(const Folders &folders);

struct RepairReport {
    bool wasDamaged = false;
    qint64 rowsSaved = 0; // when damaged: rows read into the rebuilt file
    QString damagedCopy;  // when damaged: where the damaged file was kept
};
// Checks the file; an intact file is compacted, a damaged one is rebuilt from what is readable
// and kept beside it as "KADERBLATT.defekt". A file too damaged to read is left in place and
// reported as an error.
Result<RepairReport> repair(const Folders &folders);

// Writes `folder` + archiveName(day) holding the database file; returns the archive's path.
Result<QString> backup(const Folders &folders, const QString &folder, const QDate &day,
                       const Cabinet::Progress &progress = {});
// Remembers the backup folder in the club data row.
Status storeBackupFolder(const Folders &folders, const QString &folder);

// Extracts the archive's database into a "Wiederherstellung-*" folder of DataDir, checks it is an
// intact database of this program holding nothing but the program's own tables, copies the current
// file to "KADERBLATT.bak" and renames the restored one over it in one step. Any failure leaves the
// current database as it was. With the data on a server: the server's data are kept as
// "KADERBLATT.bak" (a SQLite file), then replaced by the archive's in one transaction.
Status restore(const Folders &folders, const QString &archive, const Cabinet::Progress &progress = {});

// At start: when the database file is missing but a restore that did not end left the data behind
// (the safety copy, else a checked extracted file), they are copied back and where they came from
// is returned (empty when there was nothing to do); when nothing usable is left, an error.
// Leftover "Wiederherstellung-*" folders are removed once the database file exists.
Result<QString> recoverInterruptedRestore(const Folders &folders);
// Empty unless the database file is missing while a restore that did not end left data behind;
// then a German text saying so, for callers that do not put the data back themselves.
QString interruptedRestoreText(const Folders &folders);
void removeRestoreLeftovers(const Folders &folders);

struct TableRows {
    QString table;
    qint64 rows = 0;
};
using TableCounts = QList<TableRows>;
qint64 totalRows(const TableCounts &counts);

// What copying a SQLite file onto the server found there and copied.
struct ServerCopy {
    bool refused = false; // the server held data and they were not to be replaced: nothing changed
    TableCounts present;  // rows of the server's tables beyond those a new database starts with
    TableCounts copied;   // rows copied per table
};
// Copies the program folder's own database onto the server the folder uses, in one
// transaction, with the checks of a restore. A server that already holds data is left as it is
// (`refused`) unless `replace`; then its data are replaced. Leaves the program's connection
// closed; the caller opens it again.
Result<ServerCopy> moveLocalDataToServer(const Folders &folders, bool replace,
                                         const Cabinet::Progress &progress = {});

// The day an archive was made: from its name "yyyy-mm-dd-…", else its file date.
QDate archiveDate(const QString &archive);

// Removes what earlier program versions left in BackupDir: "KADERBLATT.mad" and "KB.CAB".
void removeLeftovers(const Folders &folders);

} // namespace Datensicherung
} // namespace kb
