#pragma once
// The player register: one record of Spieler, the rows of the player list, and their storage.
#include "core/result.h"
#include "masterdata/recordconflict.h"
#include "masterdata/recordlistmodel.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace kb {

// The columns of a player that the player page shows and edits.
struct PlayerRecord {
    qint64 lfdNr = 0; // 0 until stored
    QString passnummer, verein, name, vorname;
    QDate gebDat, spielBerPflicht, spielBerFreund;
    QString strasse, plz, ort, telefon1, telefon2, telMobil, telefax, email;
    QDate spBerEnde, spielBerSenioren;
    bool geschlecht = true; // true: male
    bool aktiv = true;
    QString status, vStatus;
    QDate vertragVon, vertragBis;
    QString bemerkung, altersklasse;
    int version = 0; // the change counter as loaded

    bool operator==(const PlayerRecord &) const = default;
};

// A WHERE condition built only from fixed texts; every value is bound.
struct PlayerFilter {
    QString where = QStringLiteral("(Name > '')");
    QVariantList values;
};

// Maximum input length of a Spieler text column.
int playerFieldWidth(const QString &column);

// The list columns: "Passnummer", "Name", "Vorname", "Altersklasse".
QStringList playerListHeaders();
inline constexpr int playerListSurnameColumn = 1;
inline constexpr int playerListFirstNameColumn = 2;

namespace PlayerTexts {
inline const QString ohnePassnummer =
    QStringLiteral("Ohne Passnummer wird der Spieler gespeichert, kann aber in kein Kaderblatt übernommen "
                   "werden.");
inline const QString nameFehltTitel = QStringLiteral("Name fehlt");
inline const QString nameFehlt = QStringLiteral(
    "Für diesen Spieler wurde kein Name angegeben!\n\nOhne Namen kann der Spieler nicht gespeichert "
    "werden. Tragen Sie den Namen ein und speichern Sie erneut.");
} // namespace PlayerTexts

namespace PlayerRepository {
// The rows of the filter, and always the rows without a surname, so that they can be completed or
// deleted (in name order they come first).
Result<QList<ListRow>> list(const PlayerFilter &filter);
Result<PlayerRecord> load(qint64 lfdNr);
// Stores a new record and returns its key; the record of changes notes it.
Result<qint64> insert(const PlayerRecord &player);
// Writes the page's columns of `player` over `seen`, the stored record the user changed, when it is
// still stored at seen's version; columns the page does not show keep their values, the record of
// changes gets a row per changed field. Else nothing is written and the outcome tells who changed
// or deleted the record meanwhile, and how it is stored now.
Result<SaveOutcome<PlayerRecord>> update(const PlayerRecord &player, const PlayerRecord &seen);
// Deletes the record; the record of changes keeps its key but none of its values.
Status remove(qint64 lfdNr);
// The player holding this pass number, compared without regard to case and surrounding blanks.
Result<std::optional<PlayerRecord>> findByPassnummer(const QString &passnummer);
// The same for many pass numbers in one query: one entry per pass number, in their order.
Result<QList<std::optional<PlayerRecord>>> findByPassnummern(const QStringList &passnummern);
} // namespace PlayerRepository

} // namespace kb
