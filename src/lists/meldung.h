#pragma once
// The registration list file ("Spielerkaderblatt", extension ".SKBc"): a tab-separated
// Windows-1252 text of header lines and player lines, scrambled as a whole.
#include "core/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kb {

// The header values of a list, in the order of the file's header lines.
struct MeldungKopf {
    int art = 1; // 1 any players, 2 birth years, 3 league group, 4 age class
    QString verein, vereinsnummer, staffel, kennung = QStringLiteral("0000"), spielzeit;
    QString name, strasse, ort, telefonP, telefonG, telMobil, fax, email;
    QString jahrgangVon, jahrgangBis, bemerkung;
    // Position in the age-class list of the kind: for kind 3 0 = "beliebig" ... 8 = "G-Junioren",
    // for kind 4 0 = "Senioren" ... 7 = "G-Junioren". Written for kinds 3 and 4 only.
    int altersklasse = 0;
    // False: the players' private fields (7 to 14) are left out. The last header line then says
    // so ("PrivateDaten", "0"), so a reader does not take the empty fields for empty data.
    bool privateDaten = true;
};

// Key of the header line of a list without private data.
inline const QString privateDatenKopf = QStringLiteral("PrivateDaten");

// Field positions of a player line (and of the wizard's list grid columns).
namespace Feld {
enum : int {
    Nr = 0,
    Passnummer,
    Name,
    Vorname,
    GebDat,
    SpielBerPflicht,
    SpielBerFreund,
    Strasse,
    PLZ,
    Ort,
    Telefon1,
    Telefon2,
    TelMobil,
    Telefax,
    EMail,
    SpBerEnde,
    SpielBerSenioren,
    Sortierung,
    Geschlecht,
    Aktiv,
    Vertragsspieler,
    Kategorie,
    VertragVon,
    VertragBis,
    Anzahl // 24 fields in a player line
};
} // namespace Feld

// Header line positions in a read list.
namespace KopfZeile {
enum : int {
    Art = 0,
    Verein,
    Vereinsnummer,
    Staffel,
    Kennung,
    Spielzeit,
    Name,
    Strasse,
    Ort,
    TelefonP,
    TelefonG,
    TelMobil,
    Fax,
    EMail,
    JahrgangVon,
    JahrgangBis,
    Bemerkung,
    Altersklasse
};
} // namespace KopfZeile

// A read list: one row per line of the plain text, one column per field. Missing cells read empty.
class MeldungTabelle {
public:
    MeldungTabelle() = default;
    explicit MeldungTabelle(QList<QStringList> rows) : m_rows(std::move(rows)) {}

    qsizetype rowCount() const { return m_rows.size(); }
    const QStringList &row(qsizetype r) const;
    QString cell(qsizetype r, qsizetype c) const;
    const QList<QStringList> &rows() const { return m_rows; }

    // A header value: field 2 of its line.
    QString kopf(int zeile) const { return cell(zeile, 2); }
    // The age-class line is present when field 0 of row 17 reads "Altersklasse".
    bool hatAltersklasse() const;
    // The player lines: rows whose pass number field is filled and is no column title.
    QList<QStringList> spielerZeilen() const;
    // Whether the players' private fields were written: the header line "PrivateDaten" says
    // so; a list without it (older lists) carries them when any player line holds one.
    bool fuehrtPrivateDaten() const;

private:
    QList<QStringList> m_rows;
};

// Lines of plain text: CR LF, CR or LF ends a line; a final line end adds no row.
QStringList splitLines(const QString &text);
// One line into its fields, by the reading rules of the list files (tabs, leading blanks,
// quoted fields, no field for the trailing tab).
QStringList splitFields(const QString &line);
// Plain bytes (Windows-1252) into the table.
MeldungTabelle parseMeldung(const QByteArray &plain);

// Prepares the rows of a list before writing, in place, so the caller's grid shows what the file
// holds: private fields (7 to 14) emptied for every row when `privatNichtExport`; then, in rows with
// a pass number, date fields whose characters 7 to 10 read "1899" (the zero date) emptied.
void bereinigeZeilen(QList<QStringList> &rows, bool privatNichtExport);
// The plain text of a list (Windows-1252, CR LF): header, two empty lines, one line per row with
// a pass number, its 24 fields each followed by a tab. Fields beyond 23 are not written.
QByteArray meldungText(const MeldungKopf &kopf, const QList<QStringList> &rows);

// Writes a list to `targetPath` (the header's privateDaten follows `privatNichtExport`): prepares
// the rows (see bereinigeZeilen), builds the text,
// scrambles it with `key` and replaces the target only once the new file is complete.
// Whether an existing file may be replaced is the caller's question (see ListFileTexts).
Status MeldungErstellen(const QString &targetPath, const MeldungKopf &kopf, QList<QStringList> &rows,
                        bool privatNichtExport, const QString &key);

// Largest list file a reader accepts; real lists are a few kilobytes.
constexpr qint64 maxMeldungBytes = 4 * 1024 * 1024;
// Reads and unscrambles a list file into its table. Fails with a German text when the file cannot
// be read or is larger than any list.
Result<MeldungTabelle> MeldungLesen(const QString &path, const QString &key);
// The bytes of a list file as they are stored, refused with a German text when the file cannot be
// read or is far larger than any list.
Result<QByteArray> readMeldungBytes(const QString &path);

// The club-number check: header "Vereinsnummer" and the own number, both trimmed, are equal.
bool vereinsnummerPasst(const MeldungTabelle &t, const QString &eigeneNummer);
// Success, or the German message of a list of another club.
Status pruefeVereinsnummer(const MeldungTabelle &t, const QString &eigeneNummer);

namespace ListFileTexts {
inline const QString speichernTitel = QStringLiteral("Kaderblatt speichern");
inline const QString ladenTitel = QStringLiteral("Kaderblatt laden");
// The overwrite question (Yes/No, default No) for an existing file of that name.
QString ueberschreibenFrage(const QString &dateiname);
} // namespace ListFileTexts

} // namespace kb
