#pragma once
// The series of one team of a plan: the outcome of each of its games in date order, the runs
// without defeat and without win over all, home and away games, and the printout listing them.
#include "core/result.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kb {
struct PreparedReport;
struct ReportContext;
} // namespace kb

namespace kb::league {

// One game of the team (a row of the hidden game list).
struct SeriesGame {
    int spieltag = 0;
    int verein1 = 0, verein2 = 0;
    QString heim, ausw; // team names
    QString t1, t2;     // score texts: goals, "X" for an awarded side, empty without result
    QDate datum;        // scheduled date; invalid when none
    QString zeit;
    QString guv;       // outcome for the team: "G", "U", "V" or empty
    bool home = false; // the team is the home side

    QString ha() const { return home ? QStringLiteral("H") : QStringLiteral("A"); }
    QString datumText() const;
    bool unbeaten() const { return guv == u'G' || guv == u'U'; }
    bool winless() const { return guv == u'V' || guv == u'U'; }
};

// Scores and outcome of a stored result for the team, from the result codes of both sides.
struct SeriesOutcome {
    QString t1, t2, guv;
    bool operator==(const SeriesOutcome &) const = default;
};
SeriesOutcome seriesOutcome(int toreV1, int toreV2, bool teamIsHome);

struct RunLengths {
    int unbeaten = 0; // longest run without defeat
    int winless = 0;  // longest run without win
};

struct TeamSeries {
    int team = 0;
    int columns = 0;         // game columns: the plan's highest matchday, more for surplus games
    int lastMatchday = 0;    // latest matchday with a counted result
    QList<SeriesGame> games; // all games of the team, by date and matchday
    QList<int> home, away;   // indexes into games, in strip order
    RunLengths all, homeRuns, awayRuns;
};

// The longest unbroken stretch of true values.
int longestRun(const QList<bool> &cells);

// The strips and runs of a team's games (already in date order).
TeamSeries computeSeries(int team, const QList<SeriesGame> &games, int highestMatchday, int lastMatchday);

// Loads the team's games of a plan and computes its series.
Result<TeamSeries> SerieBerechnen(int planId, int team);

// "1 Spiel", otherwise the number and " Spiele" (also for 0).
QString gamesText(int count);

// Rich-text hints of the series grid.
QString gameHint(const SeriesGame &game);
QString unbeatenHint();
QString winlessHint();

namespace SeriesTexts {
inline const QString alleSpiele = QStringLiteral("alle Spiele");
inline const QString heimspiele = QStringLiteral("Heimspiele");
inline const QString auswaertsspiele = QStringLiteral("Auswärtssp.");
inline const QString printCaption = QStringLiteral("Serien drucken");
} // namespace SeriesTexts

// Scratch table and variables of the printout; "Staffel" is the plan's name and season.
QString seriesScratchColumns();
Result<PreparedReport> serieDruckVorbereiten(const ReportContext &context, const TeamSeries &series,
                                             const QString &teamName, const QString &bezeichnung,
                                             const QString &spielzeit);

} // namespace kb::league
