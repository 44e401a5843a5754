#pragma once
// The connection to the main database, with the temporary database of the printouts attached:
// the program folder's SQLite file, or the PostgreSQL server that KADERBLATT_DATENBANK names.
#include "result.h"
#include "sqldialect.h"

#include <QDate>
#include <QSqlDatabase>
#include <QVariant>
#include <functional>

class QSqlError;
class QSqlQuery;

namespace kb {

struct Folders;

namespace Database {

// Schema of the printouts' scratch tables "Temp" and "Temp1": the attached temporary database, or
// the server connection's temporary tables.
QString scratchSchema();
// The SQL differences of the open connection's backend.
const SqlDialect &dialect();

// How long a statement waits for a database that another connection holds before it gives up.
inline constexpr int busyTimeoutMs = 5000;

enum class Access {
    ReadWrite, // creates what is missing; scratch tables in the temporary database
    Read,      // the main database must exist; nothing in the folder is written
};

// Opens (creating when missing) the main database and the temporary database with its scratch
// tables. A file that cannot be created or is no database gives a German error naming the file.
// For reading, the scratch tables live in memory instead. With a server URI in the environment,
// the server's database instead; a failure names server and database, then the server's text.
Status open(const Folders &folders, Access access = Access::ReadWrite);
void close();
bool isOpen();
// True while the open connection is a server's.
bool onServer();
// Connects to a server's database once and closes again: success, or the German failure naming
// server and database that opening would give.
Status probeServer(const QString &uri);
QSqlDatabase connection();

// Runs one statement with bound values; the error names the statement's failure in German.
Status exec(const QString &sql, const QVariantList &values = {});
// Prepares and runs a query with bound values. A failure has the German text of a failed statement
// and, as its cause, the driver's text and the statement.
Status run(QSqlQuery &query, const QString &sql, const QVariantList &values = {});
Status errorOf(const QSqlQuery &query);
// The German error of a failed statement, with the database's own text (also its cause).
Status statementFailure(const QString &detail);
// The same from the driver's error; a server's refusal for a role that may only read says so.
Status statementFailure(const QSqlError &error);
// False when the server grants the open connection's role only reading (no change is possible).
bool mayWrite();
// Who changes the data: the server role of the connection, or the login name with a file.
QString userName();

// Runs `work` in one transaction: a failure rolls everything back. Called inside another, the work
// joins the outer transaction.
Status transaction(const std::function<Status()> &work);

} // namespace Database

// Dates are stored as "yyyy-mm-dd" text, or NULL for no date.
QVariant sqlDate(const QDate &date);
QDate dateFromSql(const QVariant &value);
// A text value that is never bound as NULL: an empty text stays an empty text.
QVariant sqlText(const QString &text);

} // namespace kb
