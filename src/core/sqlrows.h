#pragma once
// Statements over whole rows of a table, for the tables a record is stored in.
#include "result.h"

#include <QStringList>
#include <QVariant>
#include <span>

class QSqlQuery;

namespace kb {
class SqlStatement;
}

namespace kb::Database {

// The positions of a query's result columns, looked up by name once, after the query has run; the
// reader of a row kind keeps the positions of its columns and reads every row by position.
class Columns {
public:
    explicit Columns(const QSqlQuery &query);
    explicit Columns(const SqlStatement &statement);

    // The position of a column the query selects. A name it lacks is a programming error: it
    // stops a debug build, and gives -1 otherwise, which reads as NULL, never as another column.
    // A query that failed has no columns; its status tells the failure, so -1 comes silently.
    int operator[](const char *name) const;
    // The position, or -1 when the query does not select the column.
    int find(const char *name) const;

private:
    QStringList m_names;
    bool m_ran = false; // the query ran (or the statement was prepared)
};

// The integer in `column` of the query's current row, or `null` for NULL.
int intOr(const QSqlQuery &query, int column, int null);

// The column names of a table as the program lists them.
QStringList columnNames(std::span<const char *const> names);

// Table and column names are the program's own, the values are bound.
// "INSERT INTO table (a, b) VALUES (?, ?)":
QString insertStatement(const QString &table, const QStringList &columns);
// Inserts one row (values in the order of the columns) and returns its new key.
Result<qint64> insertRow(const QString &table, const QStringList &columns, const QVariantList &values);
// Sets these columns of the row whose key column holds `key`.
Status updateRow(const QString &table, const QStringList &columns, QVariantList values,
                 const QString &keyColumn, const QVariant &key);

} // namespace kb::Database
