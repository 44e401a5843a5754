#pragma once
// What the matchday and standings views derive from the loaded plan: the zones of the standings
// and the own club's team.
#include "core/result.h"

#include <QColor>
#include <QString>

namespace kb::league {

struct LoadedLeagueState;

enum class Zone { None, Aufstieg, RelegationAufstieg, RelegationAbstieg, Abstieg };

struct ZoneCounts {
    int vereine = 0, aufsteiger = 0, relegation = 0, absteiger = 0, relegationAbstieg = 0;
};
ZoneCounts zoneCounts(const LoadedLeagueState &league);

// The zone of a standings row (from 1); later rules win where the counts overlap.
Zone zoneOf(int row, const ZoneCounts &counts);
// Background of a row in that zone; white outside the zones.
QColor zoneColour(Zone zone);

// The plan's team of the own club: its team number when exactly one team carries the club number,
// else 0 (also for an empty club number).
Result<int> ownTeam(int planId, const QString &clubNumber);

// "Sieger Spiel n" for a cup game whose team is not known yet; the team's name otherwise.
QString cupTeamName(const QString &name, int staffNr, int pokalSpiel, bool cup);

} // namespace kb::league
