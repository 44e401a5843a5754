#pragma once
// The plan loaded in the league window and its teams, shared by the league window, the club games
// overview and the schedule printout. One per session.
#include <QList>
#include <QString>

namespace kb::league {

// A team as the league views know it (record type "Vereine").
struct Vereine {
    int StaffNr = 0;
    QString StammNr;
    QString Name;
    bool AK = false;
    int Abzug = 0;
    int AbzugTore = 0;
    int AbzugGegen = 0;
    QString Sortier;
    bool SpielGem = false;
};

struct LoadedLeagueState {
    int PlanID = 0; // 0 while no plan is loaded
    QString Bezeichnung;
    QString Spielzeit;
    QString PlanTyp;
    int Spieltage = 0;
    int AnzSpiele = 0;
    QString Kennung;
    int Aufsteiger = 0;
    int Absteiger = 0;
    int Relegation = 0;
    int RelegationAbstieg = 0;
    int Vereine = 0;
    int CurrentMatchday = 1;
    bool ResultsDirty = false; // typed results not yet saved
};

struct LeagueState {
    LoadedLeagueState LoadedLeague;
    // Indexed by team number; entry 0 stays empty.
    QList<Vereine> LeagueTeams;

    // The name of a team number of the loaded plan; empty for a number without a team.
    QString teamName(int staffNr) const;
    // No plan loaded.
    void unload() { *this = LeagueState{}; }
};

} // namespace kb::league
