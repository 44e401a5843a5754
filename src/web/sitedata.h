#pragma once
// What the club's web site shows, read from the league tables: the season's plans with a team of
// the own club, their standings and games, and the club's games across the leagues.
#include "core/result.h"
#include "league/clubgames.h"
#include "league/leaguestate.h"
#include "league/matchdayview.h"
#include "league/results.h"
#include "league/standings.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace kb::web {

struct PublishClub;

// The status of a game in the data files and pages.
enum class GameStatus { Gespielt, Offen, Verlegt, Ausgefallen, Gewertet };
// "gespielt", "offen", "verlegt", "ausgefallen", "gewertet"
QString statusName(GameStatus status);
GameStatus gameStatus(int toreV1, int toreV2);

// A game of a plan with its status and the goals shown for it (none while it has no score).
struct SiteGame {
    league::PlanGame game;
    GameStatus status = GameStatus::Offen;
    std::optional<int> toreHeim, toreGast;
};
SiteGame siteGame(const league::PlanGame &game, bool cup);

struct SitePlan {
    int id = 0;
    QString bezeichnung, spielzeit, planTyp;
    league::ZoneCounts zones;
    QList<league::Vereine> teams; // in stored order
    QSet<int> ownTeams;           // team numbers carrying the club number
    bool hasStandings = false;    // a league; a cup or other plan has none
    int spieltag = 0;             // matchday of the standings: the last with a result, 0 for none
    QList<league::StoredStanding> tabelle;
    QList<SiteGame> spiele;           // by matchday and game number
    QList<league::ClubGame> kalender; // the club's games of this plan, for its calendar file
};

struct Site {
    QString clubNumber, clubName, season;
    QList<SitePlan> plans;             // by name, as the plan list orders them
    QList<league::ClubGame> clubGames; // across all plans of the season, by date
};

// Reads the site of `season` (empty: the newest). Refuses a club without number, a season
// without plans, and a season in which no plan has a team of the club.
Result<Site> loadSite(const PublishClub &club, const QString &season);

} // namespace kb::web
