#pragma once
// Program folders with players for the backup tests.
#include "backup/datensicherung.h"
#include "core/schema.h"
#include "testutil.h"

#include <QMap>
#include <QSqlRecord>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace kbtest {

// Opens the folder, stores `players` players named by `prefix` and the club name, and closes the
// database again, as the backup window finds it.
inline bool fillClub(ProgramFolder &pf, const QString &club, int players,
                     const QString &prefix = QStringLiteral("P")) {
    if (!pf.open())
        return false;
    bool ok = kb::Database::exec(QStringLiteral("UPDATE Lizenz SET Verein = ?"), {club}).ok();
    ok =
        ok &&
        kb::Database::transaction([&] {
            for (int i = 0; i < players; ++i)
                if (kb::Status s = kb::Database::exec(
                        QStringLiteral(
                            "INSERT INTO Spieler (Passnummer, Name, Vorname, Bemerkung) VALUES (?, ?, ?, ?)"),
                        {QStringLiteral("%1%2").arg(prefix).arg(i, 6, 10, QChar(u'0')),
                         QString(prefix + QString::number(i)), QStringLiteral("Vorname"),
                         QString(40, QChar(u'a' + i % 26))});
                    !s.ok())
                    return s;
            return kb::Status::success();
        }).ok();
    kb::Database::close();
    return ok;
}

// Club name and player count as the program reads them after opening the folder anew.
inline QPair<QString, int> openedClub(ProgramFolder &pf) {
    if (!pf.open())
        return {};
    const QPair<QString, int> r{scalar(QStringLiteral("SELECT Verein FROM Lizenz")).toString(),
                                scalar(QStringLiteral("SELECT count(*) FROM Spieler")).toInt()};
    kb::Database::close();
    return r;
}

// Every row of every table of the open database as text, rows sorted, by table: equal for equal data
// on either backend (NULL apart from an empty text, numbers as numbers).
inline QMap<QString, QStringList> allRows() {
    QMap<QString, QStringList> tables;
    for (const QString &table : kb::Schema::tableNames()) {
        QSqlQuery q(kb::Database::connection());
        if (!kb::Database::run(q, QStringLiteral("SELECT * FROM ") + table).ok())
            continue;
        QStringList rows;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.isNull(i) ? QStringLiteral("<NULL>") : q.value(i).toString());
            rows << values.join(u'|');
        }
        rows.sort();
        tables.insert(table, rows);
    }
    return tables;
}

// The folder's data as a SQLite file at `path`: the file itself, or on a server a backup's file.
inline bool dataFile(ProgramFolder &pf, const QString &path) {
    if (!onServer())
        return QFile::copy(pf.folders.mainDatabase(), path);
    QTemporaryDir work;
    const kb::Result<QString> archive =
        kb::Datensicherung::backup(pf.folders, work.path(), QDate(2017, 1, 1));
    return archive.ok() &&
           kb::Cabinet::extract(archive.value(), kb::Datensicherung::databaseEntry, path).ok();
}

// Club name and player count of a SQLite database file, read through a connection of its own.
inline QPair<QString, int> clubInFile(const QString &path) {
    QPair<QString, int> r;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("clubInFile"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery q(db);
        if (db.open() && q.exec(QStringLiteral("SELECT Verein FROM Lizenz")) && q.next())
            r.first = q.value(0).toString();
        if (q.exec(QStringLiteral("SELECT count(*) FROM Spieler")) && q.next())
            r.second = q.value(0).toInt();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("clubInFile"));
    return r;
}

// The same of the database in an archive.
inline QPair<QString, int> clubInArchive(const QString &archive) {
    QTemporaryDir work;
    const QString file = work.filePath(QStringLiteral("KADERBLATT.mad"));
    if (!kb::Cabinet::extract(archive, kb::Datensicherung::databaseEntry, file).ok())
        return {};
    return clubInFile(file);
}

// While it lives, the test works on the program folder's own file even in a run against a server.
class WithoutServer {
public:
    WithoutServer() : m_uri(qgetenv(kb::serverUriVariable)) { qunsetenv(kb::serverUriVariable); }
    ~WithoutServer() {
        if (!m_uri.isEmpty())
            qputenv(kb::serverUriVariable, m_uri);
    }
    WithoutServer(const WithoutServer &) = delete;
    WithoutServer &operator=(const WithoutServer &) = delete;

private:
    QByteArray m_uri;
};

// A folder on another file system than the temporary folders, when this machine has one.
inline QString otherFileSystemDir() {
    for (const QString &candidate : {QStringLiteral("/dev/shm")})
        if (QFileInfo(candidate).isDir() && QFileInfo(candidate).isWritable())
            return candidate;
    return {};
}

} // namespace kbtest
