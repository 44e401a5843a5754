#pragma once
// The record of changes: who changed which field of a player, an address, the club data or a
// result, and when. Rows are written in the transaction of the change they describe.
#include "result.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <utility>

class QDate;

namespace kb::ChangeLog {

// What a row describes (the column Art).
namespace Art {
inline const QString spieler = QStringLiteral("Spieler");
inline const QString adresse = QStringLiteral("Adresse");
inline const QString vereinsdaten = QStringLiteral("Vereinsdaten");
inline const QString ergebnis = QStringLiteral("Ergebnis"); // key "<PlanID>/<SpielNr>"
} // namespace Art

// The Feld of the first row of a new record and of the row of a deleted one.
inline const QString angelegt = QStringLiteral("angelegt");
inline const QString geloescht = QStringLiteral("gelöscht");

struct Change {
    QString art, schluessel, feld, alt, neu;
    bool operator==(const Change &) const = default;
};

// A record's fields as shown to the user (dates as TT.MM.JJJJ), by column name, in their order.
using Fields = QList<std::pair<QString, QString>>;

// The rows of a change from `before` to `after`: one per field that differs.
QList<Change> changed(const QString &art, const QString &key, const Fields &before, const Fields &after);
// A new record: the row "angelegt", then one per field that is filled.
QList<Change> created(const QString &art, const QString &key, const Fields &after);

// Appends the rows, stamped with the time and the user, inside the caller's transaction. On a
// server, other programs are told of the change when the transaction commits.
Status record(const QList<Change> &changes);
// A deleted record: the row "gelöscht"; the values of its earlier rows are emptied, so that the
// record keeps no personal data of it, only its key.
Status recordDeletion(const QString &art, const QString &key);
// Tells other programs that a plan's standings changed without a recorded field (a new rule);
// on a server the notice arrives when the caller's transaction commits.
Status announcePlanChange(int planId);

struct Stamp {
    QString benutzer;
    QDateTime zeit;
    bool isValid() const { return zeit.isValid(); }
};
// "zuletzt geändert von Benutzer am TT.MM.JJJJ um HH:MM Uhr", empty for an invalid stamp.
QString stampText(const Stamp &stamp);

// The latest row of one record; an invalid stamp when it has none.
Result<Stamp> lastChange(const QString &art, const QString &key);
// The latest row per key of the records whose keys start with `keyPrefix` (e.g. "7/" for the
// results of plan 7), in one query.
Result<QHash<QString, Stamp>> lastChanges(const QString &art, const QString &keyPrefix);

struct Entry {
    QDateTime zeit;
    QString benutzer, art, schluessel, feld, alt, neu;
};
// The rows from `since` on (every row for an invalid date), oldest first.
Result<QList<Entry>> entries(const QDate &since);

} // namespace kb::ChangeLog
