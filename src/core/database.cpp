#include "database.h"

#include "folders.h"
#include "sqlstatement.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>

namespace kb::Database {
namespace {

// A German sentence first; SQLite's own text only after it.
QString failedStatement(const QString &detail) {
    return QStringLiteral(
               "Die Daten konnten nicht gelesen oder gespeichert werden; dieser Schritt wurde nicht "
               "ausgeführt.\n\nDatenbankfehler: %1")
        .arg(detail);
}

const QString kConnection = QStringLiteral("kaderblatt");

QString fileError(const QString &file, const QString &detail) {
    return QStringLiteral("Die Datenbank\n%1\nkann nicht geöffnet oder angelegt werden.\n\n%2")
        .arg(file, detail);
}

// Opens the connection; its handles end with this function, so a caller may remove it on failure.
Status connect(const QString &mainFile, const QString &tempFile) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
    db.setDatabaseName(mainFile);
    // The command-line companion may work on the same file; wait for it rather than fail.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return Status::failure(fileError(mainFile, db.lastError().text()));
    // SQLite opens lazily: touch the schema so that a file that is no database is caught here.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return Status::failure(fileError(mainFile, probe.lastError().text()));

    QSqlQuery attach(db);
    if (!run(attach, QStringLiteral("ATTACH DATABASE ? AS ") + QLatin1String(scratchSchema), {tempFile}))
        return Status::failure(fileError(tempFile, attach.lastError().text()));
    for (const char *table : {"Temp", "Temp1"}) {
        const Status s =
            exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1.%2 (LfdNr INTEGER PRIMARY KEY AUTOINCREMENT)")
                     .arg(QLatin1String(scratchSchema), QLatin1String(table)));
        if (!s.ok())
            return Status::failure(fileError(tempFile, s.error()));
    }
    return Status::success();
}

} // namespace

Status open(const Folders &folders) {
    close();
    folders.createDataFolders();
    const Status s = connect(folders.mainDatabase(), folders.tempDatabase());
    if (!s.ok())
        close();
    return s;
}

void close() {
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

bool run(QSqlQuery &query, const QString &sql, const QVariantList &values) {
    if (!query.prepare(sql))
        return false;
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec();
}

Status statementFailure(const QString &detail) {
    return Status::failure(failedStatement(detail));
}

Status errorOf(const QSqlQuery &query) {
    const QSqlError e = query.lastError();
    if (e.type() == QSqlError::NoError)
        return Status::success();
    return Status::failure(failedStatement(e.text()));
}

Status exec(const QString &sql, const QVariantList &values) {
    QSqlQuery q(connection());
    if (run(q, sql, values))
        return Status::success();
    return errorOf(q);
}

Status transaction(const std::function<Status()> &work) {
    QSqlDatabase db = connection();
    if (!db.transaction())
        return Status::failure(failedStatement(db.lastError().text()));
    const Status s = work();
    if (!s.ok()) {
        db.rollback();
        return s;
    }
    if (!db.commit()) {
        const QString detail = db.lastError().text();
        db.rollback();
        return Status::failure(failedStatement(detail));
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
