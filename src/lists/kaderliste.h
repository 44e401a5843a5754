#pragma once
// Assembling a registration list: season, kind and birth-date window, the candidates from the
// register, and the rules of the candidate grid and the list grid (marks, take-over, removal).
#include "core/result.h"

#include <QList>
#include <QString>
#include <QStringList>

class QDate;

namespace kb {

class MeldungTabelle;

// The birth dates a list covers, as "dd.mm.yyyy" texts.
struct Geburtsfenster {
    QString von, bis;
    bool operator==(const Geburtsfenster &) const = default;
};

// A row of the candidate or list grid: the 24 fields of a player line and the mark.
using KaderZeile = QStringList;
inline constexpr int kMarkSpalte = 24;
inline constexpr int kKaderSpalten = 25;

namespace Mark {
inline const QString frei = QStringLiteral("0");
inline const QString markiert = QStringLiteral("1");
inline const QString uebernommen = QStringLiteral("2"); // candidate already in the list
inline const QString entfernen = QStringLiteral("-1");  // list row about to go
} // namespace Mark

namespace Kaderliste {

// Season at start: January to April still belong to the season that began the year before.
QString startSpielzeit(const QDate &today);
// One season back / forward from the first year of `spielzeit`.
QString spielzeitZurueck(const QString &spielzeit);
QString spielzeitVor(const QString &spielzeit);

// The years of the birth-year lists (without their empty first item): current year - 4 down to
// current year - 70.
QStringList jahrgaenge(int currentYear);
// Kind 3: "beliebig", "Senioren", "A-Junioren" ... "G-Junioren"; kind 4 the same without "beliebig".
QStringList altersklassenStaffel();
QStringList altersklassenAltersklasse();

// Kind 1 and "beliebig": from 01.01.1900 to the end of the current year.
Geburtsfenster fensterBeliebig(int currentYear);
// Kind 2 from the texts of the two year lists.
Geburtsfenster fensterJahrgang(const QString &von, const QString &bis);
// Kinds 3 and 4: the birth years of the class (selector index, 0 "alle"/"beliebig" ... 8
// "G-Junioren") in the clock's current year; seniors from 01.01.1900.
Geburtsfenster fensterAltersklasse(int klassenIndex);

// Positions in the birth-year lists (0 = the empty item, 1 = the youngest year, ...).
struct JahrgangPositionen {
    int von = 0, bis = 0;
    bool operator==(const JahrgangPositionen &) const = default;
};
// An empty side takes the other side's year; a "von" younger than "bis" pulls "bis" to it.
JahrgangPositionen jahrgangRegel(JahrgangPositionen p);

// The league group code: four digits, padded with zeros in front ("7" -> "0007", "" -> "0000").
QString kennungAuffuellen(const QString &text);

// The title of the list ("Spielermeldung für ...").
struct TitelAngaben {
    int art = 1;
    QString jahrgangVon, jahrgangBis; // texts of the year lists
    QString staffel, kennung;
    QString altersklasse; // kind 4: the class name
};
QString titel(const TitelAngaben &a);

// Register players that are never candidates, as the wizard names them: without a pass number
// ("Weber, Jonas"), or with one but without a surname ("Passnummer X1 (Jonas)"); in name order.
struct Unvollstaendige {
    QStringList ohnePassnummer, ohneName;
    bool isEmpty() const { return ohnePassnummer.isEmpty() && ohneName.isEmpty(); }
};
Result<Unvollstaendige> unvollstaendigeSpieler();

// The candidates: players with a pass number and a surname born inside the window, filtered by gender (0
// female, 1 male, 2 all) and activity (0 active, 1 inactive, 2 all), ordered by surname and first name. Each
// row holds the 24 fields of a player line, numbered from 1, and the mark "0".
Result<QList<KaderZeile>> kandidaten(const Geburtsfenster &fenster, int geschlecht, int aktiv);

// A click on a row: "0" <-> "1"; a candidate already taken over stays "2".
void markeUmschalten(KaderZeile &row);
// "alles markieren" / "Markierung entfernen": every row not taken over gets "1" / "0".
void alleMarkieren(QList<KaderZeile> &rows, bool markieren);
// Number of rows marked "1".
int markierte(const QList<KaderZeile> &rows);

// Take-over: every candidate marked "1" is appended to the list and marked "2"; then rows without
// a pass number go, the list is sorted by surname + first name, renumbered and unmarked. Returns
// how many candidates were taken over.
int uebernehmen(QList<KaderZeile> &kandidaten, QList<KaderZeile> &liste);
// Removal: every marked list row that has a candidate leaves the list and frees that candidate;
// a marked row without a candidate stays marked. The list is renumbered.
void entfernen(QList<KaderZeile> &kandidaten, QList<KaderZeile> &liste);
// Marks "1" every candidate whose pass number is among the players of a loaded list.
void markiereGeladene(QList<KaderZeile> &kandidaten, const MeldungTabelle &geladen);
// Column 0 as 1 ... n.
void nummerieren(QList<KaderZeile> &rows);

// The list rows as the list file needs them (the mark dropped).
QList<QStringList> spielerFelder(const QList<KaderZeile> &liste);

namespace SquadListTexts {
inline const QString titelErstellen = QStringLiteral("Kaderblatt erstellen");
inline const QString titelUebernehmen = QStringLiteral("Spieler übernehmen");
inline const QString keineMarkiert = QStringLiteral("Es sind keine Spieler markiert !");
inline const QString keinJahrgang = QStringLiteral("Geben Sie einen Jahrgang an !");
inline const QString keineStaffel = QStringLiteral("Geben Sie eine Staffelbezeichung ein !");
inline const QString keineSpieler =
    QStringLiteral("Es wurden noch keine Spieler in die Kaderblatt übernommen !");
inline const QString keinVerein = QStringLiteral("Erfassen Sie die Vereinsnummer und den Vereinsnamen !");
inline const QString nichtGespeichert = QStringLiteral("Die Kaderblatt wurde noch nicht gespeichert !");
inline const QString zurueckTitel = QStringLiteral("Spielerkaderblatt erstellen");
inline const QString zurueckFrage = QStringLiteral(
    "Wenn Sie jetzt einen Schritt zurück gehen,\nwird die Liste der übernommen Spieler gelöscht\n"
    "und eine neue Spielerkaderblatt erstellt.\n\nMöchten Sie eine neue Spielerkaderblatt "
    "erstellen ?\n");
// The confirmation after saving.
QString gespeichert(const QString &exportDir, const QString &dateiname);
// Which register players the candidates leave out and why; empty when there are none.
QString nichtAngeboten(const Unvollstaendige &u);
} // namespace SquadListTexts

} // namespace Kaderliste
} // namespace kb
