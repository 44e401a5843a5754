#pragma once
// What the SQL of the two backends says differently: column types, identity columns, indexes that
// compare text without regard to case, the reads of the schema, the start of a writing
// transaction and the scratch tables. Domain code writes standard SQL and never asks for this.
#include <QString>
#include <QVariantList>

namespace kb {

enum class Backend {
    SQLite,     // the program folder's file
    PostgreSQL, // a server named by a URI
};

class SqlDialect {
public:
    explicit SqlDialect(Backend backend) : m_backend(backend) {}

    Backend backend() const { return m_backend; }
    // The Qt driver's name.
    QString driver() const;

    // A column type of the schema's declared types (AUTOINC, VARCHAR(n), DATE, MEMO, LOGICAL,
    // SMALLINT, INTEGER, FLOAT, CURRENCY). Dates stay ISO text on both, so text order is date order.
    QString columnType(const QString &declared) const;
    // One column of an index that compares text without regard to case.
    QString caseInsensitiveIndexColumn(const QString &column) const;
    // A condition comparing a text column with one bound value without regard to case, so that it
    // uses the column's case-insensitive index.
    QString equalsIgnoringCase(const QString &column) const;
    // True when an index stored under a name can be compared with the text this program makes for
    // it; a server renders indexes in its own words, so there only presence counts.
    bool comparesIndexText() const { return m_backend == Backend::SQLite; }

    // False when the driver prepares statements as named server statements, which cannot hold a
    // schema change: a statement without values then runs directly.
    bool preparesSchemaChanges() const { return m_backend == Backend::SQLite; }

    // Two bound values, table and column in any letter case; gives a row when the column exists.
    // Empty where the driver's record of the table answers this.
    QString columnExistsQuery() const;
    // No values; gives the name of every table, for the start-up to read them in one go.
    QString tablesQuery() const;
    // No values; gives the name and what indexQuery gives of every index.
    QString indexesQuery() const;
    // An index's name as indexesQuery gives it: the server keeps names in lower case.
    QString storedIndexName(const QString &name) const;

    // True when a statement with values is best sent as one text with the values written in: the
    // server's driver prepares a named statement first and drops it afterwards, two more round trips.
    bool writesValuesInline() const { return m_backend == Backend::PostgreSQL; }
    // `sql` with each "?" outside quotes and comments replaced by its value as a literal that takes
    // its type from where it stands, as a bound value does. Empty when the number of "?" differs or
    // a value has no such literal (binary data, times): the caller binds them then.
    QString withValues(const QString &sql, const QVariantList &values) const;
    // The literal of one value as withValues writes it; empty when it has none.
    QString literal(const QVariant &value) const;

    // No values; one row: true when the server connection's role may change the data (or create
    // the tables of an empty database), and the role's name.
    QString writePrivilegeQuery() const;

    // No values; one row: a number that changes whenever another connection commits to the file
    // (SQLite's data version). Empty where the server tells of changes itself.
    QString othersCommitsQuery() const;

    // Starts a transaction that will write: SQLite takes the write lock at once.
    QString beginWrite() const;
    // Starts a transaction that only reads and sees the data of one moment throughout.
    QString beginSnapshot() const;
    // Empties the tables inside a transaction.
    QStringList emptyTables(const QStringList &tables) const;
    // After rows were copied in with their keys: the next new key of every identity column lies above
    // the largest stored one. Empty where the engine keeps its counter itself.
    QString restartIdentities() const;
    // Tells the other programs connected to the server of a change when the transaction commits:
    // a call with one value, the payload, to be selected (with others) in one statement. Empty where
    // the engine has no such notices.
    QString noticeCall() const;
    // Holds a lock named by two whole numbers (two values) until the transaction ends; another
    // transaction asking for it waits. Empty where a writing transaction excludes every other writer.
    QString lockStatement() const;

    // The schema holding the scratch tables of the printouts, this connection's own.
    QString scratchSchema() const;
    // Creates one scratch table with its running number, when missing.
    QString createScratchTable(const QString &table) const;
    // The type of a scratch table's column: SQLite keeps the declared word, which the printouts
    // read back; the server gets its own type (the declared one is kept in the table's note).
    QString scratchColumnType(const QString &declared) const;
    // Creates an index of a scratch table; its name carries the table's name.
    QString createScratchIndex(bool unique, const QString &table, const QString &name,
                               const QString &columns) const;
    // Keeps the declared columns of a scratch table (one line "name<TAB>type<TAB>pk" each) with the
    // table, where the server's own types would lose them; empty where the table keeps them itself.
    QString noteScratchColumns(const QString &table, const QString &lines) const;
    // Gives the declared columns of a scratch table in their order, as rows of `name`, `type` and
    // `pk` (not 0 for the column that numbers the rows).
    QString scratchColumnsQuery(const QString &table) const;

private:
    Backend m_backend;
};

} // namespace kb
