/*
 * Builds INSERT and UPDATE text from lists of column names, runs it, and maps the columns of a
 * result to their positions. Everything is matched by order: the marks follow the column list, and
 * the values must follow it too. insertStatement is also what the row inserts in sqlstatement.cpp
 * send, so a change to its form reaches them as well.
 */
#include "sqlrows.h"

#include "database.h"
#include "sqlstatement.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace kb::Database {

Columns::Columns(const QSqlQuery &query) : m_ran(query.isActive()) {
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        m_names << record.fieldName(i);
}

// Members are set in the order of their declaration, so columnNames() comes before status(). On a
// server it is columnNames() that starts the query, and status() then already tells whether that
// worked.
Columns::Columns(const SqlStatement &statement)
    : m_names(statement.columnNames()), m_ran(statement.status().ok()) {}

int Columns::find(const char *name) const {
    // SQL names know no letter case; the first of two equal names wins, as with QSqlRecord.
    for (qsizetype i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int Columns::operator[](const char *name) const {
    const int column = find(name);
    if (column < 0 && m_ran) {
        qCritical("Database::Columns: the query selects no column %s", name);
        Q_ASSERT_X(false, "Database::Columns", "column missing from the query");
    }
    return column;
}

int intOr(const QSqlQuery &query, int column, int null) {
    return query.isNull(column) ? null : query.value(column).toInt();
}

QStringList columnNames(std::span<const char *const> names) {
    QStringList list;
    for (const char *name : names)
        list << QLatin1String(name);
    return list;
}

QString insertStatement(const QString &table, const QStringList &columns) {
    QStringList marks;
    marks.fill(QStringLiteral("?"), columns.size());
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
           columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           marks.join(QStringLiteral(", ")) + u')';
}

Result<qint64> insertRow(const QString &table, const QStringList &columns, const QVariantList &values) {
    QSqlQuery q(connection());
    if (!run(q, insertStatement(table, columns), values))
        return errorOf(q);
    if (const QVariant id = q.lastInsertId(); id.isValid())
        return id.toLongLong();
    // A server gives no row id: the key is the last number this connection drew from a sequence,
    // the identity column's.
    QSqlQuery last(connection());
    if (Status s = run(last, QStringLiteral("SELECT lastval()")); !s.ok())
        return s;
    if (!last.next())
        return statementFailure(QStringLiteral("keine Nummer des neuen Satzes"));
    return last.value(0).toLongLong();
}

// The key is appended last because its mark stands last: columns a and b with values 1, 2 and key
// 7 give "SET a = ?, b = ? WHERE id = ?" with 1, 2, 7. At least one column is needed, or the SET
// list is empty. Only the status of exec comes back, not whether a row held the key.
Status updateRow(const QString &table, const QStringList &columns, QVariantList values,
                 const QString &keyColumn, const QVariant &key) {
    QStringList sets;
    for (const QString &c : columns)
        sets << c + QStringLiteral(" = ?");
    values << key;
    return exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                    sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + keyColumn +
                    QStringLiteral(" = ?"),
                values);
}

} // namespace kb::Database
