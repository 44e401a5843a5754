#pragma once
// The own club's games across the leagues and cups of a season: seasons and leagues to choose
// from, the list of games, and its printout.
#include "core/result.h"
#include "goalcodes.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace kb {
struct PreparedReport;
struct ReportContext;
} // namespace kb

namespace kb::league {

enum class GameSide { Alle, Heim, Ausw };
QString sideText(GameSide side); // "alle Spiele", "Heimspiele", "Auswärtsspiele"

struct ClubGame {
    QString staffel; // league name
    QDate datum;     // scheduled date; invalid when none
    QString zeit;
    int spieltag = 0;
    QString heim, ausw;
    QString erg; // result text, "verl." / "ausg." for postponed and cancelled games
    int toreV1 = GoalCode::KeinErgebnis, toreV2 = GoalCode::KeinErgebnis;
    // What the calendar export needs besides the list.
    int planId = 0;
    int spielNr = 0;
    QString spielzeit, kennung;
    int spieldauer = 0; // minutes, 0 when the plan gives none
    QString platz;      // pitch name, empty when none

    QString datumText() const;
};

struct LeagueChoice {
    int id = 0; // 0: all leagues
    QString name;
};

// Seasons of the plans other than type "F", latest first.
Result<QStringList> clubSeasons();
// The leagues of a season (every type), by name.
Result<QList<LeagueChoice>> seasonLeagues(const QString &season);
// 01.07. of the first year to 30.06. of the second; invalid dates for a text that is no season.
std::pair<QDate, QDate> seasonRange(const QString &season);
// The bis-date that replaces one before the von-date.
inline QDate correctedBis(const QDate &von) {
    return von.addDays(28);
}

struct TeamChoice {
    QString stammNr; // the association's club number
    QString name;
    bool operator==(const TeamChoice &) const = default;
};

// The teams of one league (planId > 0) or of all leagues of the season, each club number and name
// once, by name.
Result<QList<TeamChoice>> seasonTeams(const QString &season, int planId);

struct ClubGamesFilter {
    QString clubNr;
    int planId = 0; // 0: all leagues
    GameSide side = GameSide::Alle;
    QDate von, bis; // the range is used only when both are valid and bis is not before von
};

// The games by date and time; a game between two teams of the club is listed once.
Result<QList<ClubGame>> SpieleListen(const ClubGamesFilter &filter);

// The remark of the printout: "Spielzeit S, L, alle Spiele vom V bis B."; an empty league name
// stands for all leagues.
QString bemerkText(const QString &season, const QString &leagueName, GameSide side, const QString &vonText,
                   const QString &bisText);

namespace ClubGamesTexts {
inline const QString caption = QStringLiteral("Spiele eines Vereins");
inline const QString keineDaten = QStringLiteral("Keine Daten vorhanden !");
inline const QString keineDatenTitel = QStringLiteral("FEHLER");
inline const QString bisVorVon =
    QStringLiteral("Das 'Datum bis' muss größer oder gleich dem 'Datum von' sein !");
// Shown when the club number matches no team of the chosen leagues; an empty league name stands
// for all leagues of the season.
QString keinTeam(const QString &clubNr, const QString &leagueName);
inline const QString mannschaftWaehlen = QStringLiteral("Mannschaft wählen …");
} // namespace ClubGamesTexts

QString clubGamesScratchColumns();
// Refuses an empty list with "Keine Daten vorhanden !".
Result<PreparedReport> spvDruckVorbereiten(const ReportContext &context, const QList<ClubGame> &games,
                                           const QString &clubName, const QString &bemerk);

} // namespace kb::league
