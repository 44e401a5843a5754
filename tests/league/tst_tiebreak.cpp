/*
 * Checks that league standings are ordered, stored and explained by the tie-break rule of their
 * plan. Most tests open a fresh program folder, import a schedule or build a small plan, set a
 * rule through setPlanTieBreak, which also recomputes the stored tables, and then read the
 * Tabellen rows or the explanations back. Expected values come from stored golden texts, from
 * sentences written out in data rows, or from a second derivation of the deciding criterion that
 * works on raw SQL figures. Order matters in this flow: whatever feeds the computation must be in
 * the database before the rule is set, and a change to the stored tables themselves must follow
 * it.
 */
#include "league/schedulefile.h"
#include "league/scheduleimport.h"
#include "league/standings.h"
#include "league/tiebreak.h"
#include "leaguetest.h"
#include "testutil.h"

#include <QFile>
#include <QHash>
#include <QSqlQuery>

using namespace kb::league;
using kb::Result;
using kbtest::exec;
using kbtest::scalar;
using kbtest::scheduleRows;

namespace {

// Every stored value of a plan's standings, by matchday and place; the quotients in millionths, so
// that both backends write them alike.
QString storedContent(int plan) {
    // The column order fixes the layout of the golden texts, so a column added, dropped or moved
    // here makes each golden comparison fail until those files are written anew.
    QStringList columns{QStringLiteral("Spieltag"), QStringLiteral("Platz"), QStringLiteral("Verein"),
                        QStringLiteral("PlatzVor")};
    // Builds names such as GSpiele, HTore or AMinus: each of the three prefixes is combined with
    // each of the eight figures, which gives 24 columns.
    for (const char *side : {"G", "H", "A"})
        for (const char *figure : {"Spiele", "Gew", "Unent", "Verl", "Tore", "Gegen", "Plus", "Minus"})
            columns << QLatin1String(side) + QLatin1String(figure);
    // A quotient of 1.5 is compared as the integer 1500000. Rounding before the cast keeps a value
    // that is a hair below the exact one from losing a whole unit.
    for (const char *side : {"G", "H", "A"})
        columns << QStringLiteral("CAST(ROUND(%1Torquotient * 1000000) AS BIGINT)").arg(QLatin1String(side));
    // The ordering by matchday and place makes the text deterministic; without it the database
    // could return the rows in any order and the comparison would be meaningless.
    return kbtest::rows(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                            QStringLiteral(" FROM Tabellen WHERE PlanID = ? ORDER BY Spieltag, Platz"),
                        {plan})
        .join(u'\n');
}

// The standings stored after a computation with main's rules, as the program wrote them before the
// rule had a column of its own.
QString goldenContent(const QString &file) {
    // "saison.MSP" is cut at the first dot and becomes "saison_tabellen.txt". The text is trimmed
    // because the joined rows it is compared with have no line break at the end.
    return QString::fromUtf8(kbtest::fileBytes(kbtest::leagueFile(file.section(u'.', 0, 0) +
                                                                  QStringLiteral("_tabellen.txt"))))
        .trimmed();
}

// Imports a schedule file and returns the number of its plan, or 0 if the import fails. The error
// text is printed here because the caller sees only the 0.
int importedPlan(const QString &file) {
    const Result<int> plan = importSchedule(scheduleRows(file));
    if (!plan.ok())
        qWarning().noquote() << plan.error();
    return plan.ok() ? plan.value() : 0;
}

// A stored row as this test reads it, apart from the program's own readers.
struct Figures {
    // Filled from the G columns of Tabellen; ak comes from the AusserKon flag of the team in
    // StVereine.
    int verein = 0, tore = 0, gegen = 0, plus = 0, minus = 0;
    bool ak = false;
};

// What a team got in the games of the plan up to a matchday against each of the others: the
// counted goals and the stored points (a three-point plan), for the games that count as played.
struct Mutual {
    // The key is an ordered pair, the team itself first and its opponent second, so one game
    // belongs to two entries that mirror each other.
    int plus = 0, tore = 0, gegen = 0;
};
using MutualTable = QHash<QPair<int, int>, Mutual>;

// Reads the games from Spielplan rather than asking the program for its direct comparison, so that
// the expectation stays independent of the code under test. Later matchdays are left out because
// the standings of a matchday may only rest on the games up to it. If the query fails the table is
// empty, which reads like a plan without games.
MutualTable mutualGames(int plan, int matchday) {
    MutualTable table;
    QSqlQuery q(kb::Database::connection());
    if (!kb::Database::run(q,
                           QStringLiteral("SELECT Verein1, Verein2, ToreV1, ToreV2, ToreV1Wert, ToreV2Wert, "
                                          "PktV1, PktV2 FROM Spielplan WHERE PlanID = ? AND Spieltag <= ?"),
                           {plan, matchday}))
        return table;
    while (q.next()) {
        const int v1 = q.value(0).toInt(), v2 = q.value(1).toInt();
        const int t1 = q.value(2).toInt(), t2 = q.value(3).toInt(), w1 = q.value(4).toInt(),
                  w2 = q.value(5).toInt();
        // A game is taken if both goal values are non-negative, or if either of them is
        // GoalCode::Wertung, whatever the other one holds. Any other negative value leaves the
        // game out.
        if (!((t1 >= 0 && t2 >= 0) || t1 == GoalCode::Wertung || t2 == GoalCode::Wertung))
            continue;
        Mutual &home = table[{v1, v2}];
        Mutual &away = table[{v2, v1}];
        home.plus += q.value(6).toInt();
        away.plus += q.value(7).toInt();
        // Goals enter only when both counted values are non-negative, so a game can bear on the
        // direct points without touching the direct goals.
        if (w1 >= 0 && w2 >= 0) {
            home.tore += w1, home.gegen += w2;
            away.tore += w2, away.gegen += w1;
        }
    }
    return table;
}

// Goal quotient as an integer in hundredths, cut off and not rounded: 3:2 gives 150 and 2:1 gives
// 200. A team that has conceded nothing would need a division by zero and gets its goals times
// 1000 instead, so 3:0 gives 3000. A team that has only conceded goes below zero, 0:2 giving
// -2000, and 0:0 gives 0. Two ratios that agree in the first two decimals therefore count as
// equal.
qint64 quotientOf(int tore, int gegen) {
    if (tore > 0 && gegen == 0)
        return qint64(tore) * 1000;
    if (tore == 0 && gegen > 0)
        return -qint64(gegen) * 1000;
    return tore > 0 ? qint64(tore) * 100 / gegen : 0;
}

// The name of the first criterion of the rule that separates two neighbouring rows of the stored
// standings, derived from their figures; the upper row must be ahead by it.
QString expectedCriterion(const Figures &a, const Figures &b, const QList<Figures> &group,
                          const MutualTable &games, const QString &rule, bool threePoints, QString &why) {
    // Each entry holds the value of the upper row first and that of the lower row second, arranged
    // so that the greater value is the better one. The flag for teams out of competition is
    // negated for that reason: a regular team has 1 and comes before a team with 0.
    QList<QPair<QString, QPair<qint64, qint64>>> order{{QStringLiteral("außer Konkurrenz"), {!a.ak, !b.ak}},
                                                       {QStringLiteral("Punkte"), {a.plus, b.plus}}};
    // Fewer minus points are better, hence the negative sign: 0 against 2 becomes 0 against -2.
    // With three points for a win they play no part in the order.
    if (!threePoints)
        order.append({QStringLiteral("Minuspunkte"), {-a.minus, -b.minus}});
    // The direct comparison comes after the points and before the goals of the whole season, and
    // it covers only the games inside the group of level teams. The group is built around the
    // upper row. If the lower row is not in it, the two differ in status, points or minus points,
    // and one of the earlier entries decides before these values are looked at.
    if (rule == u"direkter-vergleich") {
        const auto among = [&](int team) {
            Mutual sum;
            for (const Figures &other : group)
                if (other.verein != team) {
                    // A pair that has not met yet yields a default Mutual with zeros, so missing
                    // games add nothing.
                    const Mutual m = games.value({team, other.verein});
                    sum.plus += m.plus, sum.tore += m.tore, sum.gegen += m.gegen;
                }
            return sum;
        };
        // For three level teams these are sums over two opponents each, not just the result
        // between the two neighbours.
        const Mutual ma = among(a.verein), mb = among(b.verein);
        order.append({QStringLiteral("Direkter Vergleich Punkte"), {ma.plus, mb.plus}});
        order.append(
            {QStringLiteral("Direkter Vergleich Tordifferenz"), {ma.tore - ma.gegen, mb.tore - mb.gegen}});
        order.append({QStringLiteral("Direkter Vergleich Tore"), {ma.tore, mb.tore}});
    }
    // The direct comparison takes the else branch as well: teams still level after their mutual
    // games are separated by the goal difference of all games.
    if (rule == u"torquotient")
        order.append(
            {QStringLiteral("Torquotient"), {quotientOf(a.tore, a.gegen), quotientOf(b.tore, b.gegen)}});
    else
        order.append({QStringLiteral("Tordifferenz"), {a.tore - a.gegen, b.tore - b.gegen}});
    order.append({QStringLiteral("Tore"), {a.tore, b.tore}});
    // Only the first entry with different values counts; later ones may well point the other way.
    for (const auto &[name, values] : order)
        if (values.first != values.second) {
            // The criterion is returned even when it speaks for the lower row. The caller tells
            // the two cases apart by whether the reason is still empty.
            if (values.first < values.second)
                why = QStringLiteral("the lower row is ahead by ") + name;
            return name;
        }
    // No entry separates the rows, so their order cannot be judged from the figures and no reason
    // is set.
    return QStringLiteral("gleich");
}

} // namespace

// Each slot ending in _data supplies the rows for the slot of the same name, which Qt Test then
// runs once per row. Apart from the check of the names, the tests open a program folder of their
// own, so none depends on plans left by another.
class TestTieBreak : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void namesRoundTrip() {
        for (TieBreak rule : {TieBreak::Tordifferenz, TieBreak::Torquotient, TieBreak::DirekterVergleich})
            QVERIFY(tieBreakFromName(tieBreakName(rule)) == rule);
        // The names are case-sensitive: the capitalised spelling is refused, as is an empty name.
        // The stored-rule test relies on this for its row with another spelling.
        QVERIFY(!tieBreakFromName(QStringLiteral("Tordifferenz")));
        QVERIFY(!tieBreakFromName(QString()));
    }

    // The standings of real seasons stored by the computation as it was before the rule had a column
    // of its own, and after the rule was set back to the one the file gave.
    void storedStandingsOfRealSeasonsUnchanged_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("rule");
        QTest::newRow("goal quotient") << "saison.MSP"
                                       << "torquotient";
        QTest::newRow("goal difference") << "liga.MSP"
                                         << "tordifferenz";
    }
    void storedStandingsOfRealSeasonsUnchanged() {
        QFETCH(QString, file);
        QFETCH(QString, rule);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        // The import must succeed before anything is compared; plan 0 would only produce errors
        // further down that hide the cause.
        const int plan = importedPlan(file);
        QVERIFY(plan > 0);
        QCOMPARE(tieBreakName(planTieBreak(plan).value()), rule);
        QVERIFY(TabellenBerechnen(plan, 1, 32767).ok());
        QCOMPARE(storedContent(plan), goldenContent(file));
        // The way back leads through both other rules, each of which rewrites the tables. Only if
        // the last step restores every stored figure and place does the final comparison hold, so
        // nothing of an intermediate rule may remain.
        const TieBreak other = rule == u"torquotient" ? TieBreak::Tordifferenz : TieBreak::Torquotient;
        QVERIFY(setPlanTieBreak(plan, TieBreak::DirekterVergleich).ok());
        QVERIFY(setPlanTieBreak(plan, other).ok());
        // The name is turned into a rule and dereferenced without a check, so the data rows must
        // use the exact spelling that tieBreakName produces.
        QVERIFY(setPlanTieBreak(plan, *tieBreakFromName(rule)).ok());
        QCOMPARE(storedContent(plan), goldenContent(file));
    }

    // The rule of a plan: from the import, from the older flag where the column is empty or holds
    // an unknown rule, refused for a missing plan.
    void storedRule_data() {
        // Both columns are QVariant so that a row can also hold an invalid one, which is bound as
        // NULL.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("tordifferenz");
        QTest::addColumn<QString>("rule");
        QTest::newRow("direct comparison")
            << QVariant("direkter-vergleich") << QVariant(0) << "direkter-vergleich";
        // The two columns contradict each other on purpose: the flag asks for the goal difference,
        // but a known rule in Tabellenregel wins.
        QTest::newRow("goal quotient over the flag")
            << QVariant("torquotient") << QVariant(1) << "torquotient";
        QTest::newRow("none, flag set") << QVariant() << QVariant(1) << "tordifferenz";
        QTest::newRow("none, flag clear") << QVariant() << QVariant(0) << "torquotient";
        // A missing flag is treated like a cleared one and leads to the goal quotient.
        QTest::newRow("none, no flag") << QVariant() << QVariant() << "torquotient";
        QTest::newRow("unknown, flag set") << QVariant("los") << QVariant(1) << "tordifferenz";
        // A rule that differs only in its capital letter is unknown, so the flag decides. With the
        // flag at 0 the result is the opposite of what the stored word seems to say.
        QTest::newRow("another spelling, flag clear")
            << QVariant("Tordifferenz") << QVariant(0) << "torquotient";
    }
    void storedRule() {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, tordifferenz);
        QFETCH(QString, rule);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const int plan = importedPlan(QStringLiteral("liga.MSP"));
        // Written straight into the table, since setPlanTieBreak accepts only valid rules and
        // keeps the flag in step, which would rule out the contradictory and unknown states tested
        // here.
        exec("UPDATE PlanID SET Tabellenregel = ?, Tordifferenz = ? WHERE IDNr = ?",
             {stored, tordifferenz, plan});
        const Result<TieBreak> read = planTieBreak(plan);
        QVERIFY2(read.ok(), qPrintable(read.error()));
        QCOMPARE(tieBreakName(read.value()), rule);
        // The input of the computation must arrive at the same rule as planTieBreak; otherwise
        // tables would be computed under one rule and reported under another.
        const Result<StandingsInput> input = loadStandingsInput(plan, 1);
        QCOMPARE(tieBreakName(input->rules.tieBreak), rule);
    }

    // Both files go into the same database, so the second import also must not disturb the rule
    // stored for the first plan.
    void importTakesTheRuleOfTheFile() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const int liga = importedPlan(QStringLiteral("liga.MSP"));
        const int saison = importedPlan(QStringLiteral("saison.MSP"));
        QCOMPARE(scalar("SELECT Tabellenregel FROM PlanID WHERE IDNr = ?", {liga}).toString(),
                 "tordifferenz");
        QCOMPARE(scalar("SELECT Tabellenregel FROM PlanID WHERE IDNr = ?", {saison}).toString(),
                 "torquotient");
    }

    void missingPlanIsRefused() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        // The database holds no plan at all here. Reading and setting the rule both fail with the
        // same message.
        const Result<TieBreak> read = planTieBreak(99);
        QVERIFY(!read.ok());
        QCOMPARE(read.error(), "Ein Spielplan mit der IDNr 99 ist nicht gespeichert.");
        const kb::Status set = setPlanTieBreak(99, TieBreak::DirekterVergleich);
        QVERIFY(!set.ok());
        QCOMPARE(set.error(), "Ein Spielplan mit der IDNr 99 ist nicht gespeichert.");
        // Unlike the two calls before, the explanation of a plan without stored rows succeeds and
        // is merely empty.
        QCOMPARE(explainStandings(99, 1).value().size(), 0);
    }

    // A database of an older version gets the column at the start, filled from the goal-difference
    // flag; the next start leaves a stored rule as it is.
    void olderDatabaseGetsTheRuleColumn() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        // Removing the column reproduces the older layout. The three plans cover the flag at 1, at
        // 0 and at NULL, where NULL must be filled like 0.
        exec("ALTER TABLE PlanID DROP COLUMN Tabellenregel");
        exec("INSERT INTO PlanID (IDNr, Bezeichnung, Tordifferenz) VALUES (1, 'A', 1), (2, 'B', 0), (3, 'C', "
             "NULL)");
        // The start-up changes run when the folder is opened, so the connection has to be closed
        // and opened again for them to take effect.
        kb::Database::close();
        QVERIFY(pf.open());
        QCOMPARE(kbtest::rows("SELECT IDNr, Tabellenregel FROM PlanID ORDER BY IDNr"),
                 QStringList({"1,'tordifferenz'", "2,'torquotient'", "3,'torquotient'"}));
        // Plan 2 now has a rule that its flag could not produce, and plan 4 has a flag but no
        // rule. After the next start plan 2 must keep its rule and plan 4 must still be NULL,
        // which shows that the filling happens only when the column is added.
        exec("UPDATE PlanID SET Tabellenregel = 'direkter-vergleich' WHERE IDNr = 2");
        exec("INSERT INTO PlanID (IDNr, Bezeichnung, Tordifferenz) VALUES (4, 'D', 1)");
        kb::Database::close();
        QVERIFY(pf.open());
        QCOMPARE(kbtest::rows("SELECT IDNr, Tabellenregel FROM PlanID ORDER BY IDNr"),
                 QStringList({"1,'tordifferenz'", "2,'direkter-vergleich'", "3,'torquotient'", "4,NULL"}));
        // A plan left at NULL is still usable because its rule is derived from the flag on
        // reading.
        QCOMPARE(planTieBreak(4).value(), TieBreak::Tordifferenz);
    }

    // A reading command opens an older database as it is, without the start-up changes; the
    // explanation then takes the rule from the goal-difference flag.
    void olderDatabaseExplainedWithoutChanges() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const int plan = importedPlan(QStringLiteral("liga.MSP"));
        // The tables have to be computed while the column still exists, as the tool is only to
        // read them afterwards.
        QVERIFY(TabellenBerechnen(plan, 1, 32767).ok());
        exec("ALTER TABLE PlanID DROP COLUMN Tabellenregel");
        kb::Database::close();
        const kbtest::ToolRun run = kbtest::kbtool(pf, {QStringLiteral("tabelle"), QString::number(plan),
                                                        QStringLiteral("1"), QStringLiteral("--erklaeren")});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        // The criterion in a line tells what puts that team ahead of the next one, so the last
        // line ends with an empty field. The name with quotation marks is enclosed in quotes and
        // has its own doubled, as usual in CSV.
        QCOMPARE(run.out, "Platz;Verein;Kriterium\n1;FC Nord;Punkte\n2;SG West;Tordifferenz\n"
                          "3;\"SV \"\"Ost\"\"\";außer Konkurrenz\n4;TuS Süd;\n");
    }

    // Setting the rule stores it (with the older flag) and recomputes every matchday as the
    // computation orders them under that rule.
    void settingTheRuleRecomputes() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const int plan = importedPlan(QStringLiteral("saison.MSP"));
        QVERIFY(TabellenBerechnen(plan, 1, 32767).ok());
        QVERIFY(setPlanTieBreak(plan, TieBreak::DirekterVergleich).ok());
        QCOMPARE(planTieBreak(plan).value(), TieBreak::DirekterVergleich);
        // Under the direct comparison the older flag is 1, in line with the goal difference being
        // the next criterion after the mutual games. The goal quotient further down sets it back
        // to 0.
        QCOMPARE(scalar("SELECT Tordifferenz FROM PlanID WHERE IDNr = ?", {plan}).toInt(), 1);
        // The matchday given here is only an upper limit: the season yields 18 matchdays although
        // the limit is far higher.
        Result<StandingsInput> input = loadStandingsInput(plan, 32767);
        QCOMPARE(input->rules.tieBreak, TieBreak::DirekterVergleich);
        const Result<std::vector<MatchdayStandings>> computed = computeStandings(input.value());
        QVERIFY(computed.ok());
        QCOMPARE(int(computed->size()), 18);
        // Compares the order of the team numbers on each matchday between a computation in memory
        // and the stored rows. Joined into one string, a mismatch shows both complete orders in
        // the test output.
        for (const MatchdayStandings &day : computed.value()) {
            QStringList expected, stored;
            for (const StandingsRow &r : day.rows)
                expected << QString::number(r.verein);
            const Result<QList<StoredStanding>> rows = storedStandings(plan, day.spieltag);
            for (const StoredStanding &r : rows.value())
                stored << QString::number(r.verein);
            QCOMPARE(stored.join(u','), expected.join(u','));
        }
        // The goal quotient is the rule this file came with, so the golden text must be met again
        // in full.
        QVERIFY(setPlanTieBreak(plan, TieBreak::Torquotient).ok());
        QCOMPARE(scalar("SELECT Tordifferenz FROM PlanID WHERE IDNr = ?", {plan}).toInt(), 0);
        QCOMPARE(storedContent(plan), goldenContent(QStringLiteral("saison.MSP")));
    }

    // The real season recomputed under the direct comparison, against the goal difference: where the
    // order differs, and the explanation given there.
    void realSeasonUnderDirectComparison() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const int plan = importedPlan(QStringLiteral("saison.MSP"));
        // Reads the order that is stored at the moment of the call. It has to be called after each
        // change of the rule, because the next change overwrites the tables.
        const auto orders = [plan] {
            QList<QStringList> days;
            for (int day = 1; day <= 18; ++day) {
                QStringList names;
                const Result<QList<StoredStanding>> rows = storedStandings(plan, day);
                for (const StoredStanding &r : rows.value())
                    names << r.name;
                days.append(names);
            }
            return days;
        };
        QVERIFY(setPlanTieBreak(plan, TieBreak::Tordifferenz).ok());
        const QList<QStringList> byDifference = orders();
        QVERIFY(setPlanTieBreak(plan, TieBreak::DirekterVergleich).ok());
        const QList<QStringList> direct = orders();
        QList<int> differing;
        QString lastSentence;
        for (int day = 1; day <= 18; ++day) {
            const QStringList &a = byDifference[day - 1], &b = direct[day - 1];
            if (a == b)
                continue;
            differing.append(day);
            // The direct comparison was set last, so the explanation refers to that order and not
            // to the one by goal difference.
            const Result<QList<RowExplanation>> why = explainStandings(plan, day);
            QVERIFY(why.ok());
            for (qsizetype i = 0; i < b.size(); ++i)
                if (a[i] != b[i]) {
                    const RowExplanation &e = (*why)[i];
                    qInfo().noquote()
                        << QStringLiteral("Spieltag %1, Platz %2: %3 (Tordifferenz: %4) – %5: %6")
                               .arg(day)
                               .arg(i + 1)
                               .arg(b[i], a[i],
                                    e.criterion ? criterionName(*e.criterion) : QStringLiteral("–"),
                                    e.sentence);
                    // Keeps the sentence of the highest place that changed on the last matchday,
                    // which is where Eintracht Süd moves up to place 4.
                    if (day == 18 && lastSentence.isEmpty())
                        lastSentence = e.sentence;
                }
        }
        // Matchdays 1 and 11 are absent: on these both rules give the same order.
        QCOMPARE(differing, QList<int>({2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18}));
        // At the end of the season played so far, Eintracht Süd and FV Grünwald have 18 points each;
        // the goal difference puts Grünwald ahead, their games Eintracht Süd.
        QCOMPARE(direct[17].mid(3, 2), QStringList({"Eintracht Süd", "FV Grünwald"}));
        QCOMPARE(byDifference[17].mid(3, 2), QStringList({"FV Grünwald", "Eintracht Süd"}));
        QCOMPARE(lastSentence, "Vor FV Grünwald durch mehr Punkte im direkten Vergleich: 6 gegen 0.");
    }

    // For every neighbouring pair of real seasons, under each rule, the criterion named agrees with
    // one derived here from the stored figures, and the upper row is ahead by it.
    void explanationAgreesWithStoredFigures_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("threePoints");
        // Gives five rows per file. The direct comparison runs with three points only, since the
        // mutual points added up for the expectation are those of a three-point plan.
        for (const char *file : {"saison.MSP", "liga.MSP"}) {
            for (const char *rule : {"tordifferenz", "torquotient", "direkter-vergleich"})
                QTest::addRow("%s, %s", file, rule) << file << rule << true;
            for (const char *rule : {"tordifferenz", "torquotient"})
                QTest::addRow("%s, %s, two points", file, rule) << file << rule << false;
        }
    }
    void explanationAgreesWithStoredFigures() {
        QFETCH(QString, file);
        QFETCH(QString, rule);
        QFETCH(bool, threePoints);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const int plan = importedPlan(file);
        QVERIFY(plan > 0);
        // The points system has to be stored before the rule is set, because setting the rule
        // recomputes the tables and the points in them depend on it.
        exec("UPDATE PlanID SET Dreipunkte = ? WHERE IDNr = ?", {threePoints ? 1 : 0, plan});
        QVERIFY(setPlanTieBreak(plan, *tieBreakFromName(rule)).ok());
        // Without stored tables MAX gives NULL, which reads as 0. The check after it keeps the
        // test from passing with a loop that never runs.
        const int matchdays = scalar("SELECT MAX(Spieltag) FROM Tabellen WHERE PlanID = ?", {plan}).toInt();
        QVERIFY(matchdays > 0);
        QSet<QString> seen;
        for (int day = 1; day <= matchdays; ++day) {
            QList<Figures> rows;
            QSqlQuery q(kb::Database::connection());
            // Ordered by place, so that row i is place i + 1. The join drops a row whose team is
            // missing in StVereine, and the comparison of the sizes would then fail.
            QVERIFY(kb::Database::run(q,
                                      QStringLiteral("SELECT t.Verein, t.GTore, t.GGegen, t.GPlus, t.GMinus, "
                                                     "s.AusserKon FROM Tabellen t JOIN StVereine s ON "
                                                     "s.PlanID = t.PlanID AND s.StaffNr = t.Verein WHERE "
                                                     "t.PlanID = ? AND t.Spieltag = ? ORDER BY t.Platz"),
                                      {plan, day})
                        .ok());
            while (q.next())
                rows.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                             q.value(4).toInt(), q.value(5).toBool()});
            const MutualTable games = mutualGames(plan, day);
            const Result<QList<RowExplanation>> explained = explainStandings(plan, day);
            QVERIFY2(explained.ok(), qPrintable(explained.error()));
            QCOMPARE(explained->size(), rows.size());
            const QList<StoredStanding> names = storedStandings(plan, day).value();
            for (qsizetype i = 0; i < rows.size(); ++i) {
                const RowExplanation &e = (*explained)[i];
                QCOMPARE(e.verein, rows[i].verein);
                // The last team has nobody below it, hence no criterion and no sentence. Leaving
                // the pass here also keeps rows[i + 1] within the list.
                if (i + 1 == rows.size()) {
                    QVERIFY(!e.criterion);
                    QVERIFY(e.sentence.isEmpty());
                    continue;
                }
                // The teams level with this row in status, points and (two points) minus points.
                QList<Figures> group;
                // The row itself is part of the group too; the sum over the mutual games skips it
                // by its team number.
                for (const Figures &r : rows)
                    if (r.ak == rows[i].ak && r.plus == rows[i].plus &&
                        (threePoints || r.minus == rows[i].minus))
                        group.append(r);
                QString why;
                const QString expected =
                    expectedCriterion(rows[i], rows[i + 1], group, games, rule, threePoints, why);
                QVERIFY2(
                    why.isEmpty(),
                    qPrintable(QStringLiteral("matchday %1, place %2: %3").arg(day).arg(i + 1).arg(why)));
                // A criterion is set even for teams level in everything; its name is then
                // "gleich", and only the last row has none.
                QVERIFY(e.criterion);
                QCOMPARE(criterionName(*e.criterion), expected);
                QVERIFY(e.followsRule);
                // The sentence must name the team directly below, whichever criterion decides. Its
                // further wording is checked by the test with the small plans.
                const QString prefix = expected == u"gleich"
                                           ? QStringLiteral("In allen Wertungen gleich mit ")
                                           : QStringLiteral("Vor ");
                QVERIFY2(e.sentence.startsWith(prefix + names[i + 1].name), qPrintable(e.sentence));
                seen.insert(expected);
            }
        }
        // Shows which criteria the real seasons actually reach under this rule; the order of the
        // names is arbitrary because they come from a set.
        qInfo().noquote() << "criteria:" << QStringList(seen.begin(), seen.end()).join(QStringLiteral(", "));
        QVERIFY(seen.contains(QStringLiteral("Punkte")));
    }

    // The sentence of each criterion, with its figures, for teams A to D of a small plan.
    void sentences_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("threePoints");
        QTest::addColumn<QString>("setup"); // SQL run before the computation, "PLAN" for the plan
        QTest::addColumn<QString>("games"); // "home-away h:a", each on its own matchday
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QString>("sentence");
        // C and D are level after 1:1, and D stands directly below A: among teams equal in
        // everything the higher number comes first. The row "all level" shows the same, with C
        // ahead of A.
        QTest::newRow("points") << "tordifferenz" << true << ""
                                << "1-2 2:0; 3-4 1:1" << 1 << "Punkte"
                                << "Vor D durch mehr Punkte: 3 gegen 1.";
        QTest::newRow("goal difference") << "tordifferenz" << true << ""
                                         << "1-2 3:0; 3-4 2:0" << 1 << "Tordifferenz"
                                         << "Vor C durch die bessere Tordifferenz: +3 gegen +2.";
        QTest::newRow("negative goal difference") << "tordifferenz" << true << ""
                                                  << "1-2 3:0; 3-4 2:0" << 3 << "Tordifferenz"
                                                  << "Vor B durch die bessere Tordifferenz: -2 gegen -3.";
        QTest::newRow("goals after goal difference")
            << "tordifferenz" << true << ""
            << "1-2 3:1; 3-4 2:0" << 1 << "Tore"
            << "Vor C bei gleicher Tordifferenz durch mehr Tore: 3 gegen 2.";
        QTest::newRow("goal quotient")
            << "torquotient" << true << ""
            << "1-2 3:2; 3-4 2:1" << 1 << "Torquotient"
            << "Vor A durch den besseren Torquotienten: 2,00 (2:1) gegen 1,50 (3:2).";
        // 3:0 has no quotient, yet it ranks above 2:1; the sentence therefore shows the goals in
        // place of a number.
        QTest::newRow("goal quotient without a goal conceded")
            << "torquotient" << true << ""
            << "1-2 3:0; 3-4 2:1" << 1 << "Torquotient"
            << "Vor C durch den besseren Torquotienten: 3:0 ohne Gegentor gegen 2,00 (2:1).";
        QTest::newRow("goals after goal quotient")
            << "torquotient" << true << ""
            << "1-2 4:2; 3-4 2:1" << 1 << "Tore"
            << "Vor C bei gleichem Torquotienten durch mehr Tore: 4 gegen 2.";
        QTest::newRow("all level")
            << "tordifferenz" << true << ""
            << "1-2 1:0; 3-4 1:0" << 1 << "gleich"
            << "In allen Wertungen gleich mit A; die Reihenfolge folgt der Mannschaftsnummer.";
        // A has won 5:0 and still comes last. B, with no points at all, is on place 3 directly
        // ahead of it.
        QTest::newRow("out of competition")
            << "tordifferenz" << true
            << "UPDATE StVereine SET AusserKon = 1 WHERE PlanID = PLAN AND StaffNr = 1"
            << "1-2 5:0; 3-4 1:1" << 3 << "außer Konkurrenz"
            << "Vor A, weil A außer Konkurrenz spielt.";
        // With two points for a win, D has 2:0 points from one win and A has 2:2 from two draws,
        // so the plus points are equal and the minus points decide.
        QTest::newRow("minus points") << "tordifferenz" << false << ""
                                      << "1-2 1:1; 3-1 0:0; 4-2 3:0" << 1 << "Minuspunkte"
                                      << "Vor A bei gleicher Punktzahl durch weniger Minuspunkte: 0 gegen 2.";
        // A and B both have 3 points. The overall goal difference favours A with +4 against +1,
        // but B won the game between them.
        QTest::newRow("direct comparison, points")
            << "direkter-vergleich" << true << ""
            << "1-2 0:1; 1-3 5:0; 4-3 1:1" << 1 << "Direkter Vergleich Punkte"
            << "Vor A durch mehr Punkte im direkten Vergleich: 3 gegen 0.";
        // Both have 6 points, 3 of them from their two games against each other. These ended 2:0
        // and 2:3 from A's side, 4:3 in total. Over all games B would be ahead with +3 against +2.
        QTest::newRow("direct comparison, goal difference")
            << "direkter-vergleich" << true << ""
            << "1-2 2:0; 2-1 3:2; 2-3 4:0; 1-4 1:0" << 1 << "Direkter Vergleich Tordifferenz"
            << "Vor B durch die bessere Tordifferenz im direkten Vergleich: +1 (4:3) gegen -1 (3:4).";
        // A, B and C have 4 points each, and among themselves 3 points and a goal difference of 0.
        // Their mutual goals are 4, 3 and 2. Counting all games the goals would be 4, 6 and 7 and
        // reverse the order, so the row fails if games against D are included.
        QTest::newRow("direct comparison of three, goals")
            << "direkter-vergleich" << true << ""
            << "1-2 3:2; 3-4 5:5; 2-3 1:0; 1-4 0:0; 3-1 2:1; 2-4 3:3" << 1 << "Direkter Vergleich Tore"
            << "Vor B durch mehr Tore im direkten Vergleich der 3 punktgleichen Mannschaften: 4 gegen 3.";
        QTest::newRow("direct comparison level, goal difference")
            << "direkter-vergleich" << true << ""
            << "1-2 1:1; 1-3 3:0; 2-4 1:0" << 1 << "Tordifferenz"
            << "Vor B bei gleichem direkten Vergleich durch die bessere Tordifferenz: +3 gegen +1.";
        QTest::newRow("direct comparison level, goals")
            << "direkter-vergleich" << true << ""
            << "1-2 1:1; 1-3 3:1; 2-4 2:0" << 1 << "Tore"
            << "Vor B bei gleichem direkten Vergleich und gleicher Tordifferenz durch mehr Tore: 4 gegen 3.";
        // 3 - Platz swaps places 1 and 2, so C stands above A although A has the better
        // difference. The explanation must report the contradiction instead of giving a false
        // reason.
        QTest::newRow("stored order not the rule's")
            << "tordifferenz" << true
            << "UPDATE Tabellen SET Platz = 3 - Platz WHERE PlanID = PLAN AND Platz IN (1, 2)"
            << "1-2 3:0; 3-4 2:0" << 1 << "Tordifferenz"
            << "Steht vor A, obwohl A die bessere Tordifferenz hat: +3 gegen +2. Die gespeicherte Tabelle "
               "entspricht nicht den Regeln des Spielplans.";
    }
    void sentences() {
        QFETCH(QString, rule);
        QFETCH(bool, threePoints);
        QFETCH(QString, setup);
        QFETCH(QString, games);
        QFETCH(int, place);
        QFETCH(QString, criterion);
        QFETCH(QString, sentence);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        QList<kbtest::PlanGame> planGames;
        int day = 0;
        // The part after a semicolon begins with a space, which simplified() removes so that the
        // split yields exactly the pairing and the result. For "1-2 2:0" these are teams 1 and 2
        // with 2 and 0 goals.
        for (const QString &game : games.split(u';')) {
            const QStringList parts = game.simplified().split(u' ');
            const QStringList teams = parts[0].split(u'-'), goals = parts[1].split(u':');
            kbtest::PlanGame g;
            g.spieltag = ++day;
            g.v1 = teams[0].toInt(), g.v2 = teams[1].toInt();
            g.t1 = goals[0].toInt(), g.t2 = goals[1].toInt();
            planGames.append(g);
        }
        // day now equals the number of games. It serves as the length of the plan and later as the
        // matchday explained, so every game counts in the standings examined.
        kbtest::PlanHeader header;
        header.spieltage = day;
        const int plan = kbtest::addPlan(
            header, {{1, "101", "A"}, {2, "102", "B"}, {3, "103", "C"}, {4, "104", "D"}}, planGames);
        exec("UPDATE PlanID SET Dreipunkte = ? WHERE IDNr = ?", {threePoints ? 1 : 0, plan});
        // A setup that changes Tabellen must wait until the rule is set, as the recomputation
        // would overwrite the swapped places. Any other setup has to come first so that the
        // computation takes it into account.
        const bool reordered = setup.startsWith(u"UPDATE Tabellen");
        if (!setup.isEmpty() && !reordered)
            exec(QString(setup).replace(QStringLiteral("PLAN"), QString::number(plan)));
        QVERIFY(setPlanTieBreak(plan, *tieBreakFromName(rule)).ok());
        if (reordered)
            exec(QString(setup).replace(QStringLiteral("PLAN"), QString::number(plan)));
        const Result<QList<RowExplanation>> explained = explainStandings(plan, day);
        QVERIFY2(explained.ok(), qPrintable(explained.error()));
        QCOMPARE(explained->size(), 4);
        // Places count from 1, the list from 0.
        const RowExplanation &e = (*explained)[place - 1];
        QVERIFY(e.criterion);
        QCOMPARE(criterionName(*e.criterion), criterion);
        QCOMPARE(e.sentence, sentence);
        // Only the row with swapped places may be marked as departing from the rule.
        QCOMPARE(e.followsRule, !reordered);
    }
};

// Supplies a main function without a GUI. The moc output is included below it because the class
// with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestTieBreak)
#include "tst_tiebreak.moc"
