#pragma once
// Copying the program's tables row by row from one database to another: a server's data into the
// SQLite file of a backup, and the SQLite file of a backup or of the program folder onto a server.
#include "core/result.h"
#include "core/sqldialect.h"
#include "datensicherung.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace kb::Datensicherung {

// A connection of its own on one SQLite database file, apart from the program's connection.
class FileConnection {
public:
    // `mayCreate` false: a missing file is an error instead of a new, empty database.
    explicit FileConnection(const QString &path, bool mayCreate = true);
    ~FileConnection();
    FileConnection(const FileConnection &) = delete;
    FileConnection &operator=(const FileConnection &) = delete;

    QSqlDatabase db() const;
    bool isOpen() const { return m_open; }
    const QString &openError() const { return m_error; }

private:
    QString m_name;
    QString m_error;
    bool m_open = false;
};

// Rows of each of the program's tables that `db` holds, in one query: all of them, or only those
// that are more than a new database starts with (its first rows of club data, pitches, referees).
enum class Count { AllRows, UserData };
Result<TableCounts> countRows(const QSqlDatabase &db, Count what = Count::AllRows);

// Copies every row of the program's tables in `source` into the same tables of `target`, which
// exist there and are empty, in the columns both have. `source` is read in one transaction of its
// own that sees one state of its data; `target` is written in the caller's transaction, a table
// with one query and a few statements of many rows each. A value the target's column cannot hold
// (text in a number column of a server) stops the copy with a German message.
Result<TableCounts> copyTables(const QSqlDatabase &source, const SqlDialect &sourceDialect,
                               const QSqlDatabase &target, const SqlDialect &targetDialect,
                               const Cabinet::Progress &progress = {});

} // namespace kb::Datensicherung
