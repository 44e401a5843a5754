#pragma once
// Tables of the main database and the repairs applied to stored data at every start.
#include "result.h"
#include "sqldialect.h"

#include <QStringList>

namespace kb::Schema {

// The tables in their order of creation.
QStringList tableNames();

// Creates every missing table with its indexes and first rows; existing tables stay as they are.
Status Datenbanken();

// Creates missing indexes and makes again those that differ from the schema's (files of older
// versions).
Status repairIndexes();

// Repairs before the club data are loaded: the indexes, the Skin column, dates before 1900, missing
// status, activity, gender and style. Players without pass number or surname are kept: the user
// completes or deletes them.
Status repairsBeforeClubData();

// Repairs after the club data are loaded: every player gets the club number (rows holding it stay
// untouched), and the "none" rows of pitches and referees exist.
Status repairsAfterClubData(const QString &clubNumber);

// Gives players without a club number the club's number.
Status Datentest(const QString &clubNumber);

// The statements that create every table with its indexes in the backend's words, without first rows:
// for a database file that receives all its rows from another database.
QStringList creationStatements(const SqlDialect &dialect);

// True when `sql` creates one of the program's own indexes under its name in a SQLite file, as this
// version makes it or as older versions made it with another collation. Indexes on expressions or on part of
// a table are never the program's.
bool isOwnIndex(const QString &name, const QString &sql);

bool tableHasColumn(const QString &table, const QString &column);

} // namespace kb::Schema
