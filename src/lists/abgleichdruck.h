#pragma once
// The reconciliation printout: the players of a read list beside the register's values for the
// same pass numbers, every differing player marked.
#include "core/result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kb {

class MeldungTabelle;
struct PreparedReport;
struct ReportContext;

namespace Abgleichdruck {

// Which players are printed.
enum Art { Fehlerfrei = 0, Fehlerliste = 1, Vollstaendig = 2 };

// The columns of the scratch table: the list's values, the register's values with the prefix "S",
// then Fehler.
QString scratchColumns();
// The list columns in table order (the register columns are the same names with "S").
QStringList listenSpalten();

// Re-creates the scratch table and fills it with one row per grid row (G3 rows from 1 on), then
// keeps the error-free players, the differing ones or all. Without `privateDaten` in the list, its
// private fields are not compared.
Status aufbauen(const QList<QStringList> &zeilen, Art art, bool privateDaten);

// Scratch table, variables from the list's header, and template, ready for the preview. Besides
// the specified fields every row carries "Abw" + column name, set where the list and the register
// differ in a field the list carries, so the layout can mark it; "Hinweis" says when the list has
// no private data.
Result<PreparedReport> vorbereiten(const ReportContext &context, const MeldungTabelle &liste,
                                   const QList<QStringList> &zeilen, Art art);

} // namespace Abgleichdruck
} // namespace kb
