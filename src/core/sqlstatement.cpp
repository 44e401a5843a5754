/*
 * Runs single statements and batches of rows on the backend that is open. On SQLite a statement is
 * prepared through the C interface on the handle of Qt's driver; on a server m_query exists
 * instead, values are collected, and the text goes out when the statement first runs or reads.
 * SqlRowUpdate and SqlRowInsert run one prepared statement per row on SQLite but gather rows for a
 * server, so finish() has to follow the last add(). Idle statements and hook counts live in
 * statics without a lock, which releaseKeptStatements clears before the connection closes.
 */
#include "sqlstatement.h"

#include "database.h"
#include "sqlrows.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <sqlite3.h>
#include <vector>

namespace kb {
namespace {

// Null for a closed connection or another driver. The type name is checked first because only the
// SQLite driver's variant holds a sqlite3 pointer, which the cast then reads from the variant's
// storage.
sqlite3 *handle() {
    const QVariant v = Database::connection().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

// Statements kept prepared for the connection, by their text; idle ones only (a statement in use
// is taken out, so that a routine may run the same text twice at once).
struct KeptStatements {
    sqlite3 *db = nullptr;
    // Two statements of the same text in use at once leave two entries in one list when both are
    // given back.
    QHash<QString, std::vector<sqlite3_stmt *>> idle;

    // Reaches idle statements only. One still in use is finalized by its own destructor, which
    // finds that `db` no longer fits.
    void release() {
        for (const std::vector<sqlite3_stmt *> &list : std::as_const(idle))
            for (sqlite3_stmt *stmt : list)
                sqlite3_finalize(stmt);
        idle.clear();
        db = nullptr;
    }
};

KeptStatements &kept() {
    static KeptStatements statements;
    return statements;
}

// What the hooks of the connection have seen: row writes per watched table and rollbacks.
struct TableWatch {
    sqlite3 *db = nullptr;
    quint64 connection = 1; // counts up whenever what was seen before no longer holds
    quint64 rollbacks = 0;
    // Holds the caller's pointer and not a copy of the name, so a name given to markTable must
    // stay valid as long as the program runs, as a string literal does.
    std::vector<std::pair<const char *, quint64>> writes;
};

TableWatch &watch() {
    static TableWatch w;
    return w;
}

// SQLite calls this for each row this connection inserts, updates or deletes in an ordinary table.
// It makes no such call for WITHOUT ROWID tables, so those cannot be followed this way.
void rowWritten(void *arg, int, const char *, const char *table, sqlite3_int64) {
    for (auto &[name, count] : static_cast<TableWatch *>(arg)->writes)
        if (sqlite3_stricmp(name, table) == 0)
            ++count;
}

// A rollback takes back rows that were already counted without calling rowWritten again, so it
// needs a count of its own.
void rolledBack(void *arg) {
    ++static_cast<TableWatch *>(arg)->rollbacks;
}

} // namespace

// Has to run while the connection is still open, as finalizing needs a live handle. Counting
// `connection` up voids the old marks even if a later connection gets the same address.
void releaseKeptStatements() {
    kept().release();
    TableWatch &w = watch();
    w.db = nullptr;
    ++w.connection;
}

// A table is followed from its first mark on, starting at 0. If three rows are then inserted, the
// next mark has writes 3 and differs from the first.
TableMark markTable(const char *table) {
    sqlite3 *db = handle();
    // Qt's notifications use the update hook; then nothing is followed here.
    if (!db || !Database::connection().driver()->subscribedToNotifications().isEmpty())
        return {};
    TableWatch &w = watch();
    // Setting the hooks again tells whether they were still ours: if not, changes may have gone
    // unseen and no earlier mark holds.
    void *update = sqlite3_update_hook(db, rowWritten, &w);
    void *rollback = sqlite3_rollback_hook(db, rolledBack, &w);
    // Each call gives back the argument of the hook it replaced: &w when ours was still set,
    // otherwise null or a foreign pointer.
    if (w.db != db || update != &w || rollback != &w) {
        w.db = db;
        ++w.connection;
    }
    auto it = std::find_if(w.writes.begin(), w.writes.end(),
                           [table](const auto &t) { return sqlite3_stricmp(t.first, table) == 0; });
    if (it == w.writes.end()) {
        w.writes.emplace_back(table, 0);
        it = w.writes.end() - 1;
    }
    // Counts commits of other connections.
    SqlStatement version(QStringLiteral("PRAGMA data_version"), SqlStatement::Lifetime::Kept);
    // The number does not move for this connection's own commits; those are covered by the row
    // counts.
    if (!version.next())
        return {};
    TableMark mark;
    mark.valid = true;
    mark.connection = w.connection;
    mark.rollbacks = w.rollbacks;
    mark.writes = it->second;
    mark.dataVersion = version.int64Value(0);
    return mark;
}

// Marks anew to compare, which also sets our hooks again if something had replaced them. In that
// case `connection` has gone up and the answer is false.
bool tableUnchangedSince(const char *table, const TableMark &mark) {
    return mark.valid && markTable(table) == mark;
}

// A faulty statement shows in status() at once on SQLite, but on a server only after it has been
// started.
SqlStatement::SqlStatement(const QString &sql, Lifetime lifetime) {
    sqlite3 *db = handle();
    if (!db && Database::isOpen() && Database::dialect().backend() != Backend::SQLite) {
        // Sent with its values when it runs: preparing would cost a round trip of its own.
        m_sql = sql;
        m_query = std::make_unique<QSqlQuery>(Database::connection());
        return;
    }
    if (!db) {
        m_status = Database::statementFailure(QStringLiteral("keine SQLite-Verbindung"));
        return;
    }
    if (lifetime == Lifetime::Kept) {
        KeptStatements &k = kept();
        if (k.db != db) {
            // Kept statements are released before their connection closes; these belong to a
            // connection that is still open, so finalizing them is safe.
            k.release();
            k.db = db;
        }
        // Set even when no idle statement is found, because the destructor gives the newly
        // prepared one back under this text.
        m_keptSql = sql;
        auto it = k.idle.find(sql);
        if (it != k.idle.end() && !it->empty()) {
            m_stmt = it->back();
            it->pop_back();
            return;
        }
    }
    const QByteArray text = sql.toUtf8();
    // The flag tells SQLite that the statement will be held for long, so that it does not take up
    // the small lookaside memory.
    const unsigned flags = lifetime == Lifetime::Kept ? SQLITE_PREPARE_PERSISTENT : 0;
    if (sqlite3_prepare_v3(db, text.constData(), int(text.size()), flags, &m_stmt, nullptr) != SQLITE_OK) {
        m_status = failure(QString::fromUtf8(sqlite3_errmsg(db)));
        // Finalizing null does nothing. With m_stmt null, run() returns m_status and next() gives
        // false.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        m_keptSql.clear();
    }
}

// A kept statement returns to the pool only while the pool belongs to its connection. If
// releaseKeptStatements ran in the meantime, k.db is null and the statement is finalized here.
SqlStatement::~SqlStatement() {
    if (!m_stmt)
        return;
    KeptStatements &k = kept();
    if (!m_keptSql.isNull() && k.db == sqlite3_db_handle(m_stmt)) {
        // Given back as new: no row pending, no values bound.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        k.idle[m_keptSql].push_back(m_stmt);
        return;
    }
    sqlite3_finalize(m_stmt);
}

// On a server this runs the statement, so its values must be bound before the names are asked for.
// SQLite knows the names from preparing. The const_cast is there because starting changes the
// state of the statement.
QStringList SqlStatement::columnNames() const {
    if (m_query) {
        // Only reading statements ask for their columns: reading starts here, and next() goes on.
        QStringList names;
        if (const_cast<SqlStatement *>(this)->queryStarted(true))
            for (int i = 0; i < m_query->record().count(); ++i)
                names << m_query->record().fieldName(i);
        return names;
    }
    QStringList names;
    const int count = m_stmt ? sqlite3_column_count(m_stmt) : 0;
    for (int i = 0; i < count; ++i)
        names << QString::fromUtf8(sqlite3_column_name(m_stmt, i));
    return names;
}

Status SqlStatement::failure(const QString &what) const {
    return Database::statementFailure(what);
}

// Indexes count from 0 and may come in any order: binding 2 first makes the list three long, with
// null values at 0 and 1. The values outlive a run, so a loop need only bind those that change.
void SqlStatement::bindValue(int index, const QVariant &value) {
    if (m_values.size() <= index)
        m_values.resize(index + 1);
    m_values[index] = value;
}

// SQLite numbers its parameters from 1, hence index + 1 in all the overloads. While rows are being
// read, reset() must come before new values, on either backend.
void SqlStatement::bind(int index, int value) {
    if (m_query)
        return bindValue(index, value);
    sqlite3_bind_int(m_stmt, index + 1, value);
}

void SqlStatement::bind(int index, double value) {
    if (m_query)
        return bindValue(index, value);
    sqlite3_bind_double(m_stmt, index + 1, value);
}

// A null QString arrives in SQLite as an empty text here; the overload for QVariant is the one
// that turns it into NULL. The length is in bytes, so 3 UTF-16 units pass 6.
void SqlStatement::bind(int index, const QString &text) {
    if (m_query)
        return bindValue(index, text);
    // UTF-16 in the machine's byte order, copied by SQLite: no conversion on our side.
    sqlite3_bind_text16(m_stmt, index + 1, text.utf16(), int(text.size() * sizeof(char16_t)),
                        SQLITE_TRANSIENT);
}

void SqlStatement::bindNull(int index) {
    if (m_query)
        return bindValue(index, QVariant());
    sqlite3_bind_null(m_stmt, index + 1);
}

// QVariant::isNull does not look into a QString it holds, so a null text is tested for separately.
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
        // These types can exceed an int, for example 3000000000 in a UInt, and are therefore
        // passed as 64 bits.
        if (m_query)
            return bindValue(index, value.toLongLong());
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

// An empty text from withValues is not a failure but the sign to prepare and bind instead.
bool SqlStatement::execQuery() {
    if (const QString text = Database::dialect().withValues(m_sql, m_values); !text.isEmpty())
        return m_query->exec(text);
    // Values without a literal of their own are bound.
    if (!m_query->prepare(m_sql))
        return false;
    for (qsizetype i = 0; i < m_values.size(); ++i)
        m_query->bindValue(int(i), m_values[i]);
    return m_query->exec();
}

// Starts the statement once; while m_queryActive is set, further calls leave it running. A failure
// stays in m_status, so neither next() nor run() sends the statement again.
bool SqlStatement::queryStarted(bool reading) {
    if (m_queryActive)
        return true;
    if (!m_status.ok())
        return false;
    if (!execQuery()) {
        m_status = Database::statementFailure(m_query->lastError());
        return false;
    }
    m_queryActive = reading;
    return true;
}

// Runs the statement for its effect and drops any rows. A failure here is returned but not kept in
// m_status, so the statement can be bound and run again.
Status SqlStatement::run() {
    if (m_query) {
        m_query->finish();
        m_queryActive = false;
        if (!m_status.ok())
            return m_status;
        if (!execQuery())
            return Database::statementFailure(m_query->lastError());
        m_changes = m_query->numRowsAffected();
        m_query->finish();
        return Status::success();
    }
    if (!m_stmt)
        return m_status;
    // One step carries out a whole INSERT, UPDATE or DELETE. SQLITE_ROW is a success too, for
    // statements that answer with a row.
    const int rc = sqlite3_step(m_stmt);
    // This is the count of the connection's latest INSERT, UPDATE or DELETE and means nothing
    // after other statements.
    m_changes = sqlite3_changes(sqlite3_db_handle(m_stmt));
    const Status result = rc == SQLITE_DONE || rc == SQLITE_ROW
                              ? Status::success()
                              : failure(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt))));
    // Comes after the error message was fetched, and keeps the bindings for the next run.
    sqlite3_reset(m_stmt);
    return result;
}

int SqlStatement::changes() const {
    return m_changes;
}

// False means the end or a failure, and a failed start or SQLite step is left in m_status. At the
// end the statement is reset, so calling again would run it from its first row: a loop must stop
// at the first false.
bool SqlStatement::next() {
    if (m_query) {
        if (!queryStarted(true))
            return false;
        if (m_query->next())
            return true;
        reset();
        return false;
    }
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

// The values stay bound. When preparing failed, m_stmt is null, which sqlite3_reset ignores.
void SqlStatement::reset() {
    if (m_query) {
        m_query->finish();
        m_queryActive = false;
        return;
    }
    sqlite3_reset(m_stmt);
}

bool SqlStatement::isNull(int column) const {
    if (m_query)
        return m_query->isNull(column);
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

// Looks at the value in the current row; in SQLite each value has a type of its own, whatever the
// column declares.
bool SqlStatement::isInteger(int column) const {
    if (m_query) {
        const int type = m_query->value(column).typeId();
        return !m_query->isNull(column) && (type == QMetaType::Int || type == QMetaType::LongLong ||
                                            type == QMetaType::UInt || type == QMetaType::ULongLong);
    }
    return sqlite3_column_type(m_stmt, column) == SQLITE_INTEGER;
}

int SqlStatement::intValue(int column) const {
    if (m_query)
        return m_query->value(column).toInt();
    return sqlite3_column_int(m_stmt, column);
}

int SqlStatement::intValue(int column, int null) const {
    // NULL reads as 0: only then is the type worth asking for.
    const int v = m_query ? m_query->value(column).toInt() : sqlite3_column_int(m_stmt, column);
    // With null = -1, a NULL gives -1 and a stored 0 stays 0, while a 5 is returned without the
    // second look.
    return v == 0 && isNull(column) ? null : v;
}

qint64 SqlStatement::int64Value(int column) const {
    if (m_query)
        return m_query->value(column).toLongLong();
    return sqlite3_column_int64(m_stmt, column);
}

double SqlStatement::doubleValue(int column) const {
    if (m_query)
        return m_query->value(column).toDouble();
    return sqlite3_column_double(m_stmt, column);
}

std::optional<double> SqlStatement::optionalDouble(int column) const {
    const double v = m_query ? m_query->value(column).toDouble() : sqlite3_column_double(m_stmt, column);
    if (v == 0.0 && isNull(column))
        return std::nullopt;
    return v;
}

QVariant SqlStatement::value(int column) const {
    if (m_query) {
        // Integers as qlonglong and numbers as double, as SQLite's statements give them.
        const QVariant v = m_query->value(column);
        if (m_query->isNull(column))
            return QVariant();
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::UInt ||
            v.typeId() == QMetaType::LongLong)
            return QVariant(v.toLongLong());
        return v;
    }
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, column)),
                          sqlite3_column_bytes(m_stmt, column));
    case SQLITE_NULL:
        return QVariant();
    default:
        // SQLite gives the size in bytes, so 6 bytes make 3 characters. The text is copied, as the
        // buffer is valid only until the next step or reset.
        return QString(reinterpret_cast<const QChar *>(sqlite3_column_text16(m_stmt, column)),
                       sqlite3_column_bytes16(m_stmt, column) / int(sizeof(QChar)));
    }
}

// Without m_statement, add() gathers rows instead. On SQLite, columns a and b (b with keepOnNull)
// and key id give "UPDATE t SET a = ?, b = COALESCE(?, b) WHERE id = ?". The marks stand in the
// order add() binds them, values before keys, so `fixed`, which goes in as plain SQL, must hold no
// mark. At least one key is needed for the WHERE.
SqlRowUpdate::SqlRowUpdate(const QString &table, const QList<Column> &keys, const QList<Column> &columns,
                           const QString &fixed)
    : m_table(table), m_fixed(fixed), m_keys(keys), m_columns(columns) {
    if (Database::dialect().writesValuesInline())
        return;
    QStringList sets, where;
    for (const Column &c : columns)
        sets << (c.keepOnNull ? QStringLiteral("%1 = COALESCE(?, %1)").arg(c.name)
                              : c.name + QStringLiteral(" = ?"));
    if (!fixed.isEmpty())
        sets << fixed;
    for (const Column &k : keys)
        where << k.name + QStringLiteral(" = ?");
    m_statement = std::make_unique<SqlStatement>(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))),
        SqlStatement::Lifetime::Kept);
}

SqlRowUpdate::~SqlRowUpdate() = default;

// Rows are numbered from 0 in the order of the calls, and finish() names unmatched rows by these
// numbers. With a server, success may only mean that the row was noted, and its error shows in a
// later add() or in finish(). On SQLite an error is told here alone.
Status SqlRowUpdate::add(const QVariantList &values, const QVariantList &keys) {
    const int row = m_added++;
    if (!m_statement) {
        // Values before keys, the order of m_columns + m_keys on which flush() relies.
        m_pending.append(values + keys);
        // A few hundred rows make a statement of some ten thousand characters.
        return m_pending.size() >= 500 ? flush() : Status::success();
    }
    if (!m_statement->status().ok())
        return m_statement->status();
    int b = 0;
    for (const QVariant &v : values)
        m_statement->bind(b++, v);
    for (const QVariant &k : keys)
        m_statement->bind(b++, k);
    if (Status s = m_statement->run(); !s.ok())
        return s;
    if (m_statement->changes() == 0)
        m_unmatched << row;
    return Status::success();
}

// Sends the pending rows as one UPDATE joined to a VALUES list. Apart from casts and quoting,
// column a and key id with rows 5, 7 and 6, 8 give "UPDATE t SET a = kb_rows.a FROM (VALUES (0, 5,
// 7), (1, 6, 8)) AS kb_rows (kb_row, a, id) WHERE t.id = kb_rows.id RETURNING kb_rows.kb_row". A
// key should come once per batch: PostgreSQL updates a table row from just one of several matches,
// and the others would count as unmatched.
Status SqlRowUpdate::flush() {
    if (m_pending.isEmpty())
        return Status::success();
    const SqlDialect &dialect = Database::dialect();
    const QString alias = QStringLiteral("kb_rows");
    QStringList names{QStringLiteral("kb_row")}, sets, where, rows;
    for (const Column &c : m_columns) {
        names << c.name;
        // The left side must be the bare column name; on the right the name exists in both the
        // table and the list and has to be qualified.
        sets << (c.keepOnNull ? QStringLiteral("%1 = COALESCE(%2.%1, %3.%1)").arg(c.name, alias, m_table)
                              : QStringLiteral("%1 = %2.%1").arg(c.name, alias));
    }
    if (!m_fixed.isEmpty())
        sets << m_fixed;
    for (const Column &k : m_keys) {
        names << k.name;
        where << QStringLiteral("%1.%2 = %3.%2").arg(m_table, k.name, alias);
    }
    const QList<Column> all = m_columns + m_keys;
    for (qsizetype r = 0; r < m_pending.size(); ++r) {
        const QVariantList &values = m_pending[r];
        // The row's number travels with it and comes back through RETURNING. It runs on over the
        // batches, so the second one starts at 500.
        QStringList cells{QString::number(m_firstPending + r)};
        for (qsizetype i = 0; i < values.size() && i < all.size(); ++i) {
            const QString literal = dialect.literal(values[i]);
            if (literal.isEmpty())
                return Database::statementFailure(QStringLiteral("Wert ohne Literal in Spalte ") +
                                                  all[i].name);
            // The first row gives each column its type; the untyped literals below take it.
            cells << (r == 0
                          ? QStringLiteral("CAST(%1 AS %2)").arg(literal, dialect.columnType(all[i].declared))
                          : literal);
        }
        rows << u'(' + cells.join(QStringLiteral(", ")) + u')';
    }
    // All arguments are put in during one pass, so a "%1" inside a text value stays as it is;
    // chained arg() calls would replace it.
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 FROM (VALUES %3) AS %4 (%5) WHERE %6 RETURNING %4.kb_row")
            .arg(m_table, sets.join(QStringLiteral(", ")), rows.join(QStringLiteral(", ")), alias,
                 names.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (Status s = Database::run(q, sql); !s.ok())
        return s;
    // A key that fits two table rows returns its number twice, which a flag absorbs. With
    // m_firstPending 500, the number 503 stands for place 3.
    QList<bool> matched(m_pending.size(), false);
    while (q.next()) {
        const qsizetype r = q.value(0).toLongLong() - m_firstPending;
        if (r >= 0 && r < matched.size())
            matched[r] = true;
    }
    for (qsizetype r = 0; r < matched.size(); ++r)
        if (!matched[r])
            m_unmatched << int(m_firstPending + r);
    m_firstPending = m_added;
    m_pending.clear();
    return Status::success();
}

// Sends the rest, up to 499 rows, which the destructor does not do. The list is filled even after
// a failure, but then lacks the rows of the batch that failed.
Status SqlRowUpdate::finish(QList<int> *unmatched) {
    const Status s = flush();
    if (unmatched)
        *unmatched = m_unmatched;
    return s;
}

SqlRowInsert::SqlRowInsert(const QString &table, const QStringList &columns)
    : m_table(table), m_columns(columns) {
    if (!Database::dialect().writesValuesInline())
        m_statement = std::make_unique<SqlStatement>(Database::insertStatement(table, columns));
}

SqlRowInsert::~SqlRowInsert() = default;

Status SqlRowInsert::add(const QVariantList &row) {
    if (!m_statement) {
        m_pending.append(row);
        return m_pending.size() >= 500 ? flush() : Status::success();
    }
    if (!m_statement->status().ok())
        return m_statement->status();
    for (qsizetype i = 0; i < row.size(); ++i)
        m_statement->bind(int(i), row[i]);
    return m_statement->run();
}

// One value without a literal sends the whole batch row by row. A failure then stops at that row
// with the earlier ones already run, whereas the single INSERT stores all its rows or none.
Status SqlRowInsert::flush() {
    if (m_pending.isEmpty())
        return Status::success();
    const SqlDialect &dialect = Database::dialect();
    QStringList rows;
    bool literals = true;
    for (const QVariantList &row : std::as_const(m_pending)) {
        QStringList cells;
        for (const QVariant &v : row) {
            cells << dialect.literal(v);
            literals = literals && !cells.last().isEmpty();
        }
        rows << u'(' + cells.join(QStringLiteral(", ")) + u')';
    }
    Status s = Status::success();
    if (literals) {
        // The server gives each value the type of its column, as for a bound value.
        s = Database::exec(
            QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                .arg(m_table, m_columns.join(QStringLiteral(", ")), rows.join(QStringLiteral(", "))));
    } else {
        // A value without a literal (binary data) is bound, row by row.
        SqlStatement insert(Database::insertStatement(m_table, m_columns));
        for (const QVariantList &row : std::as_const(m_pending)) {
            for (qsizetype i = 0; i < row.size(); ++i)
                insert.bind(int(i), row[i]);
            if (s = insert.run(); !s.ok())
                break;
        }
    }
    // Emptied after a failure too, so finish() does not report it again: the caller must heed the
    // status of each add().
    m_pending.clear();
    return s;
}

// Of 1200 rows for a server, add() sends two batches of 500 and this call the last 200.
Status SqlRowInsert::finish() {
    return flush();
}

// Copies the open database through SQLite's backup interface, which replaces whatever database the
// target file held.
Status backupMainDatabase(const QString &fileName) {
    sqlite3 *source = handle();
    if (!source)
        return Database::statementFailure(QStringLiteral("keine SQLite-Verbindung"));
    sqlite3 *target = nullptr;
    const QByteArray name = fileName.toUtf8();
    int rc = sqlite3_open_v2(name.constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        if (sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main")) {
            // With -1 all the pages are copied in one call.
            sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
        }
        // The backup leaves its errors in the target connection, also when it could not be set up,
        // so code and message are read there before closing.
        rc = sqlite3_errcode(target);
    }
    const QString detail = target ? QString::fromUtf8(sqlite3_errmsg(target)) : QString();
    // A failed open usually still gives a handle, which must be closed; closing null does nothing.
    sqlite3_close(target);
    if (rc != SQLITE_OK)
        return Database::statementFailure(detail);
    return Status::success();
}

} // namespace kb
