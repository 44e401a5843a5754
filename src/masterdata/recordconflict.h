#pragma once
// Saving a record over the version the user saw: another official may have saved or deleted it
// meanwhile. Then nothing is written, and the save tells who and when, and how it is stored now.
#include "core/changelog.h"

#include <QStringList>
#include <QVariantList>
#include <optional>

namespace kb {

template <class T> struct RecordConflict {
    ChangeLog::Stamp stamp;  // the record's last recorded change; invalid when none is recorded
    std::optional<T> stored; // the record as stored now; empty when it was deleted meanwhile
};

template <class T> struct SaveOutcome {
    int version = 0;                           // the stored change counter after the save
    std::optional<RecordConflict<T>> conflict; // set: nothing was written
    bool saved() const { return !conflict; }
};

// One row saved over the change counter the user saw.
struct VersionedUpdate {
    QString table, keyColumn;
    QStringList columns;
    QVariantList values; // in the order of the columns
    qint64 key = 0;
    int seenVersion = 0;
};
// Writes the columns and counts the counter up, and records `changes`, in one transaction, when the
// stored counter is still the one seen. False when someone else saved or deleted the row meanwhile:
// then nothing is written.
Result<bool> updateIfUnchanged(const VersionedUpdate &update, const QList<ChangeLog::Change> &changes);

// What a save over the seen counter gave: the new counter, or the conflict with who changed the
// record last and how `find` reads it now.
template <class T, class Find>
Result<SaveOutcome<T>> saveOutcome(bool written, int seenVersion, const QString &art, const QString &key,
                                   Find find) {
    SaveOutcome<T> outcome;
    if (written) {
        outcome.version = seenVersion + 1;
        return outcome;
    }
    Result<std::optional<T>> stored = find();
    if (!stored)
        return stored.status();
    const Result<ChangeLog::Stamp> stamp = ChangeLog::lastChange(art, key);
    if (!stamp)
        return stamp.status();
    outcome.version = stored.value() ? stored.value()->version : 0;
    outcome.conflict = RecordConflict<T>{*stamp, std::move(stored.value())};
    return outcome;
}

namespace ConflictTexts {
inline const QString meineEingabe = QStringLiteral("Meine Eingabe speichern");
inline const QString andereFassung = QStringLiteral("Die andere Fassung übernehmen");
inline const QString alsNeu = QStringLiteral("Als neuen Datensatz speichern");
inline const QString verwerfen = QStringLiteral("Eingabe verwerfen");
// "Dieser Spieler wurde inzwischen von „anna“ am 16.12.2026 um 10:12 Uhr geändert." and the choices;
// `subject` is "Dieser Spieler", "Diese Adresse", "Die Vereinsdaten wurden" reads with `plural`.
QString changed(const QString &subject, const ChangeLog::Stamp &stamp, bool plural = false);
QString deleted(const QString &subject, const ChangeLog::Stamp &stamp);
// Saving when the stored record was changed meanwhile and the user chose to keep an own input that
// is not shown any more (a command, a list taken in): the failure that says so.
Status changedFailure(const QString &subject, const ChangeLog::Stamp &stamp, bool plural = false);
} // namespace ConflictTexts

// The value of a date and of a flag in the record of changes, as the user reads them.
QString changeLogDate(const QDate &date);
QString changeLogFlag(bool flag);

} // namespace kb
