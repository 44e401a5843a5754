#include "leaguestate.h"

namespace kb::league {

LoadedLeagueState &LoadedLeague() {
    static LoadedLeagueState state;
    return state;
}

QList<Vereine> &LeagueTeams() {
    static QList<Vereine> teams;
    return teams;
}

QString teamName(int staffNr) {
    const QList<Vereine> &teams = LeagueTeams();
    return staffNr > 0 && staffNr < teams.size() ? teams[staffNr].Name : QString();
}

} // namespace kb::league
