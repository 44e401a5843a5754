#include "sqlrows.h"

#include "database.h"

#include <QSqlQuery>

namespace kb::Database {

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
    return q.lastInsertId().toLongLong();
}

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
