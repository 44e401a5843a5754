#include "sqlstatement.h"

#include "database.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace kb {
namespace {

sqlite3 *handle() {
    const QVariant v = Database::connection().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

} // namespace

SqlStatement::SqlStatement(const QString &sql) {
    sqlite3 *db = handle();
    if (!db) {
        m_status = Database::statementFailure(QStringLiteral("keine SQLite-Verbindung"));
        return;
    }
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK)
        m_status = failure(QString::fromUtf8(sqlite3_errmsg(db)));
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(m_stmt);
}

Status SqlStatement::failure(const QString &what) const {
    return Database::statementFailure(what);
}

void SqlStatement::bind(int index, int value) {
    sqlite3_bind_int(m_stmt, index + 1, value);
}

void SqlStatement::bind(int index, double value) {
    sqlite3_bind_double(m_stmt, index + 1, value);
}

void SqlStatement::bind(int index, const QString &text) {
    // UTF-16 in the machine's byte order, copied by SQLite: no conversion on our side.
    sqlite3_bind_text16(m_stmt, index + 1, text.utf16(), int(text.size() * sizeof(char16_t)),
                        SQLITE_TRANSIENT);
}

void SqlStatement::bindNull(int index) {
    sqlite3_bind_null(m_stmt, index + 1);
}

void SqlStatement::bind(int index, const QVariant &value) {
    // As Qt's driver binds them: a null text or date is NULL, not an empty text.
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isNull())) {
        bindNull(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        bind(index, value.toInt());
        return;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(m_stmt, index + 1, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        bind(index, value.toDouble());
        return;
    case QMetaType::QDate:
        if (!value.toDate().isValid()) {
            bindNull(index);
            return;
        }
        bind(index, value.toDate().toString(Qt::ISODate));
        return;
    default:
        bind(index, value.toString());
    }
}

Status SqlStatement::run() {
    if (!m_stmt)
        return m_status;
    const int rc = sqlite3_step(m_stmt);
    const Status result = rc == SQLITE_DONE || rc == SQLITE_ROW
                              ? Status::success()
                              : failure(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt))));
    sqlite3_reset(m_stmt);
    return result;
}

bool SqlStatement::next() {
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_status = failure(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt))));
    sqlite3_reset(m_stmt);
    return false;
}

bool SqlStatement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

int SqlStatement::intValue(int column) const {
    return sqlite3_column_int(m_stmt, column);
}

double SqlStatement::doubleValue(int column) const {
    return sqlite3_column_double(m_stmt, column);
}

Status backupMainDatabase(const QString &fileName) {
    sqlite3 *source = handle();
    if (!source)
        return Database::statementFailure(QStringLiteral("keine SQLite-Verbindung"));
    sqlite3 *target = nullptr;
    const QByteArray name = fileName.toUtf8();
    int rc = sqlite3_open_v2(name.constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        if (sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main")) {
            sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
        }
        rc = sqlite3_errcode(target);
    }
    const QString detail = target ? QString::fromUtf8(sqlite3_errmsg(target)) : QString();
    sqlite3_close(target);
    if (rc != SQLITE_OK)
        return Database::statementFailure(detail);
    return Status::success();
}

} // namespace kb
