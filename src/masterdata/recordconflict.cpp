/*
 * Saves one row only if its change counter still has the value the user saw, and words the German
 * messages for the case that it has not. The comparison is part of the UPDATE itself, and the log
 * entries are written in the same transaction. The message functions share one opening sentence
 * and add the choices or the advice that fit the case.
 */
#include "recordconflict.h"

#include "core/database.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringBuilder>

namespace kb {
namespace {

// A stamp is invalid when no change was recorded for the record; the text then names no user and
// no time.
QString byWhom(const ChangeLog::Stamp &stamp) {
    if (!stamp.isValid())
        return QStringLiteral(" von einem anderen Benutzer");
    // One arg call with all three texts fills the markers in a single pass, so a "%2" inside a
    // user name is not taken for a marker.
    return QStringLiteral(" von \u201E%1\u201C am %2 um %3 Uhr")
        .arg(stamp.benutzer, stamp.zeit.toString(QStringLiteral("dd.MM.yyyy")),
             stamp.zeit.toString(QStringLiteral("HH:mm")));
}

QString headline(const QString &subject, const ChangeLog::Stamp &stamp, bool plural, const QString &verb) {
    return subject + (plural ? QStringLiteral(" wurden inzwischen") : QStringLiteral(" wurde inzwischen")) +
           byWhom(stamp) + u' ' + verb + u'.';
}

} // namespace

// Table, key and column names go into the SQL text as they stand and must be fixed names; only the
// values are bound.
Result<bool> updateIfUnchanged(const VersionedUpdate &u, const QList<ChangeLog::Change> &changes) {
    QStringList sets;
    for (const QString &column : u.columns)
        sets << column + QStringLiteral(" = ?");
    bool written = false;
    const Status s = Database::transaction([&]() -> Status {
        QSqlQuery q(Database::connection());
        // The placeholders are filled from left to right: the column values, the key, the seen
        // counter. So u.values needs exactly one entry per column. A NULL counter reads as 0: a
        // seen 0 matches it, and 1 is stored.
        if (!Database::run(q,
                           QStringLiteral("UPDATE ") % u.table % QStringLiteral(" SET ") %
                               sets.join(QStringLiteral(", ")) %
                               QStringLiteral(", Version = COALESCE(Version, 0) + 1 WHERE ") % u.keyColumn %
                               QStringLiteral(" = ? AND COALESCE(Version, 0) = ?"),
                           u.values + QVariantList{u.key, u.seenVersion}))
            return Database::errorOf(q);
        // A deleted row and a counter that moved on both give 0 rows here; saveOutcome tells them
        // apart by reading the record again.
        written = q.numRowsAffected() > 0;
        if (!written)
            return Status::success(); // someone else saved meanwhile: nothing to record
        // The counter matched, so what the user saw is what was stored.
        return ChangeLog::record(changes);
    });
    // The status is checked first, because written is already true when recording the changes
    // fails.
    if (!s.ok())
        return s;
    return written;
}

namespace ConflictTexts {

QString changed(const QString &subject, const ChangeLog::Stamp &stamp, bool plural) {
    return headline(subject, stamp, plural, QStringLiteral("geändert")) + QStringLiteral("\n\n\u201E") +
           meineEingabe +
           QStringLiteral("\u201C überschreibt die andere Fassung mit Ihrer Eingabe.\n\u201E") +
           andereFassung +
           QStringLiteral("\u201C zeigt die gespeicherte Fassung; Ihre Eingabe wird dabei verworfen.\n"
                          "\u201EAbbrechen\u201C lässt Ihre Eingabe stehen, ohne zu speichern.");
}

QString deleted(const QString &subject, const ChangeLog::Stamp &stamp) {
    return headline(subject, stamp, false, QStringLiteral("gelöscht")) + QStringLiteral("\n\n\u201E") +
           alsNeu + QStringLiteral("\u201C legt Ihre Eingabe neu an.\n\u201E") + verwerfen +
           QStringLiteral("\u201C verwirft sie.\n\u201EAbbrechen\u201C lässt Ihre Eingabe stehen, ohne zu "
                          "speichern.");
}

Status changedFailure(const QString &subject, const ChangeLog::Stamp &stamp, bool plural) {
    return Status::failure(headline(subject, stamp, plural, QStringLiteral("geändert")) +
                           QStringLiteral("\n\nEs wurde nichts gespeichert. Bitte versuchen Sie es erneut."));
}

} // namespace ConflictTexts

QString changeLogDate(const QDate &date) {
    // An invalid date is logged as an empty text.
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString changeLogFlag(bool flag) {
    return flag ? QStringLiteral("ja") : QStringLiteral("nein");
}

} // namespace kb
