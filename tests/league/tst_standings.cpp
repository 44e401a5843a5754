/*
 * Checks the league table computation at two levels. The first half feeds short text notations
 * through teamsOf and gamesOf into computeStandings and compares one matchday's rows with an
 * expectation written in the same compact style; nothing there touches a database. The second half
 * opens a program folder with a database for each run, writes plans, teams and games, calls
 * TabellenBerechnen and reads the Tabellen rows back. There, the yardstick for an update in place
 * is freshContent, which deletes the plan's standings and computes them again, so the stored text
 * has to be read before it is called.
 */
#include "league/leaguestate.h"
#include "league/leaguetest.h"
#include "league/schedulefile.h"
#include "league/standings.h"
#include "leaguetest.h"
#include "testutil.h"

#include <QRegularExpression>

using namespace kb::league;
using kb::Result;
using kbtest::exec;
using kbtest::scalar;

namespace {

// Teams as "n[a][dX][tX][gX]": a out of competition, d deduction, t/g goals scored/conceded correction.
std::vector<StandingsTeam> teamsOf(const QString &spec) {
    // A group left out of the token captures an empty string, and toInt turns that into 0, so an
    // omitted deduction or correction means none. "1d3" becomes team 1 with deduction 3 and both
    // corrections 0; "2ad2" becomes team 2, out of competition, with deduction 2.
    std::vector<StandingsTeam> teams;
    static const QRegularExpression form(
        QStringLiteral("^(\\d+)(a?)(?:d(-?\\d+))?(?:t(-?\\d+))?(?:g(-?\\d+))?$"));
    for (const QString &token : spec.split(u' ', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = form.match(token);
        // A mistyped token ends the run at once; otherwise its empty captures would quietly become
        // a team number 0.
        if (!m.hasMatch())
            qFatal("bad team %s", qPrintable(token));
        // The braces fill the struct by position, so the order number, out of competition,
        // deduction, goals scored, goals conceded has to follow the order of its fields.
        teams.push_back({m.captured(1).toInt(), !m.captured(2).isEmpty(), m.captured(3).toInt(),
                         m.captured(4).toInt(), m.captured(5).toInt()});
    }
    return teams;
}

// Games separated by ";": "day home-away h:a" is a result entered here (points 3/1/0 or, with W=2,
// 2/1/0); "day home-away raw t1 t2 e f g h p q" gives every stored value.
std::vector<StandingsGame> gamesOf(const QString &spec, int win) {
    // simplified() drops the blank left after each ";" and folds repeated ones, so the words can
    // be addressed by index. An empty text gives no games at all. The notation has to be complete:
    // the indexes below are used without a length check.
    std::vector<StandingsGame> games;
    for (const QString &text : spec.split(u';', Qt::SkipEmptyParts)) {
        const QStringList p = text.simplified().split(u' ');
        const QStringList teams = p[1].split(u'-');
        StandingsGame g;
        g.spieltag = p[0].toInt();
        g.verein1 = teams[0].toInt();
        g.verein2 = teams[1].toInt();
        if (p[2] == u"raw") {
            // The order of these pointers is the meaning of the eight numbers after "raw". "raw 2
            // 1 2 1 1 2 3 0" stores a 2:1 with 2 scored and 1 conceded for the home team, 1 scored
            // and 2 conceded for the away team, and points 3:0. Changing the order changes every
            // raw game in the tables below.
            int *fields[] = {&g.toreV1,     &g.toreV2,      &g.toreV1Wert, &g.gToreV1Wert,
                             &g.toreV2Wert, &g.gToreV2Wert, &g.pktV1,      &g.pktV2};
            for (int i = 0; i < 8; ++i)
                *fields[i] = p[3 + i].toInt();
        } else {
            const QStringList goals = p[2].split(u':');
            const int h = goals[0].toInt(), a = goals[1].toInt();
            // One side's goals scored are the other side's goals conceded, so each number goes
            // into three fields. "2:1" with win 3 gives the home team 2 and 1, the away team 1 and
            // 2, and points 3:0.
            g.toreV1 = g.toreV1Wert = g.gToreV2Wert = h;
            g.toreV2 = g.toreV2Wert = g.gToreV1Wert = a;
            g.pktV1 = h > a ? win : h == a ? 1 : 0;
            g.pktV2 = h < a ? win : h == a ? 1 : 0;
        }
        games.push_back(g);
    }
    return games;
}

// Reads a counter by the name used in the expectations. The first letter picks the set: G overall,
// H home, anything else away; the rest names the counter, so "GGegen" is the overall goals
// conceded. The two place names are handled first because they have no such prefix and would
// otherwise be looked up among the away counters.
int valueOf(const StandingsRow &r, const QString &name) {
    if (name == u"Platz")
        return r.platz;
    if (name == u"PlatzVor")
        return r.platzVor;
    const Counters &c = name.startsWith(u'G') ? r.g : name.startsWith(u'H') ? r.h : r.a;
    const QString n = name.mid(1);
    const std::pair<const char *, int> fields[] = {
        {"Spiele", c.spiele}, {"Gew", c.gew},     {"Unent", c.unent}, {"Verl", c.verl},
        {"Tore", c.tore},     {"Gegen", c.gegen}, {"Plus", c.plus},   {"Minus", c.minus}};
    for (const auto &[field, value] : fields)
        if (n == QLatin1String(field))
            return value;
    // qFatal does not return, so a misspelt name stops the run and no value has to be returned
    // here.
    qFatal("unknown value %s", qPrintable(name));
}

// Every stored value of the plan's standings with its type, by matchday and place.
QString storedContent(int plan) {
    // Sorting by matchday and place gives the text a fixed order, so two states of the table can
    // be compared as plain strings and a difference in a single column or place shows up.
    return kbtest::rows(QStringLiteral("SELECT ") + tableColumns().join(QStringLiteral(", ")) +
                            QStringLiteral(" FROM Tabellen WHERE PlanID = ? ORDER BY Spieltag, Platz"),
                        {plan})
        .join(u';');
}

// A plan whose first games have results, with its standings stored.
kbtest::Plan playedPlan(int teams, int matchdays, int games) {
    // The formulas mix the outcomes: game 1 ends 1:0, game 4 ends 0:1 and game 6 ends 2:2, so
    // wins, draws and losses all feed the stored table. All results go into one transaction. When
    // something fails an empty plan is returned, which is why callers check plan.id > 0 before
    // going on.
    const kbtest::Plan plan = kbtest::makePlan(teams, matchdays);
    const kb::Status played = kb::Database::transaction([&] {
        for (int nr = 1; nr <= games; ++nr)
            if (!kbtest::setResult(plan.id, nr, nr % 4, (nr / 3) % 3))
                return kb::Status::failure(QStringLiteral("result"));
        return kb::Status::success();
    });
    if (!played.ok() || !TabellenBerechnen(plan.id, 1, matchdays).ok())
        return {};
    return plan;
}

// The standings of the plan as a computation from scratch stores them.
QString freshContent(int plan, int matchdays) {
    // Removing the rows first leaves the computation nothing to update or reuse. The previous
    // content is lost, so callers take their own copy beforehand. The text returned on failure
    // matches no table content, which makes the caller's comparison fail.
    exec("DELETE FROM Tabellen WHERE PlanID = ?", {plan});
    if (!TabellenBerechnen(plan, 1, matchdays).ok())
        return QStringLiteral("failed");
    return storedContent(plan);
}

// Computes the standings and checks one matchday: "order=a,b,..." the first teams by position;
// "above=a>b" a placed above b; "t.Value=n" one value of team t.
void checkStandings(const QString &teams, const QString &games, const StandingsRules &rules, int matchday,
                    const QString &expected) {
    // The rules have to be set before the games are read, because winValue() decides how many
    // points a plain "h:a" result is given: 3 or 2. The QVERIFY and QCOMPARE macros leave only
    // this helper when they fail, so callers run it as their last step.
    StandingsInput in;
    in.rules = rules;
    in.teams = teamsOf(teams);
    in.games = gamesOf(games, in.rules.winValue());
    // Lies beyond each matchday used in the tables, so the limit cuts off none of their games.
    in.lastMatchday = 99;
    Result<std::vector<MatchdayStandings>> result = computeStandings(in);
    QVERIFY2(result.ok(), qPrintable(result.error()));
    // Guards the index below: matchday n is expected at position n - 1, and the next check
    // confirms that the entry found there carries that number.
    QVERIFY(int(result->size()) >= matchday);
    const MatchdayStandings &day = (*result)[size_t(matchday - 1)];
    QCOMPARE(day.spieltag, matchday);
    // Each team has to have a row, including one that has not played yet, and the places have to
    // run 1, 2, 3 without gaps or ties in row order. The "order=" check relies on this when it
    // takes the row order for the table order.
    QCOMPARE(day.rows.size(), in.teams.size());
    for (size_t i = 0; i < day.rows.size(); ++i)
        QCOMPARE(day.rows[i].platz, int(i + 1));
    for (const QString &check : expected.split(u' ', Qt::SkipEmptyParts)) {
        if (check.startsWith(u"order=")) {
            QStringList order;
            for (const StandingsRow &r : day.rows)
                order << QString::number(r.verein);
            // Only the beginning of the order is compared, so "order=1,3" accepts 1,3,5,4,2 and a
            // case can leave open the places it is not about.
            const QString want = check.mid(6);
            QVERIFY2(order.join(u',').startsWith(want), qPrintable(order.join(u',') + u" / " + want));
            continue;
        }
        if (check.startsWith(u"above=")) {
            const QStringList pair = check.mid(6).split(u'>');
            // Places count down from the top, so the team placed above is the one with the smaller
            // number.
            const auto position = [&](int team) {
                for (const StandingsRow &r : day.rows)
                    if (r.verein == team)
                        return r.platz;
                return 0;
            };
            QVERIFY2(position(pair[0].toInt()) < position(pair[1].toInt()), qPrintable(check));
            continue;
        }
        // "1.GPlus=3" splits first at "=" and then at ".", giving team 1, counter GPlus and the
        // wanted value 3. The failure message shows the value actually computed, since the check
        // itself only compares two numbers.
        const QStringList p = check.split(u'=');
        const QStringList tv = p[0].split(u'.');
        const auto row = std::find_if(day.rows.begin(), day.rows.end(),
                                      [&](const StandingsRow &r) { return r.verein == tv[0].toInt(); });
        QVERIFY(row != day.rows.end());
        QVERIFY2(valueOf(*row, tv[1]) == p[1].toInt(),
                 qPrintable(QStringLiteral("%1 is %2").arg(p[0]).arg(valueOf(*row, tv[1]))));
    }
}

} // namespace

// Qt Test runs the private slots as test functions, and a slot ending in _data supplies the rows
// for the slot with the name before it. The database tests each open their own ProgramFolder, so
// no test depends on rows left behind by another.
class TestStandings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void compute_data() {
        // The values streamed after each newRow have to match these columns in number, order and
        // type, and compute() fetches them by the same names. The two flags are the points rule
        // and the tie-break: false for difference means the goal quotient.
        QTest::addColumn<QString>("teams");
        QTest::addColumn<QString>("games");
        QTest::addColumn<bool>("threePoints");
        QTest::addColumn<bool>("difference");
        QTest::addColumn<int>("matchday");
        QTest::addColumn<QString>("expected"); // as checkStandings reads it

        // Teams 3 and 4 are level in everything, points 1 and goals 0:0, so the higher team number
        // goes first. There is no earlier matchday, so the previous place is 0.
        QTest::newRow("matchday 1 with 2:1 and 0:0")
            << "1 2 3 4"
            << "1 1-2 2:1; 1 3-4 0:0" << true << false << 1
            << "order=1,4,3,2 1.GPlus=3 1.HPlus=3 2.AMinus=3 3.GPlus=1 4.GPlus=1 "
               "3.GUnent=1 1.PlatzVor=0 2.PlatzVor=0 3.HPlus=1 3.HMinus=1";
        // Team 4 has 1 + 3 = 4 points. Teams 2 and 1 have 3 each, with goals 6:2 against 2:2, so
        // the quotient 3.00 puts 2 above 1. The previous places repeat the order 1,4,3,2 of the
        // case before.
        QTest::newRow("positions carried to the next matchday")
            << "1 2 3 4"
            << "1 1-2 2:1; 1 3-4 0:0; 2 2-3 5:0; 2 4-1 1:0" << true << false << 2
            << "order=4,2,1,3 4.PlatzVor=2 2.PlatzVor=4 1.PlatzVor=1 "
               "1.GSpiele=2 1.HSpiele=1 1.ASpiele=1 4.GPlus=4";
        // The stored points decide here, not the goals: 1:1 with points 0:0 is a defeat for both
        // sides, each with 3 minus points.
        QTest::newRow("draw without points is lost by both")
            << "1 2"
            << "1 1-2 raw 1 1 1 1 1 1 0 0" << true << false << 1
            << "1.GVerl=1 2.GVerl=1 1.GUnent=0 1.GMinus=3 1.HMinus=3 "
               "2.GMinus=3 2.AMinus=3 1.GTore=1 2.GGegen=1";
        // Teams 1 and 3 both have 2 points, 1 from a single win and 3 from two draws. Team 1 has
        // no minus points and team 3 has 2, which outranks team 3's six goals.
        QTest::newRow("two points: minus points before goals")
            << "1 2 3 4 5"
            << "1 1-2 raw 0 0 0 0 0 0 2 0; 1 3-4 3:3; 2 3-5 3:3" << false << true << 2
            << "order=1,3 1.GPlus=2 3.GPlus=2 3.GMinus=2";
        // Without the minus points both stand at 2 points and goal difference 0, so the six goals
        // of team 3 against none put it first.
        QTest::newRow("three points: the same games ordered by goals")
            << "1 2 3 4 5"
            << "1 1-2 raw 0 0 0 0 0 0 2 0; 1 3-4 3:3; 2 3-5 3:3" << true << true << 2 << "order=3,1";
        QTest::newRow("two points: a win is worth 2 at home and away")
            << "1 2"
            << "1 1-2 0:1" << false << false << 1 << "2.APlus=2 1.HMinus=2 2.GPlus=2 1.GMinus=2";
        // Results entered here are stored with 3/1/0 points whatever the plan's rule.
        QTest::newRow("two points: a win stored with 3 points counts 2")
            << "1 2 3 4"
            << "1 1-2 raw 2 1 2 1 1 2 3 0; 1 3-4 raw 0 1 0 1 1 0 0 3" << false << false << 1
            << "1.GPlus=2 1.HPlus=2 2.GMinus=2 4.GPlus=2 4.APlus=2 3.GMinus=2";
        QTest::newRow("two points: an award stored with 3 points counts 2")
            << "1 2"
            << "1 1-2 raw -7 0 -7 0 0 0 3 0" << false << false << 1 << "1.GPlus=2 2.GMinus=2";
        QTest::newRow("two points: out-of-competition winner stored with 3 points")
            << "1 2a"
            << "1 1-2 raw 0 1 0 1 1 0 0 3" << false << false << 1 << "2.GPlus=2 2.APlus=2 1.GSpiele=0";
        // The points 0:2 contradict the 2:1 score, and the counters have to follow the points.
        QTest::newRow("two points: other stored points are a ruling and stay")
            << "1 2"
            << "1 1-2 raw 2 1 2 1 1 2 0 2" << false << false << 1 << "1.GPlus=0 2.GPlus=2 1.GMinus=2";
        QTest::newRow("two points: a draw stays 1 point each")
            << "1 2"
            << "1 1-2 raw 1 1 1 1 1 1 1 1" << false << false << 1 << "1.GPlus=1 2.GPlus=1 2.GMinus=1";
        // Teams 1, 3 and 5 all have +2; 1 leads with three goals, and 5 precedes 3 by its number.
        // Among the losers at -2, team 2 has scored one goal, then 6 precedes 4.
        QTest::newRow("difference, then goals, then higher team number")
            << "1 2 3 4 5 6"
            << "1 1-2 3:1; 1 3-4 2:0; 1 5-6 2:0" << true << true << 1 << "order=1,5,3,2,6,4";
        // Points of 0:0 keep all teams level, so the goals alone decide in this and the following
        // quotient cases. Here it is 2.00 against 1.80.
        QTest::newRow("quotient: 10:5 above 9:5")
            << "1 2 3 4"
            << "1 1-3 raw 10 5 10 5 5 10 0 0; 1 2-4 raw 9 5 9 5 5 9 0 0" << true << false << 1 << "above=1>2";
        // A quotient with no goals conceded cannot be divided out. By the figures expected in
        // storedQuotient_data, 3:0 counts as 3000 and 15:1 as 15.
        QTest::newRow("quotient: 3:0 above 15:1")
            << "1 2 3 4"
            << "1 1-3 raw 15 1 15 1 1 15 0 0; 1 2-4 raw 3 0 3 0 0 3 0 0" << true << false << 1 << "above=2>1";
        // No goals at all counts as 0, while 0:1 falls below it: a side that only conceded gets a
        // negative figure.
        QTest::newRow("quotient: 0:0 above 0:1")
            << "1 2 3 4"
            << "1 1-3 raw 0 1 0 1 1 0 0 0; 1 2-4 raw 0 0 0 0 0 0 0 0" << true << false << 1 << "above=2>1";
        // Both quotients cut to 0.66. The four goals of team 1 then beat the two of team 2;
        // without that step the higher number would put team 2 first.
        QTest::newRow("quotient: 4:6 and 2:3 tie, goals decide")
            << "1 2 3 4"
            << "1 1-3 raw 4 6 4 6 6 4 0 0; 1 2-4 raw 2 3 2 3 3 2 0 0" << true << false << 1 << "above=1>2";
        // In whole numbers 29 * 100 / 100 is 29 and 57 * 100 / 200 is 28, so team 1 leads. In
        // floating point 0.29 * 100 comes out just below 29 and would be cut to 28 as well; the
        // tie would then go to team 2 with 57 goals to 29.
        QTest::newRow("quotient: whole hundredths, not rounded floating point")
            << "1 2 3 4"
            << "1 1-3 raw 29 100 29 100 100 29 0 0; 1 2-4 raw 57 200 57 200 200 57 0 0" << true << false << 1
            << "above=1>2";
        // One point minus 3 stops at 0 instead of going negative. The home counter keeps its
        // point, because a deduction touches the overall figures only.
        QTest::newRow("deduction larger than the first points")
            << "1d3 2 3"
            << "1 1-2 1:1" << true << false << 1 << "1.GPlus=0 2.GPlus=1 1.HPlus=1";
        // The first draw absorbs 1 of the 3, and the remaining 2 come off the win: 1 + 3 - 3 = 1
        // overall, with 4 at home.
        QTest::newRow("rest of the deduction comes off later points")
            << "1d3 2 3"
            << "1 1-2 1:1; 2 1-3 2:0" << true << false << 2 << "1.GPlus=1 1.HPlus=4";
        QTest::newRow("deduction taken whole when the points suffice")
            << "1d2 2"
            << "1 1-2 3:0" << true << false << 1 << "1.GPlus=1";
        QTest::newRow("negative goal correction stops at 0")
            << "1t-5 2 3"
            << "1 1-2 3:0" << true << false << 1 << "1.GTore=0 1.HTore=3";
        // The first game uses up 3 of the 5, the second the remaining 2: 3 + 4 - 5 = 2 overall,
        // while the home goals stay at 7.
        QTest::newRow("rest of a negative correction at the next game")
            << "1t-5 2 3"
            << "1 1-2 3:0; 2 1-3 4:0" << true << false << 2 << "1.GTore=2 1.HTore=7";
        // Both corrections are added to the 1:1 in the overall figures: 1 + 2 = 3 scored and 1 + 3
        // = 4 conceded. The home figures keep the real score.
        QTest::newRow("positive corrections at the first game")
            << "1t2g3 2"
            << "1 1-2 1:1" << true << false << 1 << "1.GTore=3 1.GGegen=4 1.HTore=1 1.HGegen=1";
        QTest::newRow("correction of a team that has not played waits")
            << "1t2 2 3"
            << "1 2-3 1:0" << true << false << 1 << "1.GTore=0";
        // The 0:5 counts for team 3 alone; team 1 neither plays nor concedes by it. The second
        // game carries -1 on both sides and counts for nobody. Teams 2 and 1 are therefore level
        // at zero and ordered by number, and team 3 stays last in spite of its 3 points.
        QTest::newRow("game against an out-of-competition team")
            << "1 2 3a"
            << "1 1-3 0:5; 1 2-1 raw -1 -1 0 0 0 0 0 0" << true << false << 1
            << "order=2,1,3 1.GSpiele=0 1.GGegen=0 3.GSpiele=1 3.ASpiele=1 "
               "3.AGew=1 3.APlus=3 3.GPlus=3 3.GTore=5";
        QTest::newRow("out-of-competition home team loses")
            << "1 2a"
            << "1 2-1 0:2" << true << false << 1 << "2.HVerl=1 2.GVerl=1 2.HMinus=3 2.GMinus=6 1.GSpiele=0";
        // After matchday 1 the team has 1 point, fewer than the deduction of 2. On matchday 2 it
        // has 1 + 3 = 4, and 2 remain.
        QTest::newRow("out-of-competition team: deduction waits for enough points")
            << "1 2ad2 3"
            << "1 2-1 1:1; 2 2-3 2:0" << true << false << 2 << "2.GPlus=2";
        // Team 3 has not played and still leads, because being in competition ranks before points.
        QTest::newRow("both out of competition: counted for both")
            << "1a 2a 3"
            << "1 1-2 2:0" << true << false << 1 << "order=3,1,2 1.GPlus=3 2.GSpiele=1 2.AVerl=1";
        // Two of these rows mix a code with a real number, and the last one even stores 3 points:
        // a single such code is enough to leave the game out. With all counters at 0 the order is
        // by team number, highest first.
        QTest::newRow("codes -1, -3, -5 and others do not count")
            << "1 2 3 4"
            << "1 1-2 raw -1 -1 0 0 0 0 0 0; 1 3-4 raw -3 -3 0 0 0 0 0 0; 1 1-3 raw -5 -5 0 0 0 0 0 0; "
               "1 2-4 raw -9 2 0 0 0 0 0 0; 1 4-1 raw 2 -1 2 0 0 2 3 0"
            << true << false << 1 << "1.GSpiele=0 2.GSpiele=0 3.GSpiele=0 4.GSpiele=0 order=4,3,2,1";
        // The code -7 also stands in the goals to be counted, yet the team's goals have to stay at
        // 0, while the win and its 3 points count.
        QTest::newRow("awarded home win (-7 : 0)")
            << "1 2"
            << "1 1-2 raw -7 0 -7 0 0 0 3 0" << true << false << 1
            << "order=1,2 1.GSpiele=1 1.GGew=1 1.GTore=0 1.GPlus=3 1.HPlus=3 2.GVerl=1";
        QTest::newRow("awarded away win (0 : -7)") << "1 2"
                                                   << "1 1-2 raw 0 -7 0 0 -7 0 0 3" << true << false << 1
                                                   << "order=2,1 2.AGew=1 2.GPlus=3 1.HVerl=1";
        // Points of 0:0 make no defeat here, unlike the 1:1 draw without points above; only the
        // number of games goes up.
        QTest::newRow("-7 on both sides counts as played only")
            << "1 2"
            << "1 1-2 raw -7 -7 -7 0 -7 0 0 0" << true << false << 1
            << "1.GSpiele=1 2.GSpiele=1 1.GGew=0 1.GVerl=0 2.GVerl=0";
        QTest::newRow("-7 on both sides against an out-of-competition team is its loss")
            << "1 2a"
            << "1 2-1 raw -7 -7 -7 0 -7 0 0 0" << true << false << 1 << "2.GVerl=1 2.HMinus=3 1.GSpiele=0";
        // The only game belongs to matchday 2. The result still has to contain matchday 1, with a
        // row of zeros for each team.
        QTest::newRow("game counted on its matchday only")
            << "1 2"
            << "2 1-2 1:0" << true << false << 1 << "1.GSpiele=0";
    }
    void compute() {
        QFETCH(QString, teams);
        QFETCH(QString, games);
        QFETCH(bool, threePoints);
        QFETCH(bool, difference);
        QFETCH(int, matchday);
        QFETCH(QString, expected);
        checkStandings(teams, games,
                       {threePoints, difference ? TieBreak::Tordifferenz : TieBreak::Torquotient}, matchday,
                       expected);
    }

    // Teams level on points under the direct comparison: first their games among each other.
    void directComparison_data() {
        QTest::addColumn<QString>("teams");
        QTest::addColumn<QString>("games");
        QTest::addColumn<bool>("threePoints");
        // The rule is given by name, so these rows also exercise tieBreakFromName.
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("matchday");
        QTest::addColumn<QString>("expected");
        // 1 and 2 have 3 points each; 1 has the better goal difference, 2 won their game. The
        // return game of matchday 3 is not yet played on matchday 2.
        const char *twoTeams = "1 1-2 0:1; 1 3-4 0:0; 2 1-3 5:0; 2 2-4 0:1; 3 2-1 0:5";
        // After two matchdays team 1 has goals 5:1 and team 2 has 1:1. If the 0:5 of matchday 3
        // were counted early, the games among them would read 5:1 for team 1 and the order would
        // be reversed.
        QTest::newRow("two teams: their game decides")
            << "1 2 3 4" << twoTeams << true << "direkter-vergleich" << 2 << "order=4,2,1,3";
        QTest::newRow("two teams: goal difference decides")
            << "1 2 3 4" << twoTeams << true << "tordifferenz" << 2 << "order=4,1,2,3";
        // Their drawn game separates nothing, so the overall figures decide: +3 for team 1 against
        // +1 for team 2.
        QTest::newRow("two teams drew: overall goal difference")
            << "1 2 3 4"
            << "1 1-2 1:1; 2 1-3 3:0; 2 2-4 1:0" << true << "direkter-vergleich" << 2 << "order=1,2,4,3";
        // Both won at home; 1 has the better goal difference of the two games, 2 the better overall.
        QTest::newRow("two teams: goal difference of their games")
            << "1 2 3 4"
            << "1 1-2 2:0; 2 2-1 3:2; 3 2-3 4:0; 3 1-4 1:0" << true << "direkter-vergleich" << 3
            << "order=1,2 1.GPlus=6 2.GPlus=6 2.GTore=7 1.GTore=5";
        // 1 beat 2, 2 beat 3, 3 beat 1: three points each among them, goal difference 0 each, goals
        // 4, 3 and 2. The draws against 4 give 3 the most goals overall.
        const char *circle = "1 1-2 3:2; 1 3-4 5:5; 2 2-3 1:0; 2 1-4 0:0; 3 3-1 2:1; 3 2-4 3:3";
        QTest::newRow("three teams in a circle: goals in their games")
            << "1 2 3 4" << circle << true << "direkter-vergleich" << 3 << "order=1,2,3,4";
        // Overall the three have goals 4:4, 6:6 and 7:7, all with difference 0, so the goals
        // scored give exactly the reverse of the order among themselves.
        QTest::newRow("three teams in a circle: goals overall")
            << "1 2 3 4" << circle << true << "tordifferenz" << 3 << "order=3,2,1,4";
        // 1, 2 and 3 have 7 points (1 after a deduction of 2). Among the three 1 has 9 points, 2 and 3
        // have 4 each with 2:3 goals, although 2 took 4 points from its games against 3: they are
        // ordered by overall goal difference (3 has +4, 2 has 0), not by a table of their own.
        QTest::newRow("three teams, one separated: the others by overall goal difference")
            << "1d2 2 3 4"
            << "1 1-2 1:0; 1 3-4 5:0; 2 2-3 1:0; 2 4-1 1:0; 3 1-3 1:0; 3 2-4 1:0; 4 2-1 0:1; 4 3-2 1:1; "
               "4 3-1 1:0"
            << true << "direkter-vergleich" << 4 << "order=1,3,2,4 1.GPlus=7 2.GPlus=7 3.GPlus=7";
        // 1 won against 2 and 3 but lost 3 points to a deduction: level with 2, and still ahead by
        // their game; the deduction does not count in the games among them.
        QTest::newRow("deduction among tied teams")
            << "1d3 2 3"
            << "1 1-2 1:0; 2 2-3 4:0; 3 1-3 1:0" << true << "direkter-vergleich" << 3
            << "order=1,2,3 1.GPlus=3 2.GPlus=3";
        // The same games without the direct comparison: team 2 has 4:1 goals, team 1 has 2:0, so
        // +3 beats +2.
        QTest::newRow("deduction among tied teams, goal difference")
            << "1d3 2 3"
            << "1 1-2 1:0; 2 2-3 4:0; 3 1-3 1:0" << true << "tordifferenz" << 3 << "order=2,1,3";
        // A goal correction counts in the overall figures only: their game was drawn 1:1, so 2's
        // better overall goal difference decides, although 1's correction of 2 goals would win the
        // games among them.
        QTest::newRow("goal correction: overall only") << "1t2 2 3 4"
                                                       << "1 1-2 1:1; 2 1-3 1:0; 2 2-4 5:0" << true
                                                       << "direkter-vergleich" << 2 << "order=2,1 1.GTore=4";
        // In a two-point plan, fewer minus points come before the games among the teams.
        QTest::newRow("two points: minus points first")
            << "1 2 3 4 5"
            << "1 1-2 raw 0 0 0 0 0 0 2 0; 1 3-4 3:3; 2 3-5 3:3; 3 3-1 1:0" << false << "direkter-vergleich"
            << 2 << "order=1,3";
        // Team 2 wins both its games and still ends below team 3, which has no points. Its win
        // over team 1 does not count against team 1 either.
        QTest::newRow("out of competition stays below")
            << "1 2a 3"
            << "1 2-3 2:0; 2 1-3 2:0; 3 1-2 0:1" << true << "direkter-vergleich" << 3 << "order=1,3,2";
    }
    void directComparison() {
        QFETCH(QString, teams);
        QFETCH(QString, games);
        QFETCH(bool, threePoints);
        QFETCH(QString, rule);
        QFETCH(int, matchday);
        QFETCH(QString, expected);
        // An unknown name yields an empty optional, which must not be dereferenced in the next
        // line.
        QVERIFY(tieBreakFromName(rule));
        checkStandings(teams, games, {threePoints, *tieBreakFromName(rule)}, matchday, expected);
    }

    void refused_data() {
        QTest::addColumn<QString>("teams");
        QTest::addColumn<QString>("games");
        QTest::addColumn<QString>("message");
        // The first number past the upper limit of 24. There are no games here, so the team list
        // alone has to be refused.
        QTest::newRow("team number 25") << "1 25"
                                        << ""
                                        << "Die Mannschaftsnummer 25 liegt nicht zwischen 1 und 24";
        QTest::newRow("team number 0") << "0 1"
                                       << ""
                                       << "Die Mannschaftsnummer 0 liegt nicht";
        // The number identifies a team's row and its games, so it may occur once only.
        QTest::newRow("team number twice") << "1 2 2"
                                           << ""
                                           << "Die Mannschaftsnummer 2 kommt mehrfach vor";
        // Here the team list is valid and the fault lies in a game. The message has to name the
        // matchday so that the user can find it.
        QTest::newRow("game naming team 30") << "1 2"
                                             << "3 1-30 1:0"
                                             << "Ein Spiel des 3. Spieltags nennt die Mannschaftsnummer 30";
    }
    void refused() {
        QFETCH(QString, teams);
        QFETCH(QString, games);
        QFETCH(QString, message);
        // The rules keep their defaults, since the input has to be refused whatever they are.
        // Messages are compared by their beginning, which lets a row leave out the rest of the
        // sentence.
        StandingsInput in;
        in.teams = teamsOf(teams);
        in.games = gamesOf(games, 3);
        in.lastMatchday = 5;
        Result<std::vector<MatchdayStandings>> result = computeStandings(in);
        QVERIFY(!result.ok());
        QVERIFY2(result.error().startsWith(message), qPrintable(result.error()));
    }

    void moreThan24TeamsRefused() {
        StandingsInput in;
        // 25 different numbers cannot all lie between 1 and 24, so the last team also breaks the
        // number range. The test therefore asks only for a refusal and does not fix the message.
        for (int i = 1; i <= 25; ++i)
            in.teams.push_back({i});
        QVERIFY(!computeStandings(in).ok());
    }

    void storedQuotient_data() {
        QTest::addColumn<int>("goals");
        QTest::addColumn<int>("conceded");
        QTest::addColumn<double>("quotient"); // NaN: the stored value is kept
        // With one side at 0 the other is multiplied by 1000 in place of a division: 3:0 gives
        // 3000 and 0:2 gives -2000. The remaining quotients are stored in full, 2:3 as 0.666...,
        // unlike the whole hundredths used for ordering.
        QTest::newRow("no goals conceded") << 3 << 0 << 3000.0;
        QTest::newRow("no goals scored") << 0 << 2 << -2000.0;
        QTest::newRow("no goals") << 0 << 0 << 0.0;
        QTest::newRow("not rounded") << 2 << 3 << 2.0 / 3.0;
        QTest::newRow("below 0") << -1 << 2 << qQNaN();
    }
    void storedQuotient() {
        QFETCH(int, goals);
        QFETCH(int, conceded);
        QFETCH(double, quotient);
        const std::optional<double> q = goalQuotient(goals, conceded);
        // NaN is unequal to everything, itself included, so the marker has to be recognised with
        // qIsNaN. It stands for an empty result, meaning that there is no quotient to store.
        if (qIsNaN(quotient))
            QVERIFY(!q);
        else
            QCOMPARE(q.value(), quotient);
    }

    void orderingKeyText_data() {
        QTest::addColumn<bool>("ak");
        QTest::addColumn<bool>("threePoints");
        QTest::addColumn<bool>("difference");
        QTest::addColumn<QString>("key");
        // The adjacent literals form one string, one per part of the key: in competition, points
        // 7, difference 5 - 3 = 2, goals 5, team 3. Each value is added to a base that fixes its
        // number of digits, so that comparing the keys as text gives the same result as comparing
        // the numbers, and a negative difference sorts correctly too.
        QTest::newRow("difference, three points") << false << true << true
                                                  << "1"
                                                     "1007"
                                                     "5002"
                                                     "1005"
                                                     "103";
        // A two-point plan gets one part more: 9997 is 9999 less the 2 minus points, so fewer
        // minus points make a larger key. The quotient part holds whole hundredths, 500 / 3 = 166.
        QTest::newRow("quotient, two points") << false << false << false
                                              << "1"
                                                 "1007"
                                                 "9997"
                                                 "50000166"
                                                 "1005"
                                                 "103";
        // The leading 0 puts the whole key below any key that starts with 1, whatever the points.
        // Three points for a win means no part for minus points.
        QTest::newRow("out of competition") << true << true << false
                                            << "0"
                                               "1007"
                                               "50000166"
                                               "1005"
                                               "103";
    }
    void orderingKeyText() {
        QFETCH(bool, ak);
        QFETCH(bool, threePoints);
        QFETCH(bool, difference);
        QFETCH(QString, key);
        Counters g;
        g.plus = 7, g.minus = 2, g.tore = 5, g.gegen = 3;
        QCOMPARE(
            orderingKey(3, ak, g, {threePoints, difference ? TieBreak::Tordifferenz : TieBreak::Torquotient}),
            key);
    }

    // Loading and storing around the computation.

    void storedStandings() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        exec("INSERT INTO PlanID (IDNr, Bezeichnung, Dreipunkte, Tordifferenz) VALUES (7, 'Liga', 1, 1)");
        // Team 1 starts with NULL in its four settings, to be read as 0 and also filled in by the
        // computation, which is checked further down.
        exec("INSERT INTO StVereine (PlanID, StaffNr, Name, AusserKon, Abzug, KorrTore, KorrGegen) VALUES "
             "(7, 1, 'A', NULL, NULL, NULL, NULL), (7, 2, 'B', 0, 0, 0, 0), (7, 3, 'C', 0, 0, 0, 0)");
        // The value columns cross over as in gamesOf: scored and conceded of the home team are h
        // and a, those of the away team a and h. The bound list has to keep the order of the
        // columns.
        const auto game = [](int day, int home, int away, int h, int a) {
            exec("INSERT INTO Spielplan (PlanID, Spieltag, Verein1, Verein2, ToreV1, ToreV2, ToreV1Wert, "
                 "GToreV1Wert, "
                 "ToreV2Wert, GToreV2Wert, PktV1, PktV2) VALUES (7, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {day, home, away, h, a, h, a, a, h,
                  h > a    ? 3
                  : h == a ? 1
                           : 0,
                  h < a    ? 3
                  : h == a ? 1
                           : 0});
        };
        game(1, 1, 2, 2, 0);
        game(2, 3, 1, 1, 1);
        game(3, 2, 3, GoalCode::Verlegt, GoalCode::Verlegt);
        // An imported partial table of another layout is replaced by one row per team and matchday.
        exec("INSERT INTO Tabellen (PlanID, Verein, Spieltag, Platz) VALUES (7, 1, 1, 1), (7, 9, 9, 9)");
        // The computation for plan 7 may replace its own rows only; this row has to survive.
        exec("INSERT INTO Tabellen (PlanID, Verein, Spieltag, Platz) VALUES (8, 1, 1, 1)"); // another plan

        // The list is indexed by team number, with entry 0 unused, so three teams need four
        // entries. The loaded plan has to be the one computed for its teams to be refreshed.
        LeagueState &state = pf.session.league();
        state.LoadedLeague.PlanID = 7;
        state.LeagueTeams = QList<Vereine>(4);
        QVERIFY(TabellenBerechnen(7, 1, 3, &state).ok());
        QCOMPARE(
            scalar(
                "SELECT COUNT(*) FROM StVereine WHERE AusserKon IS NULL OR Abzug IS NULL OR KorrTore IS NULL "
                "OR KorrGegen IS NULL")
                .toInt(),
            0);
        // Three teams on three matchdays make nine rows; the rows inserted above for team 9 and
        // matchday 9 must be gone.
        QCOMPARE(scalar("SELECT COUNT(*) FROM Tabellen WHERE PlanID = 7").toInt(), 9);
        QCOMPARE(scalar("SELECT COUNT(*) FROM Tabellen WHERE PlanID = 8").toInt(), 1);
        QCOMPARE(kbtest::rows("SELECT Verein FROM Tabellen WHERE PlanID = 7 AND Spieltag = 2 ORDER BY Platz"),
                 (QStringList{"1", "3", "2"}));
        // Team 1 has no game on matchday 3, so its figures carry over: 3 + 1 = 4 points, goals 2 +
        // 1 = 3 to 1, quotient 3.0, and first place before.
        QCOMPARE(kbtest::rows("SELECT GPlus, GTore, GGegen, PlatzVor, GTorquotient FROM Tabellen "
                              "WHERE PlanID = 7 AND Spieltag = 3 AND Verein = 1"),
                 QStringList{"4,3,1,1,3.0"});
        QCOMPARE(scalar("SELECT ATorquotient FROM Tabellen WHERE PlanID = 7 AND Spieltag = 2 AND Verein = 1")
                     .toDouble(),
                 1.0);

        // The rows are updated in place on the next run.
        const QStringList ids = kbtest::rows("SELECT LfdNr FROM Tabellen WHERE PlanID = 7 ORDER BY LfdNr");
        exec("UPDATE StVereine SET Abzug = 2, KorrTore = -1 WHERE PlanID = 7 AND StaffNr = 1");
        QVERIFY(TabellenBerechnen(7, 2, 3, &state).ok());
        QCOMPARE(kbtest::rows("SELECT LfdNr FROM Tabellen WHERE PlanID = 7 ORDER BY LfdNr"), ids);
        // A deduction recomputes from matchday 1 even when a later first matchday is asked for.
        QCOMPARE(
            scalar("SELECT GPlus FROM Tabellen WHERE PlanID = 7 AND Spieltag = 1 AND Verein = 1").toInt(), 1);
        // The points 3 + 1 less the deduction of 2. Matchday 1 above has 3 - 2 = 1.
        QCOMPARE(
            scalar("SELECT GPlus FROM Tabellen WHERE PlanID = 7 AND Spieltag = 3 AND Verein = 1").toInt(), 2);
        // The loaded teams take over the stored settings along with the computation, so a view of
        // them does not show the old deduction.
        QCOMPARE(state.LeagueTeams[1].Abzug, 2);
        QCOMPARE(state.LeagueTeams[1].AbzugTore, -1);

        // A team added later rebuilds every row of the plan.
        exec("INSERT INTO StVereine (PlanID, StaffNr, Name) VALUES (7, 4, 'D')");
        QVERIFY(TabellenBerechnen(7, 1, 3).ok());
        // Four teams on three matchdays. The new team has no game but still gets its rows and a
        // place of its own.
        QCOMPARE(scalar("SELECT COUNT(*) FROM Tabellen WHERE PlanID = 7").toInt(), 12);
        QCOMPARE(
            scalar("SELECT COUNT(DISTINCT Platz) FROM Tabellen WHERE PlanID = 7 AND Spieltag = 3").toInt(),
            4);
    }

    // Before any table is stored the view lists the plan's teams with zeros, in plan order; once
    // stored, the stored table.
    void shownStandings() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        exec("INSERT INTO PlanID (IDNr, Bezeichnung, Dreipunkte, Tordifferenz) VALUES (7, 'Liga', 1, 1)");
        // Team 2 is inserted before team 1, so a listing in insertion order would fail the first
        // comparison. Team X belongs to another plan and must not appear.
        exec("INSERT INTO StVereine (PlanID, StaffNr, Name, AusserKon, Abzug, KorrTore, KorrGegen) VALUES "
             "(7, 2, 'B', 0, 0, 0, 0), (7, 1, 'A', 0, 0, 0, 0), (8, 1, 'X', 0, 0, 0, 0)");
        exec("INSERT INTO Spielplan (PlanID, Spieltag, Verein1, Verein2, ToreV1, ToreV2, ToreV1Wert, "
             "GToreV1Wert, ToreV2Wert, GToreV2Wert, PktV1, PktV2) VALUES (7, 1, 1, 2, 0, 1, 0, 1, 1, 0, 0, "
             "3)");
        // Writes each row as place, team, games, points, goals and, in brackets, the previous
        // place. On an error its text is returned instead and appears in the failed comparison.
        const auto shown = [](int matchday) -> QString {
            const kb::Result<QList<StoredStanding>> rows = kb::league::shownStandings(7, matchday);
            if (!rows.ok())
                return rows.error();
            QStringList lines;
            for (const StoredStanding &r : rows.value())
                lines << QStringLiteral("%1. %2 %3 %4 %5:%6 (%7)")
                             .arg(r.platz)
                             .arg(r.verein)
                             .arg(r.spiele)
                             .arg(r.plus)
                             .arg(r.tore)
                             .arg(r.gegen)
                             .arg(r.platzVor);
            return lines.join(u'|');
        };
        QCOMPARE(shown(1), "1. 1 0 0 0:0 (0)|2. 2 0 0 0:0 (0)");
        QCOMPARE(scalar("SELECT COUNT(*) FROM Tabellen").toInt(), 0); // nothing written for the view
        QVERIFY(TabellenBerechnen(7, 1, 1).ok());
        // The 0:1 was an away win, so the stored table reverses the plan order shown before.
        QCOMPARE(shown(1), "1. 2 1 3 1:0 (0)|2. 1 1 0 0:1 (0)");
    }

    // After one changed, new or deleted result only rows whose values change are written, none of an
    // earlier matchday, and the stored table is, value for value and type for type, the one a
    // computation from scratch gives.
    void changedResultWritesOnlyChangedRows_data() {
        QTest::addColumn<int>("spielNr");
        QTest::addColumn<int>("home"); // -1: the result is deleted
        QTest::addColumn<int>("away");
        QTest::addColumn<int>("matchday");
        // With 8 teams there are 4 games to a matchday, so game 30 falls on matchday (30 - 1) / 4
        // + 1 = 8. The test checks this number against the plan, because the limits below are
        // derived from it.
        QTest::newRow("changed in the middle") << 30 << 9 << 0 << 8;
        QTest::newRow("changed on matchday 1") << 1 << 0 << 5 << 1;
        // Only the first 40 games have results, so this one is entered for the first time.
        QTest::newRow("new on the last matchday") << 56 << 2 << 2 << 14;
        QTest::newRow("deleted") << 18 << -1 << -1 << 5;
        QTest::newRow("deleted on matchday 1") << 3 << -1 << -1 << 1;
    }
    void changedResultWritesOnlyChangedRows() {
        QFETCH(int, spielNr);
        QFETCH(int, home);
        QFETCH(int, away);
        QFETCH(int, matchday);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const kbtest::Plan plan = playedPlan(8, 14, 40);
        QVERIFY(plan.id > 0);
        // Set up after the first storing, so that only updates from here on are recorded. The run
        // that follows has the same results and must not write a single row.
        kbtest::logUpdates("Tabellen", "LfdNr", "Geschrieben");
        QVERIFY(TabellenBerechnen(plan.id, 1, 14).ok());
        QCOMPARE(scalar("SELECT COUNT(*) FROM Geschrieben").toInt(), 0); // nothing changed
        if (home < 0)
            QVERIFY(kbtest::clearResult(plan.id, spielNr));
        else
            QVERIFY(kbtest::setResult(plan.id, spielNr, home, away));
        QCOMPARE(scalar("SELECT Spieltag FROM Spielplan WHERE PlanID = ? AND SpielNr = ?", {plan.id, spielNr})
                     .toInt(),
                 matchday);
        QVERIFY(TabellenBerechnen(plan.id, 1, 14).ok());
        const int written = scalar("SELECT COUNT(*) FROM Geschrieben").toInt();
        QVERIFY(written > 0);
        // A result can change its own matchday and the later ones, never more than 8 rows on each:
        // for matchday 8 that is (15 - 8) * 8 = 56, for matchday 14 just 8.
        QVERIFY(written <= (15 - matchday) * 8);
        // Joining back to the table gives the matchday of each recorded row; any before the change
        // would mean needless writing.
        QCOMPARE(scalar("SELECT COUNT(*) FROM Geschrieben g JOIN Tabellen t ON t.LfdNr = g.LfdNr "
                        "WHERE t.Spieltag < ?",
                        {matchday})
                     .toInt(),
                 0);
        // Has to be read before freshContent, which deletes these rows.
        const QString inPlace = storedContent(plan.id);
        QCOMPARE(scalar("SELECT COUNT(*) FROM Tabellen WHERE PlanID = ?", {plan.id}).toInt(), 14 * 8);
        QCOMPARE(inPlace, freshContent(plan.id, 14));
    }

    // The rows written last are kept for the next computation, but not trusted once something else
    // may have written the table: the next computation then mends what was changed.
    void rowsChangedElsewhereAreMended_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("row edited") << "edit";
        QTest::newRow("save rolled back") << "rollback";
        QTest::newRow("other connection") << "other";
        QTest::newRow("table emptied") << "empty";
        QTest::newRow("database closed and opened") << "reopen";
    }
    void rowsChangedElsewhereAreMended() {
        QFETCH(QString, change);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const kbtest::Plan plan = playedPlan(6, 10, 24);
        QVERIFY(plan.id > 0);
        QVERIFY(TabellenBerechnen(plan.id, 1, 10).ok()); // now from the rows kept
        // Damages a number and a quotient on one matchday. NULL has to be noticed as well, not
        // only a wrong value.
        const QString edit =
            QStringLiteral("UPDATE Tabellen SET GPlus = 99, GTorquotient = NULL WHERE Spieltag = 3");
        if (change == u"edit") {
            exec(edit);
        } else if (change == u"rollback") {
            // A save whose standings are written and then rolled back with the rest.
            QVERIFY(kbtest::setResult(plan.id, 2, 9, 0));
            // The failure returned on purpose undoes the standings, while the new result, saved
            // before, stays. The table then holds the old standings although the newer ones were
            // computed last, so rows remembered from that run would wrongly seem up to date. If
            // the writing itself fails, its own error is passed on and the comparison below shows
            // it.
            const kb::Status s = kb::Database::transaction([&] {
                const kb::Status written = TabellenBerechnenInTransaction(plan.id, 1, 10);
                return written.ok() ? kb::Status::failure(QStringLiteral("abgebrochen")) : written;
            });
            QCOMPARE(s.error(), QStringLiteral("abgebrochen"));
        } else if (change == u"other") {
            QVERIFY(kbtest::execElsewhere(pf.folders, edit));
        } else if (change == u"empty") {
            exec("DELETE FROM Tabellen");
        } else {
            // The edit happens while this program has no connection, so rows kept from before the
            // closing must not be relied on after opening again.
            kb::Database::close();
            QVERIFY(kbtest::execElsewhere(pf.folders, edit));
            QVERIFY(pf.open());
        }
        QVERIFY(TabellenBerechnen(plan.id, 1, 10).ok());
        const QString mended = storedContent(plan.id);
        QVERIFY(!mended.contains(QStringLiteral(",99,")));
        // Besides the edited columns this covers each stored value, including rows that had to be
        // inserted again after the table was emptied.
        QCOMPARE(mended, freshContent(plan.id, 10));
    }

    void planWithoutGamesChangesNothing() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        exec("INSERT INTO PlanID (IDNr, Bezeichnung) VALUES (3, 'Leer')");
        exec("INSERT INTO StVereine (PlanID, StaffNr, Name) VALUES (3, 1, 'A'), (3, 2, 'B')");
        // Having nothing to compute is a success, not an error, and no rows of zeros are stored
        // for the two teams.
        QVERIFY(TabellenBerechnen(3, 1, 10).ok());
        QCOMPARE(scalar("SELECT COUNT(*) FROM Tabellen").toInt(), 0);
    }

    void refusedDataWritesNothing() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        exec("INSERT INTO PlanID (IDNr, Bezeichnung) VALUES (4, 'Kaputt')");
        // Team 40 makes the computation fail. Team 1 has a NULL deduction, which a successful run
        // would fill with 0, so it shows below whether that step was undone too.
        exec(
            "INSERT INTO StVereine (PlanID, StaffNr, Name, Abzug) VALUES (4, 1, 'A', NULL), (4, 40, 'B', 0)");
        exec("INSERT INTO Spielplan (PlanID, Spieltag, Verein1, Verein2, ToreV1, ToreV2) VALUES (4, 1, 1, "
             "40, 1, 0)");
        exec("INSERT INTO Tabellen (PlanID, Verein, Spieltag, Platz) VALUES (4, 1, 1, 1)");
        // A value that differs from the 0 in the loaded teams: if they were refreshed in spite of
        // the failure, the last check would find 3.
        exec("UPDATE StVereine SET KorrTore = 3 WHERE StaffNr = 1");
        // The loaded teams keep what they showed: nothing was committed.
        LeagueState &state = pf.session.league();
        state.LoadedLeague.PlanID = 4;
        state.LeagueTeams = QList<Vereine>(2);
        const kb::Status s = TabellenBerechnen(4, 1, 1, &state);
        QVERIFY(!s.ok());
        QVERIFY2(s.error().contains("40"), qPrintable(s.error()));
        // The one row is the one inserted above; a refused computation must not clear the old
        // table either.
        QCOMPARE(scalar("SELECT COUNT(*) FROM Tabellen").toInt(), 1);
        QVERIFY(
            scalar("SELECT Abzug FROM StVereine WHERE StaffNr = 1").isNull()); // rolled back with the rest
        QCOMPARE(state.LeagueTeams[1].AbzugTore, 0);
    }
};

// Creates the application object without a GUI and runs the slots. The generated moc file has to
// be included after the class, because a class with Q_OBJECT defined in a .cpp file has no header
// that would bring in its meta-object code.
QTEST_GUILESS_MAIN(TestStandings)
#include "tst_standings.moc"
