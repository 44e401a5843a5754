#pragma once
// Reconciling a read registration list with the player register: the comparison grid's rows, the
// fields of the comparison panel, the difference rule, and saving a player into the register.
#include "core/result.h"
#include "masterdata/players.h"
#include "spielerfelder.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kb {

class MeldungTabelle;

// A date field without a date: two blanks, point, two blanks, point, four blanks.
inline const QString leeresDatum = QStringLiteral("  .  .    ");

// Columns of the comparison grid G3, by their field (see gridFelder).
namespace G3Spalte {
inline constexpr int Nr = stelle(gridFelder, Feld::Nr);
inline constexpr int Name = stelle(gridFelder, Feld::Name);
inline constexpr int Vorname = stelle(gridFelder, Feld::Vorname);
inline constexpr int Passnummer = stelle(gridFelder, Feld::Passnummer);
inline constexpr int GebDat = stelle(gridFelder, Feld::GebDat);
inline constexpr int SpBerPflicht = stelle(gridFelder, Feld::SpielBerPflicht);
inline constexpr int SpBerFreund = stelle(gridFelder, Feld::SpielBerFreund);
inline constexpr int SpBerSen = stelle(gridFelder, Feld::SpielBerSenioren);
inline constexpr int SpBerEnde = stelle(gridFelder, Feld::SpBerEnde);
inline constexpr int Strasse = stelle(gridFelder, Feld::Strasse);
inline constexpr int PLZ = stelle(gridFelder, Feld::PLZ);
inline constexpr int Ort = stelle(gridFelder, Feld::Ort);
inline constexpr int TelPriv = stelle(gridFelder, Feld::Telefon1);
inline constexpr int TelGesch = stelle(gridFelder, Feld::Telefon2);
inline constexpr int TelMobil = stelle(gridFelder, Feld::TelMobil);
inline constexpr int Fax = stelle(gridFelder, Feld::Telefax);
inline constexpr int EMail = stelle(gridFelder, Feld::EMail);
inline constexpr int Sortierung = stelle(gridFelder, Feld::Sortierung);
inline constexpr int Geschlecht = stelle(gridFelder, Feld::Geschlecht);
inline constexpr int Aktiv = stelle(gridFelder, Feld::Aktiv);
inline constexpr int Vertragsspieler = stelle(gridFelder, Feld::Vertragsspieler);
inline constexpr int Kategorie = stelle(gridFelder, Feld::Kategorie);
inline constexpr int VertragVon = stelle(gridFelder, Feld::VertragVon);
inline constexpr int VertragBis = stelle(gridFelder, Feld::VertragBis);
inline constexpr int Anzahl = int(gridFelder.size()); // 24 columns
inline constexpr int sichtbar = 7;                    // columns 0 to 6 are shown
} // namespace G3Spalte

// A grid row with all 24 cells empty.
QStringList leereAbgleichZeile();
// The grid rows of a read list: one per player line in file order, columns rearranged for the
// grid, empty dates as the blank date mask. At least one row (an empty one for a list without
// players).
QList<QStringList> abgleichZeilen(const MeldungTabelle &liste);
// The grid's title row.
QStringList abgleichTitel();

// One line of the comparison panel.
struct AbgleichFeld {
    using Art = FeldArt; // Text, Datum or Schalter here
    int spalte;          // G3 column of the list value
    QString stammSpalte; // column of Spieler
    QString meld;        // objectName of the list side
    QString stamm;       // objectName of the register side
    QString knopf;       // objectName of the take-over button
    QString bezeichnung; // caption; the button's hint is this + " aus Meldung übernehmen"
    Art art;

    QString hinweis() const { return bezeichnung + QStringLiteral(" aus Meldung übernehmen"); }
};
// The 18 fields in panel order (panelFelder): 16 text and date fields, then gender and active.
const QList<AbgleichFeld> &abgleichFelder();
inline constexpr int textFelder = 16;
// Positions in abgleichFelder(), by their field.
namespace FeldNr {
inline constexpr int Passnummer = stelle(panelFelder, Feld::Passnummer);
inline constexpr int Name = stelle(panelFelder, Feld::Name);
inline constexpr int Vorname = stelle(panelFelder, Feld::Vorname);
inline constexpr int GebDat = stelle(panelFelder, Feld::GebDat);
inline constexpr int SpBerPflicht = stelle(panelFelder, Feld::SpielBerPflicht);
inline constexpr int SpBerFreund = stelle(panelFelder, Feld::SpielBerFreund);
inline constexpr int SpBerSen = stelle(panelFelder, Feld::SpielBerSenioren);
inline constexpr int SpBerEnde = stelle(panelFelder, Feld::SpBerEnde);
inline constexpr int Strasse = stelle(panelFelder, Feld::Strasse);
inline constexpr int PLZ = stelle(panelFelder, Feld::PLZ);
inline constexpr int Ort = stelle(panelFelder, Feld::Ort);
inline constexpr int TelPriv = stelle(panelFelder, Feld::Telefon1);
inline constexpr int TelGesch = stelle(panelFelder, Feld::Telefon2);
inline constexpr int TelMobil = stelle(panelFelder, Feld::TelMobil);
inline constexpr int Fax = stelle(panelFelder, Feld::Telefax);
inline constexpr int EMail = stelle(panelFelder, Feld::EMail);
inline constexpr int Geschlecht = stelle(panelFelder, Feld::Geschlecht);
inline constexpr int Aktiv = stelle(panelFelder, Feld::Aktiv);
} // namespace FeldNr
// Address, telephones, fax and e-mail: fields a list written without private data does not carry.
bool privatesFeld(int feldNr);
// Whether a field of the panel is compared and taken over for a list (see
// MeldungTabelle::fuehrtPrivateDaten): every field, except the private ones when the list has none.
inline bool vergleichbar(int feldNr, bool privateDaten) {
    return privateDaten || !privatesFeld(feldNr);
}

// Field positions in the order "alles übernehmen" takes them over.
QList<int> uebernahmeReihenfolge();

// A date text counts as empty when it is empty or (trimmed or not) the blank date mask.
bool datumLeer(const QString &text);

// The list side of a text or date field: the grid cell without surrounding blanks; an empty date
// reads as the blank date mask.
QString meldWert(const QStringList &zeile, const AbgleichFeld &feld);
// The list side of gender and active: ticked unless the cell reads "0".
bool meldSchalter(const QStringList &zeile, const AbgleichFeld &feld);
// The register side of a text or date field: texts as stored, dates "dd.mm.yyyy" or the mask.
QString stammWert(const PlayerRecord &spieler, const AbgleichFeld &feld);
bool stammSchalter(const PlayerRecord &spieler, const AbgleichFeld &feld);

// The outcome of the difference rule for one text or date field.
struct FeldVergleich {
    bool stammFarbig = false; // the register side differs from a filled list value
    bool meldFarbig = false;  // the register holds a value the list leaves empty
    bool uebernehmbar() const { return stammFarbig; }
    bool abweichend() const { return stammFarbig || meldFarbig; }
    bool operator==(const FeldVergleich &) const = default;
};
// Exact, case-sensitive comparison; both dates empty (blank mask or nothing) are equal.
FeldVergleich vergleiche(const QString &meld, const QString &stamm, bool datum);

// Whether a list player differs from the register: one of the text and date fields the list
// carries differs, or the player is not in the register.
bool weichtAb(const QStringList &zeile, const std::optional<PlayerRecord> &stamm, bool privateDaten);

// How a list player stands against the register, for the marks of the comparison grid.
enum class AbgleichStand { Gleich, Abweichend, Neu };
// One per row: Neu when the register holds no player with the row's pass number (or the row has
// none), Abweichend when weichtAb says so, else Gleich; the empty row of a list without players
// is Gleich.
Result<QList<AbgleichStand>> abgleichStaende(const QList<QStringList> &zeilen, bool privateDaten);
// The register player of each row (by pass number), read in one query.
Result<QList<std::optional<PlayerRecord>>> stammSpieler(const QList<QStringList> &zeilen);

// What the register side shows when the official saves.
struct StammSeite {
    QStringList texte; // textFelder texts in panel order
    bool geschlecht = true;
    bool aktiv = true;
};

namespace ReconciliationTexts {
inline const QString passnummerFehltTitel = QStringLiteral("Passnummer fehlt");
inline const QString passnummerFehlt = QStringLiteral(
    "Für diesen Spieler wurde keine Passnummer angegeben!\n\nDer Spieler kann nicht gespeichert werden.");
inline const QString speichernTitel = QStringLiteral("Spieler speichern");
inline const QString ohnePrivateDaten = QStringLiteral(
    "Die Meldung wurde ohne private Daten gespeichert: Anschrift, Telefon, Fax und E-Mail werden nicht "
    "verglichen und nicht übernommen.");
// After a save that stored dates as empty: which player, and which field held what.
QString datumGeleert(const QString &spieler, const QStringList &felder);
} // namespace ReconciliationTexts

// A register row to store, and the date fields stored empty because their text is no date, each
// as its caption and the text („Geburtsdatum“ („31.02.2001“)).
struct StammSatz {
    PlayerRecord spieler;
    QStringList geleert;
};

// Builds the register row to store: the player with that pass number when there is one (all
// columns not shown on the panel kept), else a new player of the own club. A date that is no date
// (on the panel, or a contract date of the list) is stored empty and named in `geleert`. Fails with
// a German text naming the field when a value cannot be stored (no pass number, no surname, a text
// too long for its column).
Result<StammSatz> stammSatz(const StammSeite &seite, const QStringList &zeile,
                            const std::optional<PlayerRecord> &vorhanden, const QString &vereinsnummer);

// Writes the register side into Spieler in one transaction: updates the player with that pass
// number or adds a new one, with the own club number. Nothing is written on a failure. Returns the
// fields stored empty (see stammSatz).
Result<QStringList> StammSpeichern(const StammSeite &seite, const QStringList &zeile,
                                   const QString &vereinsnummer);

// The name of a list file in the archive: the name without its last five characters (".SKBc"),
// then the first of 1, 2, ... whose name the archive does not hold in any letter case, ".SKBc".
QString archivName(const QString &archiveDir, const QString &name);
// Moves a list file from the export folder to the archive under archivName(); the file is copied
// byte for byte and removed only once the copy is complete. Returns the name in the archive.
Result<QString> inArchivVerschieben(const QString &exportDir, const QString &archiveDir, const QString &name);

} // namespace kb
