#include "datacopy.h"

#include "core/database.h"
#include "core/log.h"
#include "core/schema.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <optional>

namespace kb::Datensicherung {
namespace {

// Bound values per statement: many rows per round trip to a server, far below its limit of 65535.
// A SQLite file is written on this machine, where Qt's look-up of each placeholder's name costs
// time in proportion to their number: there fewer per statement are faster.
int valuesPerStatement(const SqlDialect &target) {
    return target.backend() == Backend::SQLite ? 500 : 10000;
}
constexpr int kRowsPerStatement = 500;

Status failureOf(const QSqlQuery &q, const QString &sql) {
    const QString detail = q.lastError().text().trimmed();
    return Status::failure(
        QStringLiteral("Die Daten konnten nicht kopiert werden; es wurde nichts verändert.\n\n"
                       "Datenbankfehler: %1")
            .arg(detail),
        detail + QStringLiteral(" | Anweisung: ") + sql.left(300).simplified());
}

// The program's tables that `db` holds, in the program's spelling and order.
QStringList ownTablesIn(const QSqlDatabase &db) {
    const QStringList present = db.tables();
    QStringList tables;
    for (const QString &t : Schema::tableNames())
        if (present.contains(t, Qt::CaseInsensitive))
            tables << t;
    return tables;
}

// Rows a new database starts with: the club data row while no club is entered, and the "none"
// rows of pitches and referees.
QString userDataCondition(const QString &table) {
    if (table == u"Lizenz")
        return QStringLiteral(" WHERE coalesce(VereinNr, '') <> '' OR coalesce(Verein, '') <> '' OR "
                              "coalesce(Name, '') <> ''");
    if (table == u"Platz")
        return QStringLiteral(" WHERE PlNummer IS NULL OR PlNummer <> '0'");
    if (table == u"Schiri")
        return QStringLiteral(" WHERE SRNummer IS NULL OR SRNummer <> '0'");
    return {};
}

bool isIntegerType(int id) {
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isNumberType(int id) {
    return isIntegerType(id) || id == QMetaType::Double || id == QMetaType::Float;
}

// A value as a server's column of `type` takes it. A SQLite file holds any value in any column: an
// empty text in a number column becomes NULL, a number given as text the number. Nothing when the
// value is no number of that kind.
std::optional<QVariant> forServerColumn(const QVariant &value, int type) {
    const int has = value.metaType().id();
    if (isIntegerType(type)) {
        if (isIntegerType(has))
            return QVariant(value.toLongLong());
        bool ok = false;
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return QVariant();
        if (const qlonglong n = text.toLongLong(&ok); ok)
            return QVariant(n);
        const double d = text.toDouble(&ok);
        if (ok && std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15)
            return QVariant(qlonglong(d));
        return std::nullopt;
    }
    if (type == QMetaType::Double || type == QMetaType::Float) {
        if (isNumberType(has))
            return QVariant(value.toDouble());
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return QVariant();
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (ok && std::isfinite(d))
            return QVariant(d);
        return std::nullopt;
    }
    if (has == QMetaType::QString)
        return sqlText(value.toString());
    if (has == QMetaType::QByteArray)
        return std::nullopt;
    return sqlText(value.toString());
}

// Writes the rows of one table into `target` in statements of many rows each.
class RowWriter {
public:
    RowWriter(const QSqlDatabase &target, int values, const QString &table, const QStringList &columns)
        : m_target(target), m_table(table), m_columns(columns),
          m_batch(std::clamp(values / int(std::max<qsizetype>(columns.size(), 1)), 1, kRowsPerStatement)),
          m_full(target) {}

    Status add(QVariantList &&row) {
        m_pending.append(std::move(row));
        if (m_pending.size() / m_columns.size() < m_batch)
            return Status::success();
        if (!m_fullPrepared) {
            if (!m_full.prepare(statement(m_batch)))
                return failureOf(m_full, statement(m_batch));
            m_fullPrepared = true;
        }
        return flush(m_full, m_batch);
    }

    Status finish() {
        const int rows = int(m_pending.size() / m_columns.size());
        if (rows == 0)
            return Status::success();
        QSqlQuery rest(m_target);
        if (!rest.prepare(statement(rows)))
            return failureOf(rest, statement(rows));
        return flush(rest, rows);
    }

private:
    QString statement(int rows) const {
        const QString one = u'(' + QStringList(m_columns.size(), QStringLiteral("?")).join(u',') + u')';
        return QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                   .arg(m_table, m_columns.join(QStringLiteral(", "))) +
               QStringList(rows, one).join(u',');
    }

    Status flush(QSqlQuery &q, int rows) {
        for (int i = 0; i < rows * m_columns.size(); ++i)
            q.bindValue(i, m_pending[i]);
        if (!q.exec())
            return failureOf(q, statement(rows));
        m_pending.clear();
        return Status::success();
    }

    QSqlDatabase m_target;
    QString m_table;
    QStringList m_columns;
    int m_batch;
    QSqlQuery m_full;
    bool m_fullPrepared = false;
    QVariantList m_pending; // values of the rows not yet written, row after row
};

// Ends the reading transaction of the source whatever happened; it changed nothing.
struct ReadTransaction {
    QSqlDatabase db;
    ~ReadTransaction() {
        if (!db.rollback())
            qCInfo(lcBackup).noquote() << "end of the reading transaction:" << db.lastError().text();
    }
};

} // namespace

FileConnection::FileConnection(const QString &path, bool mayCreate)
    // Named after the object: unique among the connections open at the same time, without a count
    // kept for the whole process.
    : m_name(QStringLiteral("kb_sicherung_%1").arg(quintptr(this), 0, 16)) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    // Like the program's connection, it waits a while for a file another connection holds.
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(Database::busyTimeoutMs);
    if (!mayCreate)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    m_open = db.open();
    if (!m_open)
        m_error = db.lastError().text();
}

FileConnection::~FileConnection() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase FileConnection::db() const {
    return QSqlDatabase::database(m_name, false);
}

qint64 totalRows(const TableCounts &counts) {
    qint64 n = 0;
    for (const TableRows &t : counts)
        n += t.rows;
    return n;
}

Result<TableCounts> countRows(const QSqlDatabase &db, Count what) {
    const QStringList tables = ownTablesIn(db);
    TableCounts counts;
    if (tables.isEmpty())
        return counts;
    QStringList parts;
    for (int i = 0; i < tables.size(); ++i)
        parts << QStringLiteral("SELECT %1 AS Nr, count(*) AS Zeilen FROM %2%3")
                     .arg(QString::number(i), tables[i],
                          what == Count::UserData ? userDataCondition(tables[i]) : QString());
    const QString sql = parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY Nr");
    QSqlQuery q(db);
    if (!q.exec(sql))
        return failureOf(q, sql);
    for (const QString &t : tables)
        counts << TableRows{t, 0};
    const QSqlRecord r = q.record();
    const int nr = r.indexOf(QStringLiteral("Nr")), rows = r.indexOf(QStringLiteral("Zeilen"));
    while (q.next())
        counts[q.value(nr).toInt()].rows = q.value(rows).toLongLong();
    if (q.lastError().type() != QSqlError::NoError)
        return failureOf(q, sql);
    return counts;
}

Result<TableCounts> copyTables(const QSqlDatabase &source, const SqlDialect &sourceDialect,
                               const QSqlDatabase &target, const SqlDialect &targetDialect,
                               const Cabinet::Progress &progress) {
    QSqlQuery begin(source);
    if (!begin.exec(sourceDialect.beginSnapshot()))
        return failureOf(begin, sourceDialect.beginSnapshot());
    const ReadTransaction reading{source};
    const Result<TableCounts> present = countRows(source);
    if (!present.ok())
        return present;
    const qint64 total = totalRows(present.value());
    qint64 done = 0;
    const bool convert = targetDialect.backend() != Backend::SQLite;
    const QStringList targetTables = ownTablesIn(target);
    // A server's driver finds a table's columns only under the name as the server spells it.
    const QStringList targetSpelling = target.tables();

    TableCounts copied;
    for (const TableRows &t : present.value()) {
        if (!targetTables.contains(t.table))
            continue;
        copied << TableRows{t.table, 0};
        if (t.rows == 0)
            continue;
        const QString sql = QStringLiteral("SELECT * FROM ") + t.table;
        QSqlQuery read(source);
        // A server's driver reads a forward-only result row by row from the network; all at once is
        // many times faster, and a club's table fits in memory.
        read.setForwardOnly(sourceDialect.backend() == Backend::SQLite);
        if (!read.exec(sql))
            return failureOf(read, sql);
        // The columns both have, named as the target names them; read by name from the source.
        const QSqlRecord theirs = read.record();
        const QSqlRecord own =
            target.record(*std::find_if(targetSpelling.begin(), targetSpelling.end(), [&](const QString &n) {
                return n.compare(t.table, Qt::CaseInsensitive) == 0;
            }));
        QStringList columns, theirNames;
        QList<int> from, types;
        for (int i = 0; i < own.count(); ++i) {
            const int at = theirs.indexOf(own.fieldName(i));
            if (at < 0)
                continue;
            columns << own.fieldName(i);
            theirNames << theirs.fieldName(at);
            from << at;
            types << own.field(i).metaType().id();
        }
        if (columns.isEmpty())
            continue;
        RowWriter writer(target, valuesPerStatement(targetDialect), t.table, columns);
        while (read.next()) {
            QVariantList row;
            row.reserve(columns.size());
            for (int c = 0; c < columns.size(); ++c) {
                // A server's driver gives NULL numbers as 0 unless asked.
                if (read.isNull(from[c])) {
                    row << QVariant();
                    continue;
                }
                const QVariant v = read.value(from[c]);
                if (!convert) {
                    row << (v.metaType().id() == QMetaType::QString ? sqlText(v.toString()) : v);
                    continue;
                }
                const std::optional<QVariant> value = forServerColumn(v, types[c]);
                if (!value)
                    return Status::failure(
                        QStringLiteral("In der Tabelle %1, Spalte %2, steht der Wert „%3“; die Datenbank "
                                       "auf dem Server nimmt in dieser Spalte nur Zahlen auf. Es wurde "
                                       "nichts verändert.")
                            .arg(t.table, theirNames[c], v.toString().left(40)));
                row << *value;
            }
            if (Status s = writer.add(std::move(row)); !s.ok())
                return s;
            ++copied.last().rows;
            if (progress && (++done % 500 == 0))
                progress(done, total);
        }
        if (read.lastError().type() != QSqlError::NoError)
            return failureOf(read, sql);
        if (Status s = writer.finish(); !s.ok())
            return s;
    }
    if (progress)
        progress(total, total);
    return copied;
}

} // namespace kb::Datensicherung
