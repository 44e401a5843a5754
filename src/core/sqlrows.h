#pragma once
// Statements over whole rows of a table, for the tables a record is stored in.
#include "result.h"

#include <QStringList>
#include <QVariant>
#include <span>

namespace kb::Database {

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
