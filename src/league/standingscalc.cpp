/*
 * Computes the table after each matchday in one pass over the games, working only on the data
 * handed in. computeStandings checks the team numbers, groups the games by matchday and adds every
 * played game to running totals that carry over to the next matchday. Deductions and goal
 * corrections are used up along the way in a working copy of the teams; what cannot be applied yet
 * waits for a later game. After each matchday the teams are sorted by a text key. Under the direct
 * comparison, groups level on points are then reordered from HeadToHead, which must already have
 * counted that matchday's games.
 */
#include "standings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <utility>

namespace kb::league {
namespace {

// A negative correction may take a total only down to 0; the rest waits for the team's next game.
void applyCorrection(int &total, int &correction) {
    if (correction > 0) {
        total += correction;
        correction = 0;
    } else if (correction < 0) {
        const int before = total;
        total += correction;
        if (total < 0) {
            total = 0;
            // Only the part that fitted is settled: a total of 2 with a correction of -5 becomes 0
            // and leaves -3 for later.
            correction += before;
        } else {
            correction = 0;
        }
    }
}

// A deduction takes the points down to 0 at most; the rest comes off the next points.
void applyDeduction(int &points, int &deduction) {
    // A negative deduction is ignored, so it can never add points.
    if (deduction <= 0)
        return;
    const int before = points;
    points -= deduction;
    if (points < 0) {
        points = 0;
        // Only the points really taken are settled: 2 points with a deduction of 3 become 0, and 1
        // is still owed.
        deduction -= before;
    } else {
        deduction = 0;
    }
}

// Running totals of one team, kept across the matchdays. verein stays 0 for a number without a
// team in the plan; such a row may collect figures but is not listed.
struct TeamRow {
    int verein = 0, platz = 0, platzVor = 0;
    Counters g, h, a;
};

enum class Outcome { None, HomeWin, Draw, AwayWin };

// Judges the result by the counted goals, seen from the home team. The Wertung code against 0 is a
// win for the side holding the code. With oneSided set, Wertung on both sides is an away win.
Outcome outcomeOf(int e, int g, bool oneSided) {
    const bool valid = e >= 0 && g >= 0;
    if ((valid && e > g) || (e == GoalCode::Wertung && g == 0))
        return Outcome::HomeWin;
    if (valid && e == g)
        return Outcome::Draw;
    if ((valid && e < g) || (e == 0 && g == GoalCode::Wertung))
        return Outcome::AwayWin;
    if (oneSided && e == GoalCode::Wertung && g == GoalCode::Wertung)
        return Outcome::AwayWin;
    return Outcome::None;
}

// The points a game brings. A result typed in is stored with three points for the winner whatever
// the plan's rule; in a two-point plan those points count as a win of the plan. Other stored points
// are a ruling and count as they stand.
std::pair<int, int> countedPoints(const StandingsGame &game, int w) {
    // A home win stored as 3:0 becomes 2:0 when w is 2 and stays 3:0 when w is 3. Stored points
    // such as 2:0 or 3:3 match neither test and pass through unchanged.
    const Outcome outcome = outcomeOf(game.toreV1Wert, game.toreV2Wert, false);
    if (outcome == Outcome::HomeWin && game.pktV1 == 3 && game.pktV2 == 0)
        return {w, 0};
    if (outcome == Outcome::AwayWin && game.pktV1 == 0 && game.pktV2 == 3)
        return {0, w};
    return {game.pktV1, game.pktV2};
}

// Both teams in competition, or both out of it: the game counts for both.
void countForBoth(const StandingsGame &game, TeamRow &c, TeamRow &d, StandingsTeam &tc, StandingsTeam &td,
                  int w) {
    // f and h are the goals each side is counted as having conceded. They are stored on their own
    // and need not mirror the other side's goals.
    const int e = game.toreV1Wert, f = game.gToreV1Wert, g = game.toreV2Wert, h = game.gToreV2Wert;
    const auto [p, q] = countedPoints(game, w);
    const bool valid = e >= 0 && g >= 0;
    ++c.g.spiele, ++c.h.spiele, ++d.g.spiele, ++d.a.spiele;
    // Goals count only when both values are 0 or more, but the corrections run for every game
    // counted here, so a game without valid goals applies them too. They change the overall totals
    // only; the home and away figures keep the goals as counted.
    if (valid)
        c.g.tore += e;
    applyCorrection(c.g.tore, tc.abzugTore);
    if (valid)
        c.h.tore += e, c.g.gegen += f;
    applyCorrection(c.g.gegen, tc.abzugGegen);
    if (valid)
        c.h.gegen += f, d.g.tore += g;
    applyCorrection(d.g.tore, td.abzugTore);
    if (valid)
        d.a.tore += g, d.g.gegen += h;
    applyCorrection(d.g.gegen, td.abzugGegen);
    if (valid)
        d.a.gegen += h;
    // The points of this game are added first, so the deduction can already draw on them. The
    // opponent's points are booked as minus points, which a deduction leaves alone.
    c.g.plus += p;
    applyDeduction(c.g.plus, tc.abzug);
    c.g.minus += q;
    d.g.plus += q;
    applyDeduction(d.g.plus, td.abzug);
    d.g.minus += p;
    switch (outcomeOf(e, g, false)) {
    case Outcome::HomeWin:
        ++c.g.gew, ++c.h.gew, ++d.g.verl, ++d.a.verl;
        // The home and away tables take the plan's win value from the outcome, not the stored
        // points. After a ruling they need not add up to the overall points.
        c.h.plus += w, d.a.minus += w;
        break;
    case Outcome::Draw:
        if (p > 0 || q > 0) {
            ++c.g.unent, ++c.h.unent, ++d.g.unent, ++d.a.unent;
            ++c.h.plus, ++c.h.minus, ++d.a.plus, ++d.a.minus;
        } else { // a draw without points is lost by both
            ++c.g.verl, ++c.h.verl, ++d.g.verl, ++d.a.verl;
            // Both sides get the full win value as minus points, so in a three-point plan each of
            // them is charged 3.
            c.g.minus += w, c.h.minus += w, d.g.minus += w, d.a.minus += w;
        }
        break;
    case Outcome::AwayWin:
        ++c.g.verl, ++c.h.verl, ++d.g.gew, ++d.a.gew;
        d.a.plus += w, c.h.minus += w;
        break;
    // The game still counts as played and its stored points stand, but no win, draw or loss is
    // recorded.
    case Outcome::None:
        break;
    }
}

// Exactly one team out of competition: only its row changes. `side` holds its home or away values;
// `own`/`other` its goals and points from this game's point of view.
void countForOutOfCompetition(TeamRow &x, Counters &side, StandingsTeam &tx, int scored, int conceded,
                              bool valid, int ownPoints, int otherPoints, Outcome outcome, bool home, int w) {
    ++x.g.spiele, ++side.spiele;
    if (valid) {
        x.g.tore += scored, x.g.gegen += conceded;
        side.tore += scored, side.gegen += conceded;
    }
    // Unlike in applyCorrection, a correction is added whole or kept whole for a later game. A
    // negative one can leave the overall total below 0, which the ordering key then treats as 0.
    if (tx.abzugTore <= x.g.tore) {
        x.g.tore += tx.abzugTore;
        tx.abzugTore = 0;
    }
    if (x.g.gegen >= tx.abzugGegen) {
        x.g.gegen += tx.abzugGegen;
        tx.abzugGegen = 0;
    }
    x.g.plus += ownPoints;
    // The deduction waits until the points cover all of it: with 3 to deduct, 2 points stay 2,
    // while 4 points become 1.
    if (x.g.plus >= tx.abzug) {
        x.g.plus -= tx.abzug;
        tx.abzug = 0;
    }
    x.g.minus += otherPoints;
    // The outcome is always seen from the home team, whereas the goals and points passed in are
    // already turned to this team's view, so `home` decides how to read it.
    const bool won = home ? outcome == Outcome::HomeWin : outcome == Outcome::AwayWin;
    const bool lost = home ? outcome == Outcome::AwayWin : outcome == Outcome::HomeWin;
    if (won) {
        ++x.g.gew, ++side.gew;
        side.plus += w;
    } else if (outcome == Outcome::Draw) {
        ++x.g.unent, ++side.unent;
        ++side.plus, ++side.minus;
    } else if (lost) {
        ++x.g.verl, ++side.verl;
        side.minus += w;
        if (home)
            x.g.minus += w;
    }
}

} // namespace

// When one of the totals is 0, 1000 per goal takes the place of the division: 5:0 gives 5000 and
// 0:3 gives -3000, while 7:2 gives the plain 3.5. A negative total on either side matches no case
// and gives none.
std::optional<double> goalQuotient(int goals, int conceded) {
    if (conceded == 0 && goals > 0)
        return goals * 1000.0;
    if (goals == 0 && conceded > 0)
        return -conceded * 1000.0;
    if (goals == 0 && conceded == 0)
        return 0.0;
    if (goals > 0 && conceded > 0)
        return double(goals) / double(conceded);
    return std::nullopt;
}

// Works in whole numbers: 7:2 gives 350, 5:0 gives 5000 and 0:3 gives -3000. The division drops
// the remainder, so 3:2 and 301:200 both give 150 and the next criterion has to separate them.
qint64 quotientValue(int goals, int conceded) {
    const int tore = std::max(goals, 0), gegen = std::max(conceded, 0);
    if (tore > 0 && gegen == 0)
        return qint64(tore) * 1000;
    if (tore == 0 && gegen > 0)
        return -qint64(gegen) * 1000;
    if (tore > 0 && gegen > 0)
        return qint64(tore) * 100 / gegen;
    return 0;
}

// Enters the game in both directions, so m_pairs[x][y] holds what x got against y. The caller must
// have checked that the game was played and that the teams have equal status. Points are added
// even when the goals are not valid.
void HeadToHead::count(const StandingsGame &game, int winValue) {
    if (game.verein1 < 0 || game.verein1 > maxTeams || game.verein2 < 0 || game.verein2 > maxTeams)
        return;
    const int e = game.toreV1Wert, f = game.gToreV1Wert, g = game.toreV2Wert, h = game.gToreV2Wert;
    const auto [p, q] = countedPoints(game, winValue);
    MutualFigures &home = m_pairs[size_t(game.verein1)][size_t(game.verein2)];
    MutualFigures &away = m_pairs[size_t(game.verein2)][size_t(game.verein1)];
    home.plus += p, away.plus += q;
    if (e >= 0 && g >= 0) {
        home.tore += e, home.gegen += f;
        away.tore += g, away.gegen += h;
    }
}

// The group may contain the team itself, which is skipped, so the same tied group can be passed
// for each of its members. A group without other teams gives zeros.
MutualFigures HeadToHead::among(int team, std::span<const int> group) const {
    MutualFigures sum;
    if (team < 0 || team > maxTeams)
        return sum;
    for (const int other : group) {
        if (other == team || other < 0 || other > maxTeams)
            continue;
        const MutualFigures &m = m_pairs[size_t(team)][size_t(other)];
        sum.plus += m.plus, sum.tore += m.tore, sum.gegen += m.gegen;
    }
    return sum;
}

namespace {

// The ordering key as plain characters: the numbers are written in a row and compared as text,
// exactly as their QString would be, without building one per team and matchday.
struct KeyText {
    // Large enough for any key: one flag digit, at most four int values of up to 11 characters and
    // one 64-bit value of up to 20 make 65 characters.
    std::array<char, 96> chars{};
    size_t size = 0;

    void append(qint64 v) {
        size = size_t(std::to_chars(chars.data() + size, chars.data() + chars.size(), v).ptr - chars.data());
    }
    std::string_view view() const { return {chars.data(), size}; }
};

KeyText keyText(int team, bool ak, const Counters &g, const StandingsRules &rules) {
    // Goal totals below 0 (only out of competition, through a correction) count as 0 here.
    const int tore = std::max(g.tore, 0), gegen = std::max(g.gegen, 0);
    // Comparing as text works only while each number keeps its width, hence the offsets: points
    // plus 1000 have four digits from 0 to 8999, a goal difference plus 5000 from -4000 to 4999.
    // Ordered by goal difference in a three-point plan, team 7 in competition with 20 points and
    // 50:40 goals gets 1, 1020, 5010, 1050 and 107 in a row.
    KeyText key;
    key.append(ak ? 0 : 1);
    key.append(g.plus + 1000);
    // Subtracted because fewer minus points must give the larger key: 10 become 9989, 12 become
    // 9987.
    if (rules.winValue() == 2)
        key.append(9999 - g.minus);
    // Under the direct comparison the key orders by goal difference; teams level on points are
    // reordered afterwards by their games against each other.
    if (rules.tieBreak != TieBreak::Torquotient)
        key.append(tore - gegen + 5000);
    else
        key.append(quotientValue(tore, gegen) + 50000000);
    key.append(tore + 1000);
    // The team number makes every key unique, so the sort has exactly one result; with all else
    // equal the higher number comes first.
    key.append(team + 100);
    return key;
}

// Teams level in the key's first parts (status, points and, in a two-point plan, minus points)
// stand together; each such group is ordered by the small table of the games among exactly its
// teams, computed once for the whole group: its points, goal difference and goals. Teams level
// there too keep the key's order (overall goal difference, goals, team number).
void orderByDirectComparison(std::vector<int> &order, const std::array<TeamRow, maxTeams + 1> &rows,
                             const std::array<StandingsTeam, maxTeams + 1> &teams, const HeadToHead &games,
                             int w) {
    // Must test the same values as the leading parts of the key. The order arrives sorted by that
    // key, so level teams are neighbours and one forward scan finds each group.
    const auto level = [&](int x, int y) {
        return teams[size_t(x)].ak == teams[size_t(y)].ak &&
               rows[size_t(x)].g.plus == rows[size_t(y)].g.plus &&
               (w != 2 || rows[size_t(x)].g.minus == rows[size_t(y)].g.minus);
    };
    std::array<MutualFigures, maxTeams + 1> mutual;
    for (size_t begin = 0; begin < order.size();) {
        size_t end = begin + 1;
        while (end < order.size() && level(order[begin], order[end]))
            ++end;
        if (end - begin > 1) {
            const std::span<int> group(order.data() + begin, end - begin);
            // All figures are worked out before sorting, because the sort moves the team numbers
            // inside the very span that among() reads.
            for (const int t : group)
                mutual[size_t(t)] = games.among(t, group);
            std::stable_sort(group.begin(), group.end(), [&mutual](int x, int y) {
                const MutualFigures &a = mutual[size_t(x)], &b = mutual[size_t(y)];
                if (a.plus != b.plus)
                    return a.plus > b.plus;
                if (a.diff() != b.diff())
                    return a.diff() > b.diff();
                return a.tore > b.tore;
            });
        }
        begin = end;
    }
}

} // namespace

QString orderingKey(int team, bool ak, const Counters &g, const StandingsRules &rules) {
    const KeyText key = keyText(team, ak, g, rules);
    return QString::fromLatin1(key.chars.data(), qsizetype(key.size));
}

Result<std::vector<MatchdayStandings>> computeStandings(const StandingsInput &input) {
    // A working copy indexed by team number: its deductions and corrections shrink as games apply
    // them, while the input stays unchanged. Numbers without a team keep the defaults and so count
    // as in competition.
    std::array<StandingsTeam, maxTeams + 1> teams{};
    std::array<bool, maxTeams + 1> present{};
    if (input.teams.size() > size_t(maxTeams))
        return Status::failure(
            QStringLiteral(
                "Der Spielplan hat mehr als %1 Mannschaften; die Tabellen können nicht berechnet werden.")
                .arg(maxTeams));
    for (const StandingsTeam &t : input.teams) {
        if (t.staffNr < 1 || t.staffNr > maxTeams)
            return Status::failure(
                QStringLiteral("Die Mannschaftsnummer %1 liegt nicht zwischen 1 und %2; die Tabellen "
                               "können nicht berechnet werden.")
                    .arg(t.staffNr)
                    .arg(maxTeams));
        if (present[t.staffNr])
            return Status::failure(
                QStringLiteral("Die Mannschaftsnummer %1 kommt mehrfach vor; die Tabellen können nicht "
                               "berechnet werden.")
                    .arg(t.staffNr));
        present[t.staffNr] = true;
        teams[t.staffNr] = t;
    }
    int highest = 0;
    for (const StandingsGame &game : input.games) {
        // Unlike a team's own number, 0 is accepted here. Such a game still counts for the
        // opponent, while row 0 never appears in a table.
        for (int v : {game.verein1, game.verein2})
            if (v < 0 || v > maxTeams)
                return Status::failure(
                    QStringLiteral("Ein Spiel des %1. Spieltags nennt die Mannschaftsnummer %2; die Tabellen "
                                   "können nicht berechnet werden.")
                        .arg(game.spieltag)
                        .arg(v));
        highest = std::max(highest, game.spieltag);
    }
    // A caller may ask for more matchdays than there are: with games up to matchday 34 and 99
    // asked for, last is 34. Without games it is 0 and the result is empty.
    const int last = std::min(input.lastMatchday, highest);
    std::vector<std::vector<const StandingsGame *>> byMatchday(size_t(std::max(last, 0)) + 1);
    for (const StandingsGame &game : input.games)
        if (game.spieltag >= 1 && game.spieltag <= last)
            byMatchday[game.spieltag].push_back(&game);

    const int w = input.rules.winValue();
    const bool direct = input.rules.tieBreak == TieBreak::DirekterVergleich;
    HeadToHead headToHead;
    std::array<TeamRow, maxTeams + 1> rows{};
    for (int t = 1; t <= maxTeams; ++t)
        if (present[t])
            rows[t].verein = t;

    std::vector<MatchdayStandings> result;
    result.reserve(size_t(std::max(last, 0)));
    std::array<KeyText, maxTeams + 1> keys;
    std::vector<int> order; // the teams, by key
    // Totals, open deductions, positions and the direct comparison carry over, so the matchdays
    // must run in order from 1. A matchday without games still gets a table.
    for (int k = 1; k <= last; ++k) {
        for (const StandingsGame *game : byMatchday[k]) {
            // Whether a game was played is read from the result itself; the counting below uses
            // the separate counted goals.
            if (!countsAsPlayed(game->toreV1, game->toreV2))
                continue;
            const int c = game->verein1, d = game->verein2;
            StandingsTeam &tc = teams[c];
            StandingsTeam &td = teams[d];
            if (tc.ak == td.ak) {
                countForBoth(*game, rows[c], rows[d], tc, td, w);
                if (direct)
                    headToHead.count(*game, w);
                continue;
            }
            // The team in competition gains nothing from such a game. The direct comparison skips
            // it too, since teams of different status are never in one tied group.
            const int e = game->toreV1Wert, g = game->toreV2Wert;
            const bool valid = e >= 0 && g >= 0;
            const Outcome outcome = outcomeOf(e, g, true);
            const auto [p, q] = countedPoints(*game, w);
            if (tc.ak)
                countForOutOfCompetition(rows[c], rows[c].h, tc, e, game->gToreV1Wert, valid, p, q, outcome,
                                         true, w);
            else
                countForOutOfCompetition(rows[d], rows[d].a, td, g, game->gToreV2Wert, valid, q, p, outcome,
                                         false, w);
        }

        order.clear();
        for (int t = 1; t <= maxTeams; ++t)
            if (rows[t].verein > 0) {
                keys[size_t(t)] = keyText(t, teams[t].ak, rows[t].g, input.rules);
                order.push_back(t);
            }
        std::sort(order.begin(), order.end(),
                  [&keys](int x, int y) { return keys[size_t(x)].view() > keys[size_t(y)].view(); });
        if (direct)
            orderByDirectComparison(order, rows, teams, headToHead, w);

        MatchdayStandings day;
        day.spieltag = k;
        day.rows.reserve(order.size());
        int position = 0;
        for (const int t : order) {
            TeamRow &r = rows[t];
            // The old position must be saved before the new one replaces it; after the first
            // matchday it is 0.
            r.platzVor = r.platz;
            r.platz = ++position;
            StandingsRow out;
            out.verein = t;
            out.platz = r.platz;
            out.platzVor = r.platzVor;
            out.g = r.g, out.h = r.h, out.a = r.a;
            // The overall quotient includes the goal corrections applied so far, the home and away
            // quotients do not.
            out.gQuot = goalQuotient(r.g.tore, r.g.gegen);
            out.hQuot = goalQuotient(r.h.tore, r.h.gegen);
            out.aQuot = goalQuotient(r.a.tore, r.a.gegen);
            day.rows.push_back(out);
        }
        result.push_back(std::move(day));
    }
    return result;
}

} // namespace kb::league
