/*
 * Saves, restores, compacts and repairs the program's data, which live either in a SQLite file in
 * the data folder or on a database server; dataOnServer makes that choice for the operations here.
 * A backup is a cabinet archive with one SQLite file in it, so server data first pass through
 * snapshotOfServer. A restore goes the other way: extract into a temporary folder, check, keep a
 * safety copy, then replace the file by a rename or the server's rows in one transaction. If the
 * program dies in between, recoverInterruptedRestore finds the data again from the names of the
 * files and folders left behind. The functions keep no state beyond the program's shared
 * connection, which compact, repair, backup, restore and moveLocalDataToServer close at their
 * start and leave closed.
 */
#include "datensicherung.h"

#include "core/database.h"
#include "core/fileutil.h"
#include "core/folders.h"
#include "core/log.h"
#include "core/schema.h"
#include "core/serveraddress.h"
#include "core/sqlrows.h"
#include "datacopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace kb::Datensicherung {
namespace {

QString native(const QString &path) {
    return QDir::toNativeSeparators(path);
}

// Makes a name usable as an SQL identifier whatever characters it has: a quotation mark inside is
// doubled, so a"b becomes "a""b".
QString quoted(const QString &identifier) {
    QString q = identifier;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// The result of SQLite's own check: empty when the file is intact, else what it found.
QString integrityProblems(const QSqlDatabase &db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
        return q.lastError().text();
    QStringList problems;
    while (q.next())
        problems << q.value(0).toString();
    // The check can also break off while its rows are being read. Without this test the rows up to
    // then would pass for the whole answer.
    if (q.lastError().type() != QSqlError::NoError)
        problems << q.lastError().text();
    // SQLite reports an intact file as exactly one row "ok"; any other list, also one with "ok"
    // among other rows, counts as damage.
    if (problems == QStringList{QStringLiteral("ok")})
        return {};
    // No row at all is a problem too, since an empty return value would mean an intact file. Of a
    // long list the first five findings are enough for a message.
    return problems.isEmpty() ? QStringLiteral("keine Antwort der Prüfung") : problems.mid(0, 5).join(u'\n');
}

// An empty list has two meanings, which `ok` tells apart: a database without tables, or a
// catalogue that could not be read to its end. Callers must look at `ok` before they trust the
// list.
QStringList tablesOf(const QSqlDatabase &db, bool *ok) {
    QSqlQuery q(db);
    QStringList tables;
    *ok = q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    while (*ok && q.next())
        tables << q.value(0).toString();
    if (q.lastError().type() != QSqlError::NoError)
        *ok = false;
    return tables;
}

// SQLite does not distinguish upper and lower case in table names, so a table "LIZENZ" in an old
// file is the same as "Lizenz".
bool containsName(const QStringList &names, const QString &name) {
    return names.contains(name, Qt::CaseInsensitive);
}

// Names of the schema objects other than the program's own tables and their indexes: triggers
// and views run on every start, tables and indexes of others have no place in the data.
QStringList foreignObjects(const QSqlDatabase &db, bool *ok) {
    const QStringList own = Schema::tableNames();
    // Tables that SQLite itself adds, for counters and statistics, are let through as well; a
    // healthy file may hold them although Schema::tableNames does not list them.
    const auto isOwnTable = [&](const QString &name) {
        return containsName(own, name) ||
               name.compare(QStringLiteral("sqlite_sequence"), Qt::CaseInsensitive) == 0 ||
               name.startsWith(QStringLiteral("sqlite_stat"), Qt::CaseInsensitive);
    };
    QSqlQuery q(db);
    // Indexes that SQLite makes for itself have NULL as their sql, which coalesce turns into an
    // empty text. The alias keeps the column findable under the name "sql".
    QStringList foreign;
    *ok = q.exec(QStringLiteral("SELECT type, name, tbl_name, coalesce(sql, '') AS sql FROM sqlite_master"));
    if (!*ok)
        return foreign;
    const Database::Columns c(q);
    const int typeColumn = c["type"], nameColumn = c["name"], tableColumn = c["tbl_name"],
              sqlColumn = c["sql"];
    while (*ok && q.next()) {
        const QString type = q.value(typeColumn).toString();
        const QString name = q.value(nameColumn).toString();
        const QString sql = q.value(sqlColumn).toString();
        // The catalogue lists a virtual table with type "table" too, so only its creation
        // statement gives it away. It is reported even if it bears the name of one of the
        // program's tables.
        const bool virtualTable =
            sql.trimmed().startsWith(QStringLiteral("CREATE VIRTUAL"), Qt::CaseInsensitive);
        if (type == u"table" && isOwnTable(name) && !virtualTable)
            continue;
        // Only the program's own indexes: one on an expression makes every start slow.
        if (type == u"index" && isOwnTable(q.value(tableColumn).toString()) &&
            (name.startsWith(QStringLiteral("sqlite_autoindex_"), Qt::CaseInsensitive) ||
             Schema::isOwnIndex(name, sql)))
            continue;
        const QString kind = type == u"trigger" ? QStringLiteral("Trigger")
                             : type == u"view"  ? QStringLiteral("Sicht")
                             : type == u"index" ? QStringLiteral("Index")
                                                : QStringLiteral("Tabelle");
        // Each entry is ready for a message, for instance: Trigger "abc".
        foreign << kind + u" \"" + name + u'"';
    }
    // A catalogue read only in part could hide a foreign object, so the caller must treat the list
    // as unusable then, even when it is empty.
    if (q.lastError().type() != QSqlError::NoError)
        *ok = false;
    return foreign;
}

// Who holds a database being checked, in the words of its messages.
struct Holder {
    QString file;      // "Die Sicherungsdatei enthält keine lesbare Datenbank"
    QString database;  // "Die Datenbank der Sicherungsdatei enthält Bestandteile"
    QString refusedAs; // "…und wird deshalb nicht wiederhergestellt"
};

Holder archiveHolder() {
    return {QStringLiteral("Die Sicherungsdatei"), QStringLiteral("Die Datenbank der Sicherungsdatei"),
            QStringLiteral("wiederhergestellt")};
}

// A restored file must be an intact database with the tables every version of the program has,
// and nothing else.
Status checkProgramDatabase(const QString &path, const Holder &holder = archiveHolder()) {
    const QString notOurs = QStringLiteral("%1 enthält keine lesbare Datenbank von KADERBLATT.\n\n%2");
    FileConnection conn(path);
    if (!conn.isOpen())
        return Status::failure(notOurs.arg(holder.file, conn.openError()));
    if (const QString problems = integrityProblems(conn.db()); !problems.isEmpty())
        return Status::failure(notOurs.arg(holder.file, problems));
    bool ok = false;
    const QStringList tables = tablesOf(conn.db(), &ok);
    // `ok` is tested inside the loop, so a list of tables that could not be read fails at the
    // first name and is reported as a missing table.
    for (const QString &needed : {QStringLiteral("Lizenz"), QStringLiteral("Spieler")})
        if (!ok || !containsName(tables, needed))
            return Status::failure(
                notOurs.arg(holder.file, QStringLiteral("Die Tabelle %1 fehlt.").arg(needed)));
    const QStringList foreign = foreignObjects(conn.db(), &ok);
    if (!ok)
        return Status::failure(
            notOurs.arg(holder.file, QStringLiteral("Ihr Aufbau kann nicht gelesen werden.")));
    if (!foreign.isEmpty())
        return Status::failure(
            QStringLiteral(
                "%1 enthält Bestandteile, die nicht von KADERBLATT stammen, und wird deshalb nicht "
                "%2:\n%3")
                .arg(holder.database, holder.refusedAs, foreign.mid(0, 10).join(u'\n')));
    return Status::success();
}

// Ties restore to its recovery: restore creates its folder with this prefix, and restoreFolders
// finds it again by the prefix alone. If the two differed, data left by an interrupted restore
// would be neither fetched back nor cleared away.
const QString restoreFolderPrefix = QStringLiteral("Wiederherstellung-");

// Removes the companions SQLite may keep beside a database: the rollback journal, the write-ahead
// log and its shared index. SQLite matches them to a database by name, so one left over would be
// applied to whatever file takes that name next. Call it only once their content is in the
// database or no longer wanted.
void removeJournals(const QString &database) {
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        removeQuietly(database + QLatin1String(suffix));
}

// Opens and closes the file once: SQLite then rolls back a journal left by a crash and writes
// back its write-ahead log, so that the file alone holds the data.
void settle(const QString &database) {
    FileConnection conn(database);
    if (conn.isOpen()) {
        QSqlQuery q(conn.db());
        // The query is what does the work: SQLite opens a file lazily and looks at its journal
        // only at the first read. Its outcome is ignored on purpose of the copy that follows,
        // which takes a damaged file byte by byte as it is.
        q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    }
}

// Copies the current database to "KADERBLATT.bak", replacing the previous safety copy only when
// the new one is complete.
Status keepSafetyCopy(const Folders &folders, const QString &current) {
    const QString safety = folders.dataDir + safetyCopyName;
    // Looked up before the new copy exists, because afterwards the search could find the new file
    // instead of the earlier one.
    const QString oldSafety = resolveFile(folders.dataDir, safetyCopyName);
    const QString partial = safety + QStringLiteral(".part");
    removeQuietly(partial);
    QFile source(current);
    // The copy grows under the ".part" name and gets its final name only when complete, so a full
    // disk costs the new copy but not the previous one. QFile::copy does not overwrite, hence the
    // removal of an old ".part" first.
    if (!source.copy(partial) || !renameOver(partial, safety)) {
        const QString detail = source.errorString();
        removeQuietly(partial);
        return Status::failure(
            QStringLiteral("Die Sicherheitskopie %1 der bisherigen Datenbank kann nicht angelegt werden "
                           "(ist der Datenträger voll?).\n\n(%2)")
                .arg(native(safety), detail));
    }
    // An earlier copy found under another path than the one just written was not replaced by the
    // rename and is removed here. With equal paths, removing it would delete the new copy.
    if (oldSafety != safety)
        removeQuietly(oldSafety);
    return Status::success();
}

// The extraction folders of restores that did not end.
QStringList restoreFolders(const Folders &folders) {
    QStringList dirs;
    const QDir data(folders.dataDir);
    // The paths come without a closing slash; callers that append a file name put them through
    // withSlash first.
    for (const QString &name :
         data.entryList({restoreFolderPrefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot))
        dirs << data.filePath(name);
    return dirs;
}

QString missingDatabase(const QString &path) {
    return QStringLiteral("Die Datenbank\n%1\nwurde nicht gefunden.").arg(native(path));
}

// Copies what can be read of one table: forwards until the first unreadable spot, then
// backwards from the end down to it. Returns the rows written.
qint64 salvageTable(const QSqlDatabase &source, const QString &table, const QStringList &columns) {
    QStringList list;
    for (const QString &c : columns)
        list << quoted(c);
    const QString selected = list.join(QStringLiteral(", "));
    QSqlQuery insert(Database::connection());
    // OR IGNORE lets a row that breaks a unique or NOT NULL rule be skipped instead of stopping
    // the rescue, as can happen with rows from a damaged file.
    insert.prepare(
        QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
            .arg(quoted(table), selected, QStringList(columns.size(), QStringLiteral("?")).join(u',')));
    qint64 written = 0;
    const auto copy = [&](QSqlQuery &q) {
        // Column 0 of both queries is the rowid, so the value for placeholder i stands at i + 1.
        for (int i = 0; i < columns.size(); ++i)
            insert.bindValue(i, q.value(i + 1));
        if (insert.exec())
            ++written;
    };

    // The smallest possible value stands for "nothing read yet"; if already the first row is
    // unreadable, the backward pass then has no lower limit in practice.
    qint64 lastForward = std::numeric_limits<qint64>::min();
    {
        QSqlQuery q(source);
        q.setForwardOnly(true);
        if (q.exec(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid").arg(selected, quoted(table))))
            while (q.next()) {
                lastForward = q.value(0).toLongLong();
                copy(q);
            }
        // Both tests are needed: next() returns false at the end of the table as well as at a
        // fault, and only the error tells which it was.
        if (q.lastError().type() == QSqlError::NoError && q.isActive())
            return written; // read to the end without a fault
    }
    QSqlQuery q(source);
    q.setForwardOnly(true);
    if (q.exec(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid DESC").arg(selected, quoted(table))))
        while (q.next() && q.value(0).toLongLong() > lastForward)
            copy(q);
    return written;
}

// Builds a new file with the program's own tables in `dir` and copies into it every row that
// can be read from the damaged file. Leaves the program's connection closed.
Result<qint64> rebuild(const Folders &folders, const QString &damaged, const QString &dir) {
    FileConnection source(damaged);
    bool ok = false;
    const QStringList sourceTables = source.isOpen() ? tablesOf(source.db(), &ok) : QStringList();
    if (!ok)
        return Status::failure(
            QStringLiteral(
                "Die Datenbank\n%1\nist so stark beschädigt, dass sie nicht repariert werden kann.\n"
                "Bitte stellen Sie die Daten aus einer Datensicherung wieder her.")
                .arg(native(damaged)));

    Folders target = folders;
    // Only the data folder differs in this copy of the folders, so that opening the program's
    // connection creates the database in `dir` and leaves the damaged file alone.
    target.dataDir = dir;
    if (Status s = Database::open(target); !s.ok())
        return s;
    qint64 rows = 0;
    // Creates the tables, with their first rows, through the program's connection just opened. A
    // failure here skips the loop, and the connection is still closed below.
    Status s = Schema::Datenbanken();
    for (const QString &table : Schema::tableNames()) {
        if (!s.ok())
            break;
        if (!containsName(sourceTables, table))
            continue;
        const QSqlRecord own = Database::connection().record(table);
        const QSqlRecord theirs = source.db().record(table);
        QStringList columns;
        // Takes the columns that both files have. A damaged file of an older program version may
        // lack newer columns, which then keep the defaults of the new table; columns unknown to
        // the new table are left behind.
        for (int i = 0; i < own.count(); ++i)
            if (theirs.indexOf(own.fieldName(i)) >= 0)
                columns << own.fieldName(i);
        if (columns.isEmpty())
            continue;
        // Rows of the damaged file replace the first rows a new table gets, unless none is readable.
        s = Database::transaction([&]() -> Status {
            if (Status d = Database::exec(QStringLiteral("DELETE FROM %1").arg(quoted(table))); !d.ok())
                return d;
            const qint64 n = salvageTable(source.db(), table, columns);
            // The failure with an empty text is a signal, not an error: it makes the transaction
            // undo the DELETE, and the test after the transaction turns it back into success. A
            // real error has to carry a text, or it would be swallowed there.
            if (n == 0)
                return Status::failure(QString()); // rolls back: the first rows stay
            rows += n;
            return Status::success();
        });
        if (!s.ok() && s.error().isEmpty())
            s = Status::success();
    }
    // The new file is checked before repair lets it take the place of the damaged one.
    if (s.ok())
        if (const QString problems = integrityProblems(Database::connection()); !problems.isEmpty())
            s = Status::failure(
                QStringLiteral("Die neu aufgebaute Datenbank ist fehlerhaft:\n%1").arg(problems));
    // Has to happen on success and on failure alike: repair moves the new file afterwards, and its
    // temporary folder is deleted.
    Database::close();
    if (!s.ok())
        return s;
    return rows;
}

// Each of `parts` steps of one operation reports its own progress as its share of the whole.
Cabinet::Progress share(const Cabinet::Progress &progress, int part, int parts) {
    if (!progress)
        return {};
    return [=](qint64 done, qint64 total) {
        if (total > 0)
            progress(part * 1000 + done * 1000 / total, parts * 1000);
    };
}

// An address that cannot be parsed is still shown, so that the user can see the mistake in it, but
// with the password taken out.
QString serverText(const Folders &folders) {
    const QString uri = serverUri(folders);
    const Result<ServerAddress> address = parseServerUri(uri);
    return address.ok() ? address.value().describe() : withoutPassword(uri);
}

Status onServerOnlyByTheServer(const Folders &folders) {
    return Status::failure(
        QStringLiteral("Die Daten liegen in der Serverdatenbank %1. Komprimieren und reparieren kann sie "
                       "nur der Server selbst (Sache seiner Verwaltung).")
            .arg(serverText(folders)));
}

// Writes the server's data, as they are at one moment, into a new SQLite file with the program's
// tables, as the program folder's own database would hold them. Leaves the program's connection
// closed.
Status snapshotOfServer(const Folders &folders, const QString &file, const Cabinet::Progress &progress) {
    if (Status s = Database::open(folders); !s.ok())
        return s;
    // Declared before the file's connection, so it runs last, on each way out of the function from
    // here on.
    const auto closeAfter = qScopeGuard([] { Database::close(); });
    removeQuietly(file);
    FileConnection out(file);
    const QString cannot = QStringLiteral("Die Datei\n%1\nkann nicht angelegt werden.\n\n%2");
    if (!out.isOpen())
        return Status::failure(cannot.arg(native(file), out.openError()));
    // Handle and query are declared after `out` and therefore end before it; Qt wants no handle in
    // use when a connection is removed.
    QSqlDatabase db = out.db();
    const SqlDialect fileDialect(Backend::SQLite);
    QSqlQuery q(db);
    // Tables and rows go into one transaction, which also spares SQLite a write to disk per
    // statement. The tables are created here and not by Schema::Datenbanken, which works on the
    // program's connection, now the server's. They have to be empty, as copyTables expects.
    if (!db.transaction())
        return Status::failure(cannot.arg(native(file), db.lastError().text()));
    for (const QString &sql : Schema::creationStatements(fileDialect))
        if (!q.exec(sql)) {
            const QString detail = q.lastError().text();
            db.rollback();
            return Status::failure(cannot.arg(native(file), detail), sql);
        }
    const Result<TableCounts> copied =
        copyTables(Database::connection(), Database::dialect(), db, fileDialect, progress);
    if (!copied.ok()) {
        db.rollback();
        return copied.status();
    }
    if (!db.commit())
        return Status::failure(cannot.arg(native(file), db.lastError().text()));
    qCInfo(lcBackup).noquote() << "server data written to" << file << totalRows(copied.value()) << "rows";
    return Status::success();
}

// Replaces the server's data with those of a checked SQLite file in one transaction, unless the
// server holds data and `replace` is false. Leaves the program's connection closed.
Result<ServerCopy> copyIntoServer(const Folders &folders, const QString &file, bool replace,
                                  const Cabinet::Progress &progress) {
    // `false` matters here: a missing file must be an error, for a newly created empty one would
    // replace the server's data with nothing.
    FileConnection in(file, false);
    if (!in.isOpen())
        return Status::failure(QStringLiteral("Die Datenbank\n%1\nkann nicht gelesen werden.\n\n%2")
                                   .arg(native(file), in.openError()));
    if (Status s = Database::open(folders); !s.ok())
        return s;
    const auto closeAfter = qScopeGuard([] { Database::close(); });
    // A new database on the server gets its tables first.
    if (Status s = Schema::Datenbanken(); !s.ok())
        return s;
    ServerCopy result;
    const Status s = Database::transaction([&]() -> Status {
        // Counts only what goes beyond the first rows of a new database, since the tables may have
        // been created a moment ago and those rows are no data of the user.
        const Result<TableCounts> present = countRows(Database::connection(), Count::UserData);
        if (!present.ok())
            return present.status();
        result.present = present.value();
        // A refusal is a success with `refused` set and the counts in `present`, so that the
        // caller can ask the user and call again with `replace`. The count and the decision lie in
        // the same transaction as the writing.
        if (totalRows(result.present) > 0 && !replace) {
            result.refused = true;
            return Status::success(); // nothing written
        }
        // Emptying, copying and restarting the identities stand or fall together: an error in any
        // of them rolls back, and the server keeps its former data.
        for (const QString &sql : Database::dialect().emptyTables(Schema::tableNames()))
            if (Status e = Database::exec(sql); !e.ok())
                return e;
        const Result<TableCounts> copied = copyTables(in.db(), SqlDialect(Backend::SQLite),
                                                      Database::connection(), Database::dialect(), progress);
        if (!copied.ok())
            return copied.status();
        result.copied = copied.value();
        // Comes after the copy because the rows bring their own key values with them. A dialect
        // that needs no such statement returns an empty text.
        if (const QString sql = Database::dialect().restartIdentities(); !sql.isEmpty())
            return Database::exec(sql);
        return Status::success();
    });
    if (!s.ok())
        return s;
    return result;
}

// The server's data before a restore, kept as "KADERBLATT.bak" in DataDir like the replaced file
// of the program folder's own database.
Status keepServerSafetyCopy(const Folders &folders, const Cabinet::Progress &progress) {
    // The result is a SQLite file although the data come from a server. As with keepSafetyCopy,
    // the previous copy stays until the new one is complete, and its path is looked up before the
    // rename.
    const QString safety = folders.dataDir + safetyCopyName;
    const QString oldSafety = resolveFile(folders.dataDir, safetyCopyName);
    const QString partial = safety + QStringLiteral(".part");
    if (Status s = snapshotOfServer(folders, partial, progress); !s.ok()) {
        removeQuietly(partial);
        return Status::failure(
            QStringLiteral("Die Sicherheitskopie %1 der bisherigen Daten kann nicht angelegt werden.\n\n%2")
                .arg(native(safety), s.error()),
            s.cause());
    }
    if (!renameOver(partial, safety)) {
        removeQuietly(partial);
        return Status::failure(
            QStringLiteral("Die Sicherheitskopie %1 der bisherigen Daten kann nicht angelegt werden "
                           "(ist der Datenträger voll?).")
                .arg(native(safety)));
    }
    if (oldSafety != safety)
        removeQuietly(oldSafety);
    return Status::success();
}

// Differs from restoreFolderPrefix so that restoreFolders does not find these folders: their
// content belongs to a server, and a later start with a local database must not take it for its
// own data.
const QString serverRestorePrefix = QStringLiteral("Serverdaten-");

} // namespace

// The presence of an address decides, not whether it is valid or the server answers. A wrong
// address thus leads to an error and not to silent work on the local file.
bool dataOnServer(const Folders &folders) {
    return !serverUri(folders).isEmpty();
}

QString dataLocation(const Folders &folders) {
    return dataOnServer(folders) ? serverText(folders) : folders.dataDir;
}

// The day comes first in a form that sorts by time and that archiveDate reads back. Two backups of
// one day in the same folder get the same name.
QString archiveName(const QDate &day) {
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("-KADERBLATT.max");
}

// Gives folders one form, to which a file name can be appended directly: "/a/x/../b//" becomes
// "/a/b/", and "/" stays as it is. An empty folder stays empty, because a lone slash would mean
// the root of the disk.
QString withSlash(const QString &folder) {
    if (folder.trimmed().isEmpty())
        return {};
    QString f = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    if (!f.endsWith(u'/'))
        f += u'/';
    return f;
}

// The remembered folder is used only if it exists now and is never created, as it may lie on a
// drive that is not connected. The standard folder is created when it is needed.
QString startFolder(const QString &remembered, const Folders &folders) {
    if (!remembered.trimmed().isEmpty() && QFileInfo(QDir::fromNativeSeparators(remembered)).isDir())
        return withSlash(remembered);
    QDir().mkpath(folders.backupDir);
    return withSlash(folders.backupDir);
}

bool isArchiveFile(const QString &path) {
    return QFileInfo(path).suffix().toLower() == u"max";
}

bool onDataFileSystem(const QString &folder, const Folders &folders) {
    // The data of a server do not lie on any disk of this machine.
    if (dataOnServer(folders))
        return false;
    // Compares the device numbers of the two folders, which also works for different paths on one
    // disk. If either cannot be queried, for example because it does not exist, the mount points
    // are compared instead.
    struct stat a {};
    struct stat b {};
    if (::stat(QFile::encodeName(folder).constData(), &a) == 0 &&
        ::stat(QFile::encodeName(folders.dataDir).constData(), &b) == 0)
        return a.st_dev == b.st_dev;
    return QStorageInfo(folder).rootPath() == QStorageInfo(folders.dataDir).rootPath();
}

qint64 databaseSize(const Folders &folders) {
    if (dataOnServer(folders))
        return 0;
    const QFileInfo info(folders.mainDatabase());
    return info.isFile() ? info.size() : 0;
}

Status makeWorkingCopy(const Folders &folders) {
    Database::close();
    if (dataOnServer(folders))
        return Status::success(); // a file of the folder would not be the data
    const QString source = folders.mainDatabase();
    if (!QFileInfo::exists(source))
        return Status::success();
    QDir().mkpath(folders.tempDbDir);
    // QFile::copy fails if the target exists, so the working copy of an earlier run has to go
    // first.
    removeQuietly(resolveFile(folders.tempDbDir, databaseEntry));
    const QString target = folders.tempDbDir + databaseEntry;
    if (!QFile::copy(source, target))
        return Status::failure(
            QStringLiteral("Die Arbeitskopie der Datenbank\n%1\nkonnte nicht angelegt werden.")
                .arg(native(target)));
    return Status::success();
}

Status compact(const Folders &folders) {
    Database::close();
    if (dataOnServer(folders))
        return onServerOnlyByTheServer(folders);
    const QString path = folders.mainDatabase();
    if (!QFileInfo::exists(path))
        return Status::failure(missingDatabase(path));
    // The existence test above has to stay in front, since this connection may create a missing
    // file, and an empty database would then be compacted with success.
    FileConnection conn(path);
    QSqlQuery q(conn.db());
    if (!conn.isOpen() || !q.exec(QStringLiteral("VACUUM")))
        return Status::failure(
            QStringLiteral("Die Datenbank konnte nicht komprimiert werden; sie bleibt unverändert.\n"
                           "Ist sie beschädigt, hilft \"Datenbank reparieren\".\n\n%1")
                .arg(conn.isOpen() ? q.lastError().text() : conn.openError()));
    return Status::success();
}

Result<RepairReport> repair(const Folders &folders) {
    Database::close();
    // The rebuild opens the program's connection on a new folder: on a server, that is the data.
    if (dataOnServer(folders))
        return onServerOnlyByTheServer(folders);
    const QString path = folders.mainDatabase();
    if (!QFileInfo::exists(path))
        return Status::failure(missingDatabase(path));
    {
        // An intact file is only compacted, and the default report says that nothing was rebuilt.
        // The block ends this connection before the file is renamed further down.
        FileConnection conn(path);
        if (conn.isOpen() && integrityProblems(conn.db()).isEmpty()) {
            QSqlQuery q(conn.db());
            if (!q.exec(QStringLiteral("VACUUM")))
                return Status::failure(
                    QStringLiteral(
                        "Die Datenbank konnte nicht komprimiert werden; sie bleibt unverändert.\n\n%1")
                        .arg(q.lastError().text()));
            return RepairReport{};
        }
    }

    // Lies inside the data folder so that the finished file can be moved by a rename on the same
    // file system. The folder and what is left in it vanish at each return.
    QTemporaryDir work(folders.dataDir + QStringLiteral("Reparatur-XXXXXX"));
    if (!work.isValid())
        return Status::failure(
            QStringLiteral("Im Ordner %1 kann nicht geschrieben werden.").arg(native(folders.dataDir)));
    const QString dir = withSlash(work.path());
    const Result<qint64> rows = rebuild(folders, path, dir);
    if (!rows.ok())
        return rows.status();

    // The damaged file is kept under its own name; the rebuilt one takes its place.
    const QString rebuilt = resolveFile(dir, QStringLiteral("Kaderblatt.mad"));
    const QString kept = folders.dataDir + damagedCopyName;
    // QFile::rename does not overwrite, so the damaged copy of an earlier repair makes room first.
    // This happens only after the rebuild has succeeded.
    removeQuietly(resolveFile(folders.dataDir, damagedCopyName));
    if (!QFile::rename(path, kept))
        return Status::failure(
            QStringLiteral("Die beschädigte Datenbank\n%1\nkann nicht umbenannt werden.").arg(native(path)));
    if (!QFile::rename(rebuilt, path)) {
        QString text = QStringLiteral("Die reparierte Datenbank kann nicht nach\n%1\ngeschrieben werden.")
                           .arg(native(path));
        // Undoes the first rename, so that the program finds its database under the usual name
        // again. Only if that fails too does the user have to rename it, and the message says
        // where it is.
        if (!QFile::rename(kept, path))
            text += QStringLiteral("\nDie bisherige Datenbank liegt als\n%1\nim Datenordner und konnte nicht "
                                   "zurückbenannt werden; bitte benennen Sie sie von Hand in %2 um.")
                        .arg(native(kept), QFileInfo(path).fileName());
        return Status::failure(text);
    }
    return RepairReport{true, rows.value(), kept};
}

Result<QString> backup(const Folders &folders, const QString &folder, const QDate &day,
                       const Cabinet::Progress &progress) {
    Database::close();
    const QString dir = withSlash(folder);
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return Status::failure(QStringLiteral("Der Ordner\n%1\nist nicht vorhanden.").arg(native(folder)));
    const QString archive = dir + archiveName(day);
    if (dataOnServer(folders)) {
        // The same archive as of the folder's own database: a SQLite file holding the server's data.
        QDir().mkpath(folders.dataDir);
        // Must live until Cabinet::write has read the file in it; its destructor removes the
        // folder with the server's data, also after an error.
        QTemporaryDir work(folders.dataDir + serverRestorePrefix + QStringLiteral("XXXXXX"));
        if (!work.isValid())
            return Status::failure(
                QStringLiteral("Im Ordner %1 kann nicht geschrieben werden.").arg(native(folders.dataDir)));
        const QString file = withSlash(work.path()) + databaseEntry;
        // The snapshot fills the first half of the progress, packing the second.
        if (Status s = snapshotOfServer(folders, file, share(progress, 0, 2)); !s.ok())
            return s;
        if (Status s = Cabinet::write(archive, file, databaseEntry, share(progress, 1, 2)); !s.ok())
            return s;
        return archive;
    }
    const QString source = folders.mainDatabase();
    if (!QFileInfo::exists(source))
        return Status::failure(missingDatabase(source));
    if (Status s = Cabinet::write(archive, source, databaseEntry, progress); !s.ok())
        return s;
    return archive;
}

// Meant to be called after a successful backup, as its messages say that the archive is written.
// On a server it uses the program's connection and closes it afterwards; for a file it takes a
// connection of its own and leaves the program's as it is.
Status storeBackupFolder(const Folders &folders, const QString &folder) {
    if (dataOnServer(folders)) {
        Status s = Database::open(folders);
        if (s.ok())
            s = Database::exec(QStringLiteral("UPDATE Lizenz SET Datensicherung = ?"), {withSlash(folder)});
        Database::close();
        if (!s.ok())
            return Status::failure(QStringLiteral("Der Sicherungsordner konnte nicht gespeichert werden; die "
                                                  "Datensicherung selbst ist geschrieben.\n\n%1")
                                       .arg(s.error()),
                                   s.cause());
        return Status::success();
    }
    FileConnection conn(folders.mainDatabase());
    QSqlQuery q(conn.db());
    if (!conn.isOpen() ||
        !Database::run(q, QStringLiteral("UPDATE Lizenz SET Datensicherung = ?"), {withSlash(folder)}))
        return Status::failure(QStringLiteral("Der Sicherungsordner konnte nicht gespeichert werden; die "
                                              "Datensicherung selbst ist geschrieben.\n\n%1")
                                   .arg(conn.isOpen() ? q.lastError().text() : conn.openError()));
    return Status::success();
}

Status restore(const Folders &folders, const QString &archive, const Cabinet::Progress &progress) {
    Database::close();
    if (!isArchiveFile(archive))
        return Status::failure(
            QStringLiteral("Die Datei\n%1\nist keine Sicherungsdatei (*.max).").arg(native(archive)));
    if (!QFileInfo(archive).isFile())
        return Status::failure(
            QStringLiteral("Die Sicherungsdatei\n%1\nwurde nicht gefunden.").arg(native(archive)));

    // Extracted beside the database, so that putting it in place is a rename on one file system.
    // A restore onto a server leaves nothing there that a later start would take for its data.
    const bool server = dataOnServer(folders);
    QDir().mkpath(folders.dataDir);
    QTemporaryDir work(folders.dataDir + (server ? serverRestorePrefix : restoreFolderPrefix) +
                       QStringLiteral("XXXXXX"));
    if (!work.isValid())
        return Status::failure(
            QStringLiteral("Im Ordner %1 kann nicht geschrieben werden.").arg(native(folders.dataDir)));
    const QString extracted = withSlash(work.path()) + databaseEntry;
    // A server restore has three steps of progress: extracting, safety copy, writing. With a local
    // file only the extraction is reported, the rest being a copy and a rename.
    if (Status s = Cabinet::extract(archive, databaseEntry, extracted, share(progress, 0, server ? 3 : 1));
        !s.ok())
        return s;
    // Up to here nothing of the existing data has been touched, so an unusable archive costs
    // nothing.
    if (Status s = checkProgramDatabase(extracted); !s.ok())
        return s;
    if (server) {
        if (Status s = keepServerSafetyCopy(folders, share(progress, 1, 3)); !s.ok())
            return s;
        // `replace` is true because the former data have just been saved; the copy can therefore
        // not end as refused.
        const Result<ServerCopy> copied = copyIntoServer(folders, extracted, true, share(progress, 2, 3));
        if (!copied.ok())
            return copied.status();
        removeLeftovers(folders);
        return Status::success();
    }

    const QString current = folders.mainDatabase();
    // If there is no database yet, there is nothing to save, and the restored file simply takes
    // its place.
    if (QFileInfo::exists(current)) {
        // The copy is taken of the settled file: a journal left by a crash is applied first.
        settle(current);
        if (Status s = keepSafetyCopy(folders, current); !s.ok())
            return s;
    }
    // The journal belongs to the file being replaced and must not be applied to the restored one.
    removeJournals(current);
    // One step: at any moment the data folder holds either the old or the restored database.
    if (!renameOver(extracted, current))
        return Status::failure(
            QStringLiteral("Die wiederhergestellte Datenbank kann nicht nach\n%1\ngeschrieben werden.")
                .arg(native(current)));
    removeLeftovers(folders);
    removeRestoreLeftovers(folders);
    return Status::success();
}

// Returns the path the data came from, or an empty text when there was nothing to recover. It has
// to run before anything creates a new database, because an existing main file counts as proof
// that no restore was interrupted, and the leftovers are then deleted.
Result<QString> recoverInterruptedRestore(const Folders &folders) {
    // A restore onto a server is one transaction; the folder's file is not the data.
    if (dataOnServer(folders))
        return QString();
    if (QFileInfo::exists(folders.mainDatabase())) {
        removeRestoreLeftovers(folders);
        return QString();
    }
    QString source = resolveFile(folders.dataDir, safetyCopyName);
    if (!QFileInfo::exists(source)) {
        source.clear();
        // Without a safety copy the data are those extracted and checked before the kill.
        for (const QString &dir : restoreFolders(folders)) {
            const QString candidate = resolveFile(withSlash(dir), databaseEntry);
            // The check is repeated because the program may have died while extracting, which
            // leaves an incomplete file. The first candidate that passes is taken.
            if (QFileInfo::exists(candidate) && checkProgramDatabase(candidate).ok()) {
                source = candidate;
                break;
            }
        }
        if (source.isEmpty()) {
            // Separates a new program folder, which has no database and no traces, from an
            // interrupted restore without usable data, where starting with an empty database would
            // hide the loss.
            if (restoreFolders(folders).isEmpty())
                return QString(); // nothing left behind: a new program folder
            return Status::failure(
                QStringLiteral("Die Datenbank\n%1\nfehlt, und eine unterbrochene Wiederherstellung hat keine "
                               "verwendbaren Daten hinterlassen.\nBitte stellen Sie die Daten aus einer "
                               "Datensicherung wieder her.")
                    .arg(native(folders.mainDatabase())));
        }
    }
    const QString target = folders.dataDir + QStringLiteral("Kaderblatt.mad");
    const QString partial = target + QStringLiteral(".part");
    removeQuietly(partial);
    // Copies instead of moving, so the source survives a failure and the next start can try again.
    // The database name appears only with the complete file.
    if (!QFile::copy(source, partial) || !renameOver(partial, target)) {
        removeQuietly(partial);
        return Status::failure(
            QStringLiteral("Die Daten aus\n%1\nkönnen nicht nach\n%2\nzurückgeholt werden.")
                .arg(native(source), native(target)));
    }
    const QString recovered = native(source);
    // Only now, with the database in place, may the folders go, since one of them may have been
    // the source. The returned path can then name a file that is gone.
    removeRestoreLeftovers(folders);
    return recovered;
}

// Asks the same questions as recoverInterruptedRestore but changes nothing and does not check the
// data found. An empty text means that no recovery is pending.
QString interruptedRestoreText(const Folders &folders) {
    if (dataOnServer(folders))
        return {};
    if (QFileInfo::exists(folders.mainDatabase()))
        return {};
    const QString safety = resolveFile(folders.dataDir, safetyCopyName);
    if (!QFileInfo::exists(safety) && restoreFolders(folders).isEmpty())
        return {};
    return QStringLiteral("Die Datenbank %1 fehlt; eine unterbrochene Wiederherstellung hat die Daten in %2 "
                          "hinterlassen.\nStarten Sie KADERBLATT, damit es die Daten zurückholt. Bis dahin "
                          "wird keine neue, leere Datenbank angelegt.")
        .arg(native(folders.mainDatabase()),
             native(QFileInfo::exists(safety) ? safety : restoreFolders(folders).constFirst()));
}

Result<ServerCopy> moveLocalDataToServer(const Folders &folders, bool replace,
                                         const Cabinet::Progress &progress) {
    Database::close();
    if (!dataOnServer(folders))
        return Status::failure(
            QStringLiteral(
                "Es ist keine Datenbank auf einem Server angegeben. Bitte ihre Adresse auf der Seite Verein "
                "speichern oder die Umgebungsvariable %1 "
                "auf ihre Adresse setzen (postgresql://BENUTZER@SERVER:PORT/DATENBANK).")
                .arg(QLatin1String(serverUriVariable)));
    const QString local = folders.mainDatabase();
    if (!QFileInfo::exists(local))
        return Status::failure(
            QStringLiteral("Im Programmordner gibt es keine Datenbank\n%1\ndie übernommen werden könnte.")
                .arg(native(local)));
    // The same check as for an archive, but its messages speak of the local file and of taking
    // over instead of restoring.
    const Holder holder{QStringLiteral("Die Datei %1").arg(native(local)),
                        QStringLiteral("Die Datenbank %1").arg(native(local)), QStringLiteral("übernommen")};
    if (Status s = checkProgramDatabase(local, holder); !s.ok())
        return s;
    // The local file is only read and stays in place. A refusal because of data on the server
    // reaches the caller in the ServerCopy, not as an error.
    return copyIntoServer(folders, local, replace, progress);
}

// These folders can hold the only copy of the data after an interruption, so call this only when
// the main database is in place.
void removeRestoreLeftovers(const Folders &folders) {
    for (const QString &dir : restoreFolders(folders))
        QDir(dir).removeRecursively();
}

// Takes the day from the front of the name, as archiveName writes it. A renamed archive without it
// falls back to the date of the last change, which copying the file may have altered.
QDate archiveDate(const QString &archive) {
    const QDate named =
        QDate::fromString(QFileInfo(archive).fileName().left(10), QStringLiteral("yyyy-MM-dd"));
    return named.isValid() ? named : QFileInfo(archive).lastModified().date();
}

// Deletes by two fixed names in the standard backup folder only; archives under the names of
// archiveName are not affected.
void removeLeftovers(const Folders &folders) {
    removeQuietly(resolveFile(folders.backupDir, databaseEntry));
    removeQuietly(resolveFile(folders.backupDir, QStringLiteral("KB.CAB")));
}

} // namespace kb::Datensicherung
