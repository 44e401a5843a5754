#include "sitedata.h"

#include "core/database.h"
#include "homepage.h"
#include "league/goalcodes.h"
#include "league/leaguestate.h"
#include "league/plans.h"

#include <QSqlQuery>
#include <algorithm>
#include <tuple>

namespace kb::web {

QString statusName(GameStatus status) {
    switch (status) {
    case GameStatus::Gespielt:
        return QStringLiteral("gespielt");
    case GameStatus::Verlegt:
        return QStringLiteral("verlegt");
    case GameStatus::Ausgefallen:
        return QStringLiteral("ausgefallen");
    case GameStatus::Gewertet:
        return QStringLiteral("gewertet");
    case GameStatus::Offen:
        break;
    }
    return QStringLiteral("offen");
}

// The stored codes tell the status: an award on either side (GoalCode::Wertung) is "gewertet",
// goals on both sides "gespielt", and the home side's postponed or cancelled code, as the views
// read it, "verlegt" or "ausgefallen"; anything else (no result, another negative code, goals on
// one side only) is "offen", which the standings do not count either.
GameStatus gameStatus(int toreV1, int toreV2) {
    using namespace league;
    if (toreV1 == GoalCode::Wertung || toreV2 == GoalCode::Wertung)
        return GameStatus::Gewertet;
    if (toreV1 >= 0 && toreV2 >= 0)
        return GameStatus::Gespielt;
    if (toreV1 == GoalCode::Verlegt)
        return GameStatus::Verlegt;
    if (toreV1 == GoalCode::Ausgefallen)
        return GameStatus::Ausgefallen;
    return GameStatus::Offen;
}

SiteGame siteGame(const league::PlanGame &game, bool cup) {
    SiteGame s;
    s.game = game;
    s.game.heim = league::cupTeamName(game.heim, game.verein1, game.pokalHeim, cup);
    s.game.gast = league::cupTeamName(game.gast, game.verein2, game.pokalAusw, cup);
    s.status = gameStatus(game.toreV1, game.toreV2);
    if (s.status == GameStatus::Gespielt) {
        s.toreHeim = game.toreV1;
        s.toreGast = game.toreV2;
    } else if (s.status == GameStatus::Gewertet) {
        // An award shows the goals it counts, as the results grid does.
        s.toreHeim = std::max(0, game.toreV1Wert);
        s.toreGast = std::max(0, game.toreV2Wert);
    }
    return s;
}

namespace {

Result<QString> chosenSeason(const QString &wanted) {
    const Result<QStringList> seasons = league::clubSeasons();
    if (!seasons)
        return seasons.status();
    if (seasons->isEmpty())
        return Status::failure(PublishTexts::noPlans);
    const QString season = wanted.trimmed();
    if (season.isEmpty())
        return seasons->first();
    if (!league::seasonRange(season).first.isValid())
        return Status::failure(PublishTexts::badSeason(season));
    if (!seasons->contains(season))
        return Status::failure(PublishTexts::unknownSeason(season, seasons.value()));
    return season;
}

// The plans with a team of the club, in one query, so that only those are read further.
Result<QSet<int>> plansWithTeam(const QString &clubNumber) {
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (!Database::run(q, QStringLiteral("SELECT DISTINCT PlanID FROM StVereine WHERE TRIM(StammNr) = ?"),
                       {clubNumber}))
        return Database::errorOf(q);
    QSet<int> plans;
    while (q.next())
        plans.insert(q.value(0).toInt());
    return plans;
}

// The plan's own part of the site: its teams, games, standings and the club's games in it.
Status fillPlan(SitePlan &plan, const league::ClubGamesFilter &clubFilter) {
    const Result<QList<league::PlanGame>> games = league::spielplanSpiele(plan.id);
    if (!games)
        return games.status();
    const bool cup = plan.planTyp == u"P";
    for (const league::PlanGame &g : games.value()) {
        plan.spiele << siteGame(g, cup);
        if (league::countsAsPlayed(g.toreV1, g.toreV2))
            plan.spieltag = std::max(plan.spieltag, g.spieltag);
    }
    plan.hasStandings = plan.planTyp == u"S";
    if (plan.hasStandings) {
        // Before the first result the plan's teams stand with zero figures.
        const Result<QList<league::StoredStanding>> rows =
            league::shownStandings(plan.id, std::max(1, plan.spieltag));
        if (!rows)
            return rows.status();
        plan.tabelle = rows.value();
    }
    league::ClubGamesFilter filter = clubFilter;
    filter.planId = plan.id;
    const Result<QList<league::ClubGame>> own = league::SpieleListen(filter);
    if (!own)
        return own.status();
    plan.kalender = own.value();
    return Status::success();
}

} // namespace

Result<Site> loadSite(const PublishClub &club, const QString &wanted) {
    Site site;
    site.clubNumber = club.number.trimmed();
    site.clubName = club.name.trimmed();
    if (site.clubNumber.isEmpty())
        return Status::failure(PublishTexts::noClubNumber);
    const Result<QString> season = chosenSeason(wanted);
    if (!season)
        return season.status();
    site.season = season.value();

    league::ClubGamesFilter clubFilter;
    clubFilter.clubNr = site.clubNumber;
    std::tie(clubFilter.von, clubFilter.bis) = league::seasonRange(site.season);

    const Result<QSet<int>> withTeam = plansWithTeam(site.clubNumber);
    if (!withTeam)
        return withTeam.status();
    const Result<QList<league::PlanListRow>> rows = league::PlanListeLaden();
    if (!rows)
        return rows.status();
    for (const league::PlanListRow &row : rows.value()) {
        if (row[league::PlanListRow::Spielzeit] != site.season ||
            !withTeam->contains(row[league::PlanListRow::IDNr].toInt()))
            continue;
        league::LeagueState state;
        const Result<QList<league::Vereine>> teams = league::loadPlan(state, row);
        if (!teams)
            return teams.status();
        SitePlan plan;
        plan.id = state.LoadedLeague.PlanID;
        plan.bezeichnung = state.LoadedLeague.Bezeichnung;
        plan.spielzeit = state.LoadedLeague.Spielzeit;
        plan.planTyp = state.LoadedLeague.PlanTyp.trimmed();
        plan.zones = league::zoneCounts(state.LoadedLeague);
        plan.teams = teams.value();
        // Every team of the club counts, also a second team in the same league.
        for (const league::Vereine &v : plan.teams)
            if (v.StaffNr > 0 && v.StammNr.trimmed() == site.clubNumber)
                plan.ownTeams.insert(v.StaffNr);
        if (plan.id <= 0 || plan.ownTeams.isEmpty())
            continue;
        if (Status s = fillPlan(plan, clubFilter); !s.ok())
            return s;
        site.plans << plan;
    }
    if (site.plans.isEmpty())
        return Status::failure(PublishTexts::noClubTeam(site.season, site.clubNumber));

    const Result<QList<league::ClubGame>> all = league::SpieleListen(clubFilter);
    if (!all)
        return all.status();
    site.clubGames = all.value();
    return site;
}

} // namespace kb::web
