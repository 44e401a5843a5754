/*
 * Looks up team names by number, guarding against numbers without entry.
 */
#include "leaguestate.h"

namespace kb::league {

QString LeagueState::teamName(int staffNr) const {
    return staffNr > 0 && staffNr < LeagueTeams.size() ? LeagueTeams[staffNr].Name : QString();
}

} // namespace kb::league
