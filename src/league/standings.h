#pragma once
// The standings of a plan after every matchday: a pure computation over the games and teams,
// and TabellenBerechnen, which loads, computes and stores them in one transaction.
#include "core/result.h"
#include "goalcodes.h"
#include "schedulefile.h" // maxTeams
#include "tiebreak.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace kb::league {

// A team with its deduction and corrections (the parts not yet applied, while computing).
struct StandingsTeam {
    int staffNr = 0;
    bool ak = false; // out of competition
    int abzug = 0;
    int abzugTore = 0;
    int abzugGegen = 0;
};

// The stored result of one game; the counted goals and points are the "...Wert" and "Pkt" columns.
struct StandingsGame {
    int spieltag = 0;
    int verein1 = 0, verein2 = 0;
    int toreV1 = GoalCode::KeinErgebnis, toreV2 = GoalCode::KeinErgebnis;
    int toreV1Wert = 0, gToreV1Wert = 0, toreV2Wert = 0, gToreV2Wert = 0;
    int pktV1 = 0, pktV2 = 0;
};

struct StandingsRules {
    bool dreipunkte = true;                    // a win is worth 3 points, else 2
    TieBreak tieBreak = TieBreak::Torquotient; // how teams level on points are ordered
    int winValue() const { return dreipunkte ? 3 : 2; }
};

struct Counters {
    int spiele = 0, gew = 0, unent = 0, verl = 0, tore = 0, gegen = 0, plus = 0, minus = 0;
    bool operator==(const Counters &) const = default;
};

struct StandingsRow {
    int verein = 0;
    int platz = 0;
    int platzVor = 0;
    Counters g, h, a; // all, home and away games
    // Goal quotients; none where the stored value is to be kept (a goal count below 0).
    std::optional<double> gQuot, hQuot, aQuot;
};

struct MatchdayStandings {
    int spieltag = 0;
    std::vector<StandingsRow> rows; // by position
};

struct StandingsInput {
    StandingsRules rules;
    std::vector<StandingsTeam> teams;
    std::vector<StandingsGame> games; // in stored order
    int lastMatchday = 0;             // computed from matchday 1 up to this one
};

// Refuses data the team tables cannot hold: team numbers outside 1..24, a number twice, more
// than 24 teams, games naming teams outside 0..24.
Result<std::vector<MatchdayStandings>> computeStandings(const StandingsInput &input);

// The ordering key of a team: larger keys are placed higher.
QString orderingKey(int team, bool ak, const Counters &g, const StandingsRules &rules);

// The stored goal quotient; none keeps the stored value.
std::optional<double> goalQuotient(int goals, int conceded);
// The goal quotient as the order compares it: whole hundredths, ten per goal without a goal
// conceded, minus ten per goal conceded without a goal scored. Totals below 0 count as 0.
qint64 quotientValue(int goals, int conceded);

// What a team got from its games against other teams: counted points and goals, without
// deductions or corrections.
struct MutualFigures {
    int plus = 0, tore = 0, gegen = 0;
    int diff() const { return tore - gegen; }
    bool operator==(const MutualFigures &) const = default;
};

// The games of every two teams against each other, for the direct comparison.
class HeadToHead {
public:
    // A game that counts as played between two teams of equal status (both in competition or both
    // out of it), with its counted goals and points as the standings count them.
    void count(const StandingsGame &game, int winValue);
    // What `team` got in its games against the other teams of `group`.
    MutualFigures among(int team, std::span<const int> group) const;

private:
    std::array<std::array<MutualFigures, maxTeams + 1>, maxTeams + 1> m_pairs{};
};

struct LeagueState;

// Recomputes the standings of matchdays `first` to `last` of a plan and stores them in one
// transaction, after the StVereine repairs; once committed, the teams of `loaded` (when it holds
// this plan) show the stored deductions.
Status TabellenBerechnen(int planId, int first, int last, LeagueState *loaded = nullptr);
// Load, compute and store inside a transaction the caller holds (saving results), having locked
// the plan first (lockPlan); the caller refreshes its loaded teams after the commit.
Status TabellenBerechnenInTransaction(int planId, int first, int last);
// Inside a writing transaction: waits until no other program saves results or computes the
// standings of this plan, and keeps the others waiting until this transaction ends.
Status lockPlan(int planId);
// The loaded plan's teams take the stored deductions and goal corrections.
Status refreshTeamDeductions(LeagueState &state);

// The stored standings of one matchday, by position, with the team names.
struct StoredStanding {
    int platz = 0, verein = 0;
    QString name;
    int spiele = 0, gew = 0, unent = 0, verl = 0, tore = 0, gegen = 0, plus = 0, minus = 0;
    int platzVor = 0;
};
Result<QList<StoredStanding>> storedStandings(int planId, int matchday);
// The standings a view shows: the stored ones, or while none are stored (a plan before any
// result) the plan's teams with zero figures in their plan order.
Result<QList<StoredStanding>> shownStandings(int planId, int matchday);

// Loads what the computation needs of a plan (for tests and benchmarks), and its parts.
Result<StandingsInput> loadStandingsInput(int planId, int last);
// The point and tie-break rules of a plan; those of a missing plan when it has no row (then
// `found`, when given, is false).
Result<StandingsRules> loadStandingsRules(int planId, bool *found = nullptr);
Result<std::vector<StandingsTeam>> loadStandingsTeams(int planId);
// Every game of the plan, by matchday in stored order.
Result<std::vector<StandingsGame>> loadStandingsGames(int planId);

} // namespace kb::league
