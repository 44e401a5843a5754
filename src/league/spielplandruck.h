#pragma once
// The fixtures list and the results-and-standings printout of a loaded league or cup: the state
// the print dialog starts from, the scratch tables Temp/Temp1 and the prepared reports.
#include "core/result.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace kb {

struct PreparedReport;
struct ReportContext;

// The plan as the printouts need it (from the loaded league).
struct DruckStaffel {
    int planId = 0;
    QString bezeichnung, spielzeit, planTyp;
    int spieltage = 0, vereine = 0;
    int aufsteiger = 0, absteiger = 0, relegation = 0, relegationAbstieg = 0;
    QStringList teamNames; // by team number; entry 0 empty
};

namespace SpielplanDruck {

// Every date row of the plan carries a date after 01.01.1900 (orders by matchday date possible).
Result<bool> spieltagDatenVollstaendig(int planId);
// Every date of the plan's date rows, extra dates included, earliest first, duplicates kept.
Result<QList<QDate>> termindaten(int planId);
// The highest matchday with a result or an award, at least 1.
Result<int> maxGeladen(int planId);

// The choices of the page "Spielpläne".
struct Auswahl {
    int sortierung = 0;         // 0 to 3: matchday / matchday date, games as entered / by date and time
    bool chronologisch = false; // cancelled and postponed games placed by their new dates
    int von = 1, bis = 1;       // matchday range (orders 0 and 1)
    bool datumsbereich = false; // the date range applies (orders 2 and 3)
    QDate datumVon, datumBis;   // also bound the extra dates in orders 2 and 3
    int datumZeit = 0;          // 0 with date and time, 1 time only, 2 neither
    int schiri = 0;             // 0 none, 1 referees and pitches, 2 referees, 3 pitches
    bool umbruch = false;       // separate different dates within a matchday
    bool bindestriche = true;
    QString verein; // marked team, empty for none
};

// Layout code 1 to 24 handed to the template as Zeile.
int zeile(const Auswahl &auswahl);

// The columns of the scratch table Temp of the fixtures list.
QString scratchColumns();
// Builds the fixtures list into Temp.
Status aufbauen(const DruckStaffel &staffel, const Auswahl &auswahl);
// Temp, variables and template KB_Spielplan.fr3.
Result<PreparedReport> vorbereiten(const ReportContext &context, const DruckStaffel &staffel,
                                   const Auswahl &auswahl);

} // namespace SpielplanDruck

namespace ErgTabDruck {

// The choices of the page "Ergebnisse und Tabellen".
struct Auswahl {
    int anzeige = 0; // 0 results and standings, 1 results, 2 standings
    bool datumZeit = true, spielnummer = true;
    bool letzter = true; // the last matchday with results, else von to bis
    int maxGeladen = 1;
    int von = 1, bis = 1;
    QString eigener; // marked team, empty for none
    bool aufAb = true;
};

int sichtbar(const Auswahl &auswahl); // 1 to 4

// What the printed standings note below a table: the teams with a deduction or goal correction,
// and, under a plan deciding ties by direct comparison, the rows it decided.
struct StandingsNotes {
    QHash<int, QString> corrections; // by team number, the figures as one line
    bool directComparison = false;   // the plan's rule is "direkter-vergleich"
    // The rows of a matchday's standings placed above the next row by the games among level
    // teams, by team number, with the sentence that says why; none under another rule.
    Result<QHash<int, QString>> decidedByDirectComparison(int planId, int matchday) const;
};
Result<StandingsNotes> standingsNotes(const DruckStaffel &staffel);
// The mark of the n-th footnote below a table: "¹", "²", …, "¹⁰".
QString footnoteMark(int number);

Status aufbauen(const DruckStaffel &staffel, const Auswahl &auswahl);
Result<PreparedReport> vorbereiten(const ReportContext &context, const DruckStaffel &staffel,
                                   const Auswahl &auswahl);

} // namespace ErgTabDruck
} // namespace kb
