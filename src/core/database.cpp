#include "database.h"

#include <QCoreApplication>

#include "changenotices.h"
#include "folders.h"
#include "log.h"
#include "serveraddress.h"
#include "sqlstatement.h"
#include "startup.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>

namespace kb::Database {
namespace {

const QString kConnection = QStringLiteral("kaderblatt");
// The files of the open connection, to name who else uses them when they stay busy.
QString g_mainFile, g_lockFile;
// The server role of the open connection, to name it when the server refuses a change.
QString g_serverUser;
// The open connection's role may only read (learnt once when it opens).
bool g_readOnly = false;
SqlDialect g_dialect{Backend::SQLite};

// SQLite's texts for a database that another connection holds (SQLITE_BUSY, SQLITE_LOCKED).
bool isBusy(const QString &detail) {
    return detail.contains(QLatin1String("database is locked")) ||
           detail.contains(QLatin1String("database table is locked"));
}

// The other processes that have the database file open, e.g. "kbtool (Prozess 4711)".
QStringList processesUsing(const QString &file) {
    const QString target = QFileInfo(file).canonicalFilePath();
    QStringList found;
    if (target.isEmpty())
        return found;
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid == self || pid.toLongLong() <= 0)
            continue;
        const QString fdDir = QStringLiteral("/proc/%1/fd").arg(pid);
        for (const QString &fd : QDir(fdDir).entryList(QDir::Files | QDir::System))
            if (QFile::symLinkTarget(fdDir + u'/' + fd) == target) {
                QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
                const QString name = comm.open(QIODevice::ReadOnly)
                                         ? QString::fromLocal8Bit(comm.readAll().trimmed())
                                         : QStringLiteral("?");
                const QString shown = name == u"kaderblatt8" ? QStringLiteral("KADERBLATT") : name;
                found << QStringLiteral("%1 (Prozess %2)").arg(shown, pid);
                break;
            }
    }
    return found;
}

// Who holds the database, in German words.
QString holderText() {
    QStringList users = processesUsing(g_mainFile);
    if (users.isEmpty() && !g_lockFile.isEmpty())
        if (const QString lock = InstanceLock::describeHolder(g_lockFile); !lock.isEmpty())
            users << lock;
    return users.isEmpty() ? QStringLiteral("ein anderes Programm") : users.join(QStringLiteral(", "));
}

// A German sentence first; SQLite's own text only after it.
QString failedStatement(const QString &detail) {
    if (isBusy(detail))
        return QStringLiteral(
                   "Die Datenbank\n%1\nist belegt: %2 arbeitet gerade damit. Nach %3 Sekunden Warten "
                   "wurde dieser Schritt nicht ausgeführt; bitte versuchen Sie es noch einmal, "
                   "wenn der andere Vorgang beendet ist.\n\nDatenbankfehler: %4")
            .arg(QDir::toNativeSeparators(g_mainFile), holderText(), QString::number(busyTimeoutMs / 1000),
                 detail);
    return QStringLiteral(
               "Die Daten konnten nicht gelesen oder gespeichert werden; dieser Schritt wurde nicht "
               "ausgeführt.\n\nDatenbankfehler: %1")
        .arg(detail);
}

// The server refuses a change to a role granted only reading (SQLSTATE insufficient_privilege).
bool isReadOnlyRefusal(const QSqlError &error) {
    return error.nativeErrorCode() == QLatin1String("42501");
}

QString readOnlyText() {
    return QStringLiteral("Diese Anmeldung am Datenbankserver (Benutzer „%1“) darf die Daten nur lesen. Es "
                          "wurde nichts gespeichert. Wenn Sie Daten ändern sollen, wenden Sie sich bitte an "
                          "den Verwalter der Datenbank.")
        .arg(g_serverUser.isEmpty() ? QStringLiteral("(Standard)") : g_serverUser);
}

// The German text of a failed statement: a refusal for a reading role says so.
QString failureText(const QSqlError &error, const QString &detail) {
    return isReadOnlyRefusal(error) ? readOnlyText() : failedStatement(detail);
}

// A statement that failed, or one the driver failed without a text: never a success.
Status failureOf(const QSqlQuery &query, const QString &sql) {
    QString detail = query.lastError().text().trimmed();
    if (detail.isEmpty())
        detail = QStringLiteral("(keine Angabe des Datenbanktreibers)");
    return Status::failure(failureText(query.lastError(), detail),
                           detail + QStringLiteral(" | Anweisung: ") + sql.simplified());
}

QString fileError(const QString &file, const QString &detail) {
    if (isBusy(detail))
        return failedStatement(detail);
    return QStringLiteral("Die Datenbank\n%1\nkann nicht geöffnet oder angelegt werden.\n\n%2")
        .arg(file, detail);
}

// Opens the connection; its handles end with this function, so a caller may remove it on failure.
Status connect(const QString &mainFile, const QString &tempFile) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
    db.setDatabaseName(mainFile);
    // Another program or command may work on the same file; wait for it rather than fail.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    if (!db.open())
        return Status::failure(fileError(mainFile, db.lastError().text()), db.lastError().text());
    // SQLite opens lazily: touch the schema so that a file that is no database is caught here.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return Status::failure(fileError(mainFile, probe.lastError().text()), probe.lastError().text());

    QSqlQuery attach(db);
    if (!run(attach, QStringLiteral("ATTACH DATABASE ? AS ") + scratchSchema(), {tempFile}))
        return Status::failure(fileError(tempFile, attach.lastError().text()), attach.lastError().text());
    for (const char *table : {"Temp", "Temp1"}) {
        const Status s = exec(g_dialect.createScratchTable(QLatin1String(table)));
        if (!s.ok())
            return Status::failure(fileError(tempFile, s.error()), s.cause());
    }
    return Status::success();
}

QString serverError(const ServerAddress &address, const QString &detail) {
    return QStringLiteral("Die Verbindung zur Datenbank %1 ist nicht zustande gekommen (Benutzer „%2“).\n\n"
                          "Meldung des Servers: %3")
        .arg(address.describe(), address.user.isEmpty() ? QStringLiteral("(Standard)") : address.user,
             detail);
}

// Opens a connection of the given name to the server's database.
Status openServerConnection(const QString &uri, const QString &name) {
    const Result<ServerAddress> address = parseServerUri(uri);
    if (!address.ok())
        return address.status();
    const ServerAddress &a = address.value();
    const SqlDialect server(Backend::PostgreSQL);
    if (!QSqlDatabase::isDriverAvailable(server.driver()))
        return Status::failure(QStringLiteral("Für die Datenbank %1 fehlt der PostgreSQL-Treiber von Qt "
                                              "(Debian-Paket libqt6sql6-psql).")
                                   .arg(a.describe()),
                               QStringLiteral("driver %1 missing").arg(server.driver()));
    QSqlDatabase db = QSqlDatabase::addDatabase(server.driver(), name);
    a.configure(db);
    qCInfo(lcCore).noquote() << "connecting to" << a.shown();
    g_serverUser = a.user;
    if (!db.open()) {
        const QString detail = db.lastError().text().trimmed();
        return Status::failure(serverError(a, detail), a.shown() + QStringLiteral(": ") + detail);
    }
    return Status::success();
}

// Opens the server's database; the scratch tables are the connection's temporary tables.
Status connectServer(const QString &uri) {
    if (Status s = openServerConnection(uri, kConnection); !s.ok())
        return s;
    QSqlQuery privilege(QSqlDatabase::database(kConnection, false));
    if (Status s = run(privilege, g_dialect.writePrivilegeQuery()); !s.ok())
        return s;
    const bool answered = privilege.next();
    g_readOnly = !(answered && privilege.value(0).toBool());
    if (answered && !privilege.value(1).toString().isEmpty())
        g_serverUser = privilege.value(1).toString();
    for (const char *table : {"Temp", "Temp1"})
        if (Status s = exec(g_dialect.createScratchTable(QLatin1String(table))); !s.ok())
            return s;
    return Status::success();
}

} // namespace

Status open(const Folders &folders, Access access) {
    close();
    if (const QString uri = serverUri(folders); !uri.isEmpty()) {
        g_dialect = SqlDialect(Backend::PostgreSQL);
        g_mainFile.clear();
        g_lockFile.clear();
        // The data folder still holds the settings, safety copies and the pictures of printouts.
        if (access == Access::ReadWrite)
            folders.createDataFolders();
        const Status s = connectServer(uri);
        if (!s.ok())
            close();
        else
            ChangeNotices::instance().connectionOpened();
        return s;
    }
    g_dialect = SqlDialect(Backend::SQLite);
    g_mainFile = folders.mainDatabase();
    g_lockFile = folders.dataDir + QStringLiteral("Kaderblatt8.exe");
    if (access == Access::Read && !QFileInfo::exists(folders.mainDatabase()))
        return Status::failure(fileError(folders.mainDatabase(), QStringLiteral("Die Datei fehlt.")));
    if (access == Access::ReadWrite)
        folders.createDataFolders();
    // Reading leaves the folder as it is: the scratch tables of printouts live in memory then.
    const Status s = connect(folders.mainDatabase(),
                             access == Access::Read ? QStringLiteral(":memory:") : folders.tempDatabase());
    if (!s.ok())
        close();
    return s;
}

Status probeServer(const QString &uri) {
    const QString name = QStringLiteral("kaderblatt-probe");
    Status s = openServerConnection(uri, name);
    QSqlDatabase::removeDatabase(name);
    return s;
}

bool onServer() {
    return isOpen() && g_dialect.backend() == Backend::PostgreSQL;
}

void close() {
    g_readOnly = false;
    if (!QSqlDatabase::contains(kConnection))
        return;
    // A connection with statements still prepared on it does not close.
    releaseKeptStatements();
    {
        QSqlDatabase db = QSqlDatabase::database(kConnection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(kConnection);
}

bool isOpen() {
    return QSqlDatabase::contains(kConnection) && QSqlDatabase::database(kConnection, false).isOpen();
}

QSqlDatabase connection() {
    return QSqlDatabase::database(kConnection, false);
}

const SqlDialect &dialect() {
    return g_dialect;
}

QString scratchSchema() {
    return g_dialect.scratchSchema();
}

Status run(QSqlQuery &query, const QString &sql, const QVariantList &values) {
    if (values.isEmpty() && !g_dialect.preparesSchemaChanges()) {
        if (!query.exec(sql))
            return failureOf(query, sql);
        return Status::success();
    }
    // One round trip instead of preparing, running and dropping a named statement.
    if (!values.isEmpty() && g_dialect.writesValuesInline())
        if (const QString text = g_dialect.withValues(sql, values); !text.isEmpty()) {
            if (!query.exec(text))
                return failureOf(query, sql);
            return Status::success();
        }
    if (!query.prepare(sql))
        return failureOf(query, sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec())
        return failureOf(query, sql);
    return Status::success();
}

Status statementFailure(const QString &detail) {
    return Status::failure(failedStatement(detail), detail);
}

Status statementFailure(const QSqlError &error) {
    return Status::failure(failureText(error, error.text()), error.text());
}

Status errorOf(const QSqlQuery &query) {
    const QSqlError e = query.lastError();
    if (e.type() == QSqlError::NoError)
        return Status::success();
    return statementFailure(e);
}

bool mayWrite() {
    return !g_readOnly;
}

QString userName() {
    if (onServer() && !g_serverUser.isEmpty())
        return g_serverUser;
    // The login of the person at this computer; a file has no users of its own.
    for (const char *name : {"USER", "USERNAME", "LOGNAME"})
        if (const QString user = qEnvironmentVariable(name); !user.isEmpty())
            return user;
    return QDir::home().dirName();
}

Status exec(const QString &sql, const QVariantList &values) {
    QSqlQuery q(connection());
    return run(q, sql, values);
}

Status transaction(const std::function<Status()> &work) {
    // Inside another transaction the work joins it: a record's save is one step of a larger one
    // (a list taken into the register), and its failure rolls the whole back there.
    static int depth = 0;
    if (depth > 0)
        return work();
    struct Depth {
        Depth() { ++depth; }
        ~Depth() { --depth; }
    };
    QSqlDatabase db = connection();
    // Taking the write lock at the start lets a busy database be waited for: a transaction that
    // read first and then wants to write would be refused at once instead.
    QSqlQuery begin(db);
    if (!begin.exec(g_dialect.beginWrite()))
        return errorOf(begin);
    const Status s = [&] {
        const Depth inside;
        return work();
    }();
    if (!s.ok()) {
        db.rollback();
        return s;
    }
    if (!db.commit()) {
        const QString detail = db.lastError().text();
        db.rollback();
        return statementFailure(detail);
    }
    return s;
}

} // namespace kb::Database

namespace kb {

QVariant sqlDate(const QDate &date) {
    if (!date.isValid() || date <= QDate(1899, 12, 30))
        return QVariant(QMetaType::fromType<QString>());
    return date.toString(Qt::ISODate);
}

QDate dateFromSql(const QVariant &value) {
    if (value.isNull())
        return {};
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

} // namespace kb

namespace kb {

QVariant sqlText(const QString &text) {
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

} // namespace kb
