#pragma once
// Where the data live when they are not in the program folder's SQLite file: a PostgreSQL server,
// named by a connection URI. Passwords come only from libpq's own sources (password file, service
// file, PGPASSWORD); an address never carries one.
#include "result.h"

#include <QStringList>

class QSqlDatabase;

namespace kb {

struct Folders;

// The environment variable that names the server database; it wins over the program's settings.
inline constexpr const char *serverUriVariable = "KADERBLATT_DATENBANK";

struct ServerAddress {
    QString user;
    QString host;
    int port = -1; // -1: libpq's default
    QString database;
    QStringList options; // libpq parameters as "key=value", e.g. "sslmode=require"

    // postgresql://USER@HOST:PORT/DB?OPTIONS, as messages and the log show it.
    QString shown() const;
    // "DB auf HOST:PORT", the words for a German message.
    QString describe() const;
    // Sets up a connection of the Qt PostgreSQL driver; libpq finds the password itself.
    void configure(QSqlDatabase &db) const;
};

// Reads a postgresql:// or postgres:// URI. A password in it, or a form libpq would read
// differently from this program, gives a German error that never repeats the password.
Result<ServerAddress> parseServerUri(const QString &uri);

// The URI with any password removed, for a message about a URI that could not be read.
QString withoutPassword(const QString &uri);

// The server URI from the environment; empty for the program folder's SQLite file.
QString serverUriFromEnvironment();

// The server URI stored for a program folder (its settings file in DataDir); empty when none.
QString storedServerUri(const Folders &folders);
// Stores a URI that parseServerUri accepts, or with an empty one goes back to the SQLite file.
Status storeServerUri(const Folders &folders, const QString &uri);
// The database the programs of a folder use: the environment wins over the stored URI; empty for
// the program folder's SQLite file.
QString serverUri(const Folders &folders);

} // namespace kb
