#pragma once
// A statement prepared straight on the SQLite handle of the program's connection, for the few
// places that write thousands of rows in one go (schedule import, standings). Binding through
// QSqlQuery costs more than the SQLite work itself there. On a server connection the same
// statement goes through QSqlQuery, each run as one text with its values written in (one round
// trip); SqlRowUpdate writes many rows in one statement there.
#include "result.h"

#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class QSqlQuery;
struct sqlite3_stmt;

namespace kb {

class SqlStatement {
public:
    // Once: prepared here and finalized with this object. Kept: taken from the statements the
    // connection keeps prepared (and given back to them at the end), for routines run again and
    // again, such as the standings after every save of results.
    enum class Lifetime { Once, Kept };

    // Prepares `sql` ("?" placeholders) on the open connection; check status() before use.
    explicit SqlStatement(const QString &sql, Lifetime lifetime = Lifetime::Once);
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    const Status &status() const { return m_status; }
    // The names of the result columns, in their order (see Database::Columns). A server tells them
    // only when the statement runs: there it starts reading here, with the values bound so far.
    QStringList columnNames() const;

    // Placeholders count from 0 here, as with QSqlQuery::bindValue.
    void bind(int index, int value);
    void bind(int index, double value);
    void bind(int index, const QString &text);
    void bindNull(int index);
    // Null for a null variant; else by its type: integers, floating point, all else as text.
    void bind(int index, const QVariant &value);

    // Runs the statement once and makes it ready for the next values.
    Status run();
    // The rows the last run inserted, changed or deleted.
    int changes() const;

    // Reading: steps to the next row; false after the last one or on a failure, which status()
    // then tells. The statement is then ready to run again.
    bool next();
    // Ends reading before the last row: ready to run again.
    void reset();
    bool isNull(int column) const;
    bool isInteger(int column) const;
    int intValue(int column) const;
    // The value, or `null` for NULL.
    int intValue(int column, int null) const;
    qint64 int64Value(int column) const;
    double doubleValue(int column) const;
    std::optional<double> optionalDouble(int column) const;
    // The value as QSqlQuery::value() gives it (integers as qlonglong, floating point as double,
    // text as QString), for columns whose stored form may be other than a number.
    QVariant value(int column) const;

private:
    Status failure(const QString &what) const;

    // Reading or running the query of a server connection; false again when it is ready to run.
    bool queryStarted(bool reading);
    // Sends the server's query with the values bound.
    bool execQuery();
    void bindValue(int index, const QVariant &value);

    sqlite3_stmt *m_stmt = nullptr;
    std::unique_ptr<QSqlQuery> m_query; // instead of m_stmt on a server connection
    QVariantList m_values;              // the values bound for the server's query
    bool m_queryActive = false;
    int m_changes = 0;
    QString m_sql;
    QString m_keptSql; // set when the statement goes back to the kept ones
    Status m_status = Status::success();
};

// Sets columns of many rows of one table, each row found by its key columns. On SQLite one kept
// statement runs per row (in-process, the cheapest there); where statements carry their values
// inline (a server), the rows go in chunks, one statement each, since every statement is a round
// trip there: UPDATE ... FROM (VALUES ...).
class SqlRowUpdate {
public:
    struct Column {
        QString name;
        QString declared;        // the schema's declared type: INTEGER, FLOAT, VARCHAR(n), ...
        bool keepOnNull = false; // NULL keeps the stored value
    };
    // `fixed`: further assignments with constant values ("PktV1 = 0, ErgText = ''"), which name no
    // column on their right side; or empty.
    SqlRowUpdate(const QString &table, const QList<Column> &keys, const QList<Column> &columns,
                 const QString &fixed = {});
    ~SqlRowUpdate();
    SqlRowUpdate(const SqlRowUpdate &) = delete;
    SqlRowUpdate &operator=(const SqlRowUpdate &) = delete;

    // One row: its values in the order of the columns, then its keys.
    Status add(const QVariantList &values, const QVariantList &keys);
    // Writes the rows still held. `unmatched` (when given) gets the positions, in the order the
    // rows were added, of those whose keys found no stored row.
    Status finish(QList<int> *unmatched = nullptr);

private:
    Status flush();

    QString m_table, m_fixed;
    QList<Column> m_keys, m_columns;
    std::unique_ptr<SqlStatement> m_statement; // SQLite: the statement run per row
    QList<QVariantList> m_pending;             // server: rows not yet written
    int m_added = 0, m_firstPending = 0;
    QList<int> m_unmatched;
};

// Inserts many rows into one table: on SQLite one statement runs per row; where statements carry
// their values inline (a server), a few hundred rows go in one INSERT ... VALUES (...), (...).
class SqlRowInsert {
public:
    SqlRowInsert(const QString &table, const QStringList &columns);
    ~SqlRowInsert();
    SqlRowInsert(const SqlRowInsert &) = delete;
    SqlRowInsert &operator=(const SqlRowInsert &) = delete;

    // One row, its values in the order of the columns.
    Status add(const QVariantList &row);
    // Writes the rows still held.
    Status finish();

private:
    Status flush();

    QString m_table;
    QStringList m_columns;
    std::unique_ptr<SqlStatement> m_statement; // SQLite: the statement run per row
    QList<QVariantList> m_pending;             // server: rows not yet written
};

// Finalizes the statements kept for the connection and ends its table marks; before it closes.
void releaseKeptStatements();

// A mark of one table of the connection, to tell later whether its rows may have changed since:
// written on this connection (by any statement or trigger), rolled back with a transaction, or
// changed by a commit of another connection. Taken inside a transaction that has read the
// database. A mark of a closed connection never holds.
struct TableMark {
    bool valid = false;
    quint64 connection = 0, rollbacks = 0, writes = 0;
    qint64 dataVersion = 0;
    bool operator==(const TableMark &) const = default;
};
// `table` is one of the program's own names. An invalid mark when changes cannot be followed (the
// connection's update hook is Qt's, for its notifications).
TableMark markTable(const char *table);
bool tableUnchangedSince(const char *table, const TableMark &mark);

// Copies the main database page by page into a new file through SQLite's online backup: a
// consistent copy while the connection stays open, faster than rebuilding it with VACUUM INTO.
Status backupMainDatabase(const QString &fileName);

} // namespace kb
