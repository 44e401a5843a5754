/*
 * Tests the way of a league result from the typed cells to the database: reading the cells, saving
 * them, recomputing the standings, recording the change and telling the user about errors and
 * conflicts. Tests that need a database open a ProgramFolder, build a plan with makePlan, save
 * through ErgebnisseSpeichern or ergebnisEintragen and then read the tables back with the helpers
 * stored, standingsLine and changeRecord. After a refused save they compare the same helpers again
 * to show that nothing was written. Two programs at work on one plan are played by running the
 * command line tool against the same folder. Rulings and table zones are tested on plain values,
 * without a database.
 */
#include "league/leaguestate.h"
#include "league/matchday.h"
#include "league/matchdayview.h"
#include "league/results.h"
#include "league/standings.h"
#include "leaguetest.h"
#include "testutil.h"

#include <QRegularExpression>

using namespace kb::league;
using kbtest::scalar;

namespace {

// The stored values a save writes, in one line.
QString stored(int planId, int spielNr) {
    // The five number pairs come first, then ErgText and Ausg, so a 3:1 home win reads "3/1 3/1
    // 3/1 1/3 3/0 3 : 1 0". In SQL a NULL operand makes the whole concatenation NULL, hence the
    // COALESCE on the last two. An empty ErgText leaves two blanks before Ausg, which the expected
    // strings repeat.
    return scalar("SELECT ToreV1 || '/' || ToreV2 || ' ' || ToreV1Orig || '/' || ToreV2Orig || ' ' || "
                  "ToreV1Wert || '/' || ToreV2Wert || ' ' || GToreV1Wert || '/' || GToreV2Wert || ' ' || "
                  "PktV1 || '/' || PktV2 || ' ' || COALESCE(ErgText, '') || ' ' || COALESCE(Ausg, 0) "
                  "FROM Spielplan WHERE PlanID = ? AND SpielNr = ?",
                  {planId, spielNr})
        .toString();
}

// Looks up the key of a game's row by plan and game number. A typed row carries this key beside
// the number, and rowWithoutGameWritesNothing pairs the two wrongly on purpose.
int zaehler(int planId, int spielNr) {
    return scalar("SELECT Zaehler FROM Spielplan WHERE PlanID = ? AND SpielNr = ?", {planId, spielNr})
        .toInt();
}

// Builds a typed row for a game that must already be in the plan, since its Zaehler is read here.
// Error messages quote the label "Spiel n" and the team names Heim and Gast, so expected texts
// depend on these constants. The seen value is not set; tests about conflicts fill it in
// themselves.
ResultInput input(int planId, int spielNr, const QString &heim, const QString &gast) {
    return {zaehler(planId, spielNr),
            spielNr,
            QStringLiteral("Spiel ") + QString::number(spielNr),
            heim,
            gast,
            QStringLiteral("Heim"),
            QStringLiteral("Gast")};
}

// The record of changes of results, oldest first.
QStringList changeRecord() {
    // Each row comes back as one string with quoted values, for example '1/1','Ergebnis','','3:1'.
    // The key is plan number, slash, game number; an empty old value means the game had no result.
    // The filter on Art keeps other entries of the record out of the comparison.
    return kbtest::rows(
        "SELECT Schluessel, Feld, Alt, Neu FROM Protokoll WHERE Art = 'Ergebnis' ORDER BY LfdNr");
}

// Joins rank, name and plus points of each team in stored order, so two lines are equal when these
// three agree for the whole matchday. Goals and minus points are not part of the line.
QString standingsLine(int planId, int matchday) {
    QStringList parts;
    const kb::Result<QList<StoredStanding>> rows = storedStandings(planId, matchday);
    for (const StoredStanding &s : rows.value())
        parts << QString::number(s.platz) + u' ' + s.name + u' ' + QString::number(s.plus);
    return parts.join(QStringLiteral(", "));
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. The database tests build their own folder and plan, so they don't depend on the
// order in which they run.
class TestResults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows with an error text fill the kind, goal and text columns only because each column needs
    // a value; the test stops before comparing them.
    void readTypedResult_data() {
        QTest::addColumn<QString>("heim");
        QTest::addColumn<QString>("gast");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("a");
        QTest::addColumn<QString>("ergText");
        QTest::addColumn<QString>("error");
        const int none = int(ResultKind::None), tore = int(ResultKind::Tore);
        QTest::newRow("home only") << "2"
                                   << "" << none << -1 << -1 << ""
                                   << "Gasttore: die Toranzahl des Gastes fehlt.";
        QTest::newRow("away only") << ""
                                   << "1" << none << -1 << -1 << ""
                                   << "Heimtore: die Toranzahl des Gastgebers fehlt.";
        // A cell holding just a blank counts as empty. Two empty cells are valid input and mean
        // "no result", with -1 for both sides.
        QTest::newRow("both empty") << ""
                                    << " " << none << -1 << -1 << ""
                                    << "";
        // An unreadable home cell is reported ahead of the missing away cell, so the user gets the
        // message about "x".
        QTest::newRow("bad home, away missing") << "x"
                                                << "" << none << -1 << -1 << ""
                                                << "Heimtore: „x“ ist keine ganze Zahl von 0 bis 999.";
        // The number loses the leading zero but the text keeps it as typed: goals 2 and 1, text
        // "02 : 1".
        QTest::newRow("leading zero") << "02"
                                      << "1" << tore << 2 << 1 << "02 : 1"
                                      << "";
        QTest::newRow("nil all") << "0"
                                 << "0" << tore << 0 << 0 << "0 : 0"
                                 << "";
        // Blanks around a number are dropped from the text as well, which is put together anew as
        // "3 : 1".
        QTest::newRow("blanks around") << " 3 "
                                       << "1 " << tore << 3 << 1 << "3 : 1"
                                       << "";
        // The word in the home cell decides alone. The 3 left in the away cell is ignored, and
        // both sides get the code -3.
        QTest::newRow("postponed, away left over") << "verl."
                                                   << "3" << int(ResultKind::Verlegt) << -3 << -3 << "verl."
                                                   << "";
        QTest::newRow("cancelled") << "ausg."
                                   << "" << int(ResultKind::Ausgefallen) << -5 << -5 << "ausg."
                                   << "";
        // The word has to fill the whole cell; with a digit behind it the cell is read as a number
        // and refused.
        QTest::newRow("digit behind ausg.") << "ausg.1"
                                            << "2" << none << -1 << -1 << ""
                                            << "Heimtore: „ausg.1“ ist keine ganze Zahl von 0 bis 999.";
        QTest::newRow("letter away") << "1"
                                     << "x" << none << -1 << -1 << ""
                                     << "Gasttore: „x“ ist keine ganze Zahl von 0 bis 999.";
        // 999 is the largest number accepted, so 1000 is the first one above the range.
        QTest::newRow("too large") << "1000"
                                   << "1" << none << -1 << -1 << ""
                                   << "Heimtore: „1000“ ist keine ganze Zahl von 0 bis 999.";
        // -1 is also the stored code for "no result", so a typed -1 must be refused and not pass
        // as a number of goals.
        QTest::newRow("negative") << "-1"
                                  << "1" << none << -1 << -1 << ""
                                  << "Heimtore: „-1“ ist keine ganze Zahl von 0 bis 999.";
    }
    void readTypedResult() {
        QFETCH(QString, heim);
        QFETCH(QString, gast);
        QFETCH(int, kind);
        QFETCH(int, h);
        QFETCH(int, a);
        QFETCH(QString, ergText);
        QFETCH(QString, error);
        // The namespace is written out because the test slot has the same name and would hide the
        // function.
        const kb::Result<TypedResult> r = kb::league::readTypedResult(heim, gast);
        QCOMPARE(r.error(), error);
        // The error text has been compared by now, an empty one standing for success. A refused
        // input has no value to look at, so the test ends here.
        if (!error.isEmpty())
            return;
        QCOMPARE(int(r->kind), kind);
        QCOMPARE(r->heim, h);
        QCOMPARE(r->gast, a);
        QCOMPARE(r->ergText, ergText);
    }

    // What a save stores for each kind of typed row, starting from a game with a 4 : 2 result.
    void savedValues_data() {
        // The values column has the format of stored(). For 3:1 the typed goals fill the first
        // three pairs, the fourth is the third with its sides swapped, and the fifth holds the
        // points 3/0.
        QTest::addColumn<QString>("heim");
        QTest::addColumn<QString>("gast");
        QTest::addColumn<QString>("values");
        QTest::newRow("home win") << "3"
                                  << "1"
                                  << "3/1 3/1 3/1 1/3 3/0 3 : 1 0";
        QTest::newRow("nil all") << "0"
                                 << "0"
                                 << "0/0 0/0 0/0 0/0 1/1 0 : 0 0";
        // Only the text keeps the leading zero, "0 : 02"; the number columns hold 2.
        QTest::newRow("away win, leading zero") << "0"
                                                << "02"
                                                << "0/2 0/2 0/2 2/0 0/3 0 : 02 0";
        // The code -5 goes into the first two pairs only. The Wert pairs and the points are 0, so
        // the code never enters them as goals, and Ausg becomes 1.
        QTest::newRow("cancelled") << "ausg."
                                   << ""
                                   << "-5/-5 -5/-5 0/0 0/0 0/0 ausg. 1";
        // Stored like a cancelled game but with the code -3 and with Ausg left at 0.
        QTest::newRow("postponed") << "verl."
                                   << ""
                                   << "-3/-3 -3/-3 0/0 0/0 0/0 verl. 0";
        // Unlike the two codes above, "no result" puts -1 into the Wert pairs too. The two blanks
        // before the last 0 enclose the empty text.
        QTest::newRow("both cells emptied") << ""
                                            << ""
                                            << "-1/-1 -1/-1 -1/-1 -1/-1 0/0  0";
    }
    void savedValues() {
        QFETCH(QString, heim);
        QFETCH(QString, gast);
        QFETCH(QString, values);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        // Four teams and three matchdays; the 12 rows expected in Tabellen at the end are 4 times
        // 3, one per team and matchday.
        const kbtest::Plan p = kbtest::makePlan(4, 3);
        QVERIFY(kbtest::setResult(p.id, 1, 4, 2));
        // Gives the game spectators and half-time goals that differ from the values a save resets
        // them to; otherwise the checks below could not tell a reset field from an untouched one.
        kbtest::exec("UPDATE Spielplan SET Zuschauer = 120, ToreHzV1 = 1, ToreHzV2 = 0 WHERE SpielNr = 1");
        const kb::Status s = ErgebnisseSpeichern(p.id, p.matchdays, {input(p.id, 1, heim, gast)});
        QVERIFY2(s.ok(), qPrintable(s.error()));
        QCOMPARE(stored(p.id, 1), values);
        // Half-time goals and spectators stay with a result and go with "no result".
        const bool none = values.startsWith("-1/");
        QCOMPARE(scalar("SELECT Zuschauer FROM Spielplan WHERE SpielNr = 1").toInt(), none ? 0 : 120);
        // The two codes lie in between: a cancelled or postponed game keeps its 120 spectators but
        // loses its half-time goals, which go to -1 as with "no result".
        const bool codes = values.startsWith("-5") || values.startsWith("-3");
        QCOMPARE(scalar("SELECT ToreHzV1 FROM Spielplan WHERE SpielNr = 1").toInt(), none || codes ? -1 : 1);
        // The standings were recomputed in the same save.
        QCOMPARE(scalar("SELECT COUNT(*) FROM Tabellen WHERE PlanID = ?", {p.id}).toInt(), 12);
    }

    // One bad cell stops the whole save, including the valid row in front of it.
    void badCellWritesNothing() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const kbtest::Plan p = kbtest::makePlan(4, 3);
        // Standings have to be stored before the refused save, so that a recomputation with the
        // 2:0 of game 1 would show as a difference from this line.
        QVERIFY(TabellenBerechnen(p.id, 1, 3).ok());
        const QString before = standingsLine(p.id, 1);
        const kb::Status s =
            ErgebnisseSpeichern(p.id, 3, {input(p.id, 1, "2", "0"), input(p.id, 2, "1", "x")});
        QVERIFY(!s.ok());
        // The message is the label of the row followed by the text that readTypedResult gives for
        // the cell, framed by a heading and a request to correct the input.
        QCOMPARE(s.error(), "Die Ergebnisse wurden nicht gespeichert.\n\nSpiel 2, Gasttore: „x“ ist keine "
                            "ganze Zahl von 0 bis 999.\n\nBitte korrigieren Sie die Eingabe.");
        QCOMPARE(stored(p.id, 1), "-1/-1 -1/-1 -1/-1 -1/-1 0/0  0");
        QCOMPARE(standingsLine(p.id, 1), before);
    }

    // A result with one side only is neither saved nor taken for "no result": the stored result
    // stays, and the message names the game and the missing side.
    void halfTypedResultWritesNothing_data() {
        // The missing side is named here through the teams of the game, not through the cell as in
        // the messages of readTypedResult. A blank counts as an empty cell, as the second row
        // shows.
        QTest::addColumn<QString>("heim");
        QTest::addColumn<QString>("gast");
        QTest::addColumn<QString>("missing");
        QTest::newRow("home only") << "2"
                                   << ""
                                   << "Beim Spiel Heim – Gast fehlt die Toranzahl des Gastes.";
        QTest::newRow("away only") << " "
                                   << "1"
                                   << "Beim Spiel Heim – Gast fehlt die Toranzahl des Gastgebers.";
    }
    void halfTypedResultWritesNothing() {
        QFETCH(QString, heim);
        QFETCH(QString, gast);
        QFETCH(QString, missing);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const kbtest::Plan p = kbtest::makePlan(4, 3);
        // Game 1 starts with 4:2. If a half typed row were taken for "no result", the stored
        // values would turn to -1/-1.
        QVERIFY(kbtest::setResult(p.id, 1, 4, 2));
        QVERIFY(TabellenBerechnen(p.id, 1, 3).ok());
        const QString before = standingsLine(p.id, 1);
        // The complete row of game 2 comes first, so a save that wrote row by row before checking
        // the rest would leave its 1:0 behind.
        const kb::Status s =
            ErgebnisseSpeichern(p.id, 3, {input(p.id, 2, "1", "0"), input(p.id, 1, heim, gast)});
        QVERIFY(!s.ok());
        QVERIFY2(s.error().startsWith("Die Ergebnisse wurden nicht gespeichert.\n\n" + missing + "\n\n"),
                 qPrintable(s.error()));
        QCOMPARE(stored(p.id, 1), "4/2 4/2 4/2 2/4 3/0 4 : 2 0");
        QCOMPARE(stored(p.id, 2), "-1/-1 -1/-1 -1/-1 -1/-1 0/0  0");
        QCOMPARE(standingsLine(p.id, 1), before);
    }

    // A result typed in keeps its stored points; the standings count a win as the plan's rule says.
    void twoPointPlanCountsTwoForAWin() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const kbtest::Plan p = kbtest::makePlan(4, 3);
        // The rule has to be switched before the save, because the save itself computes the
        // standings.
        kbtest::exec("UPDATE PlanID SET Dreipunkte = 0 WHERE IDNr = ?", {p.id});
        const kb::Status s =
            ErgebnisseSpeichern(p.id, 3, {input(p.id, 1, "2", "0"), input(p.id, 2, "1", "1")});
        QVERIFY2(s.ok(), qPrintable(s.error()));
        // The game row keeps 3/0 even in this plan; the two points for a win appear only in the
        // standings.
        QCOMPARE(stored(p.id, 1), "2/0 2/0 2/0 0/2 3/0 2 : 0 0");
        QList<int> plus, minus;
        const kb::Result<QList<StoredStanding>> rows = storedStandings(p.id, 1);
        QVERIFY2(rows.ok(), qPrintable(rows.error()));
        for (const StoredStanding &row : rows.value())
            plus << row.plus, minus << row.minus;
        // Ranked by points: the 2:0 winner has 2, both teams of the 1:1 have 1, the loser has 0.
        // The minus points mirror this as 0, 1, 1, 2, so each game gives out two of either kind.
        QCOMPARE(plus, QList<int>({2, 1, 1, 0}));
        QCOMPARE(minus, QList<int>({0, 1, 1, 2}));
    }

    void rowWithoutGameWritesNothing() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const kbtest::Plan p = kbtest::makePlan(4, 3);
        const kbtest::Plan other = kbtest::makePlan(4, 3, "Andere Liga");
        // Needed for its Zaehler alone, which the third row below combines with the wrong game
        // number.
        ResultInput gone = input(p.id, 2, "1", "1");
        // The row of game 2 now belongs to another plan's game, or to none at all.
        for (const ResultInput &row : {ResultInput{zaehler(other.id, 2), 2, "Spiel 2", "1", "1", {}, {}},
                                       ResultInput{0, 2, "Spiel 2", "1", "1", {}, {}},
                                       ResultInput{gone.zaehler, 3, "Spiel 2", "1", "1", {}, {}}}) {
            // A row is accepted only if key, plan and game number all fit together. The three rows
            // break this in turn: a key from the other plan, a key of 0, and the key of game 2
            // with number 3. Game 1 is valid each time and still must not be written.
            const kb::Status s = ErgebnisseSpeichern(p.id, 3, {input(p.id, 1, "2", "0"), row});
            QVERIFY(!s.ok());
            QVERIFY2(s.error().contains("Spiel 2 ist nicht mehr im Spielplan gespeichert"),
                     qPrintable(s.error()));
            QCOMPARE(stored(p.id, 1), "-1/-1 -1/-1 -1/-1 -1/-1 0/0  0");
            QCOMPARE(stored(other.id, 2), "-1/-1 -1/-1 -1/-1 -1/-1 0/0  0");
            QCOMPARE(stored(p.id, 3), "-1/-1 -1/-1 -1/-1 -1/-1 0/0  0");
        }
    }

    void rulings_data() {
        // v1 and v2 are the goals as entered, w1 and w2 the goals that count, p1 and p2 the
        // points. A ruling is expected where the counted goals or the points don't follow from the
        // entered goals.
        QTest::addColumn<int>("v1");
        QTest::addColumn<int>("v2");
        QTest::addColumn<int>("w1");
        QTest::addColumn<int>("w2");
        QTest::addColumn<int>("p1");
        QTest::addColumn<int>("p2");
        QTest::addColumn<bool>("ruling");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain result") << 2 << 1 << 2 << 1 << 3 << 0 << false << "2 : 1";
        // Both 2 and 3 points for a win are normal, so neither makes the result a ruling.
        QTest::newRow("two-point plan") << 2 << 1 << 2 << 1 << 2 << 0 << false << "2 : 1";
        QTest::newRow("draw") << 1 << 1 << 1 << 1 << 1 << 1 << false << "1 : 1";
        // With -7 in place of entered goals there is no score to show, so the text is taken from
        // the counted goals, 2 : 0.
        QTest::newRow("award") << -7 << -7 << 2 << 0 << 3 << 0 << true << "2 : 0";
        // The code on one side is enough: the entered 0 is dropped and the counted 0 : 2 is shown.
        QTest::newRow("award one side") << 0 << -7 << 0 << 2 << 0 << 3 << true << "0 : 2";
        // The teams played 3:3 and the game counts as 0:2. The text stays with the goals that were
        // played, and only the ruling flag tells of the change.
        QTest::newRow("goals ruled") << 3 << 3 << 0 << 2 << 0 << 3 << true << "3 : 3";
        // The goals agree, but the winner has 0 points; the points alone make it a ruling.
        QTest::newRow("points taken") << 2 << 0 << 2 << 0 << 0 << 0 << true << "2 : 0";
        QTest::newRow("no result") << -1 << -1 << -1 << -1 << 0 << 0 << false << "";
        // Counted goals of 0 and no points differ from the code -3, yet this is no ruling, and the
        // text is the short word for the code.
        QTest::newRow("postponed") << -3 << -3 << 0 << 0 << 0 << 0 << false << "verl.";
        QTest::newRow("cancelled") << -5 << -5 << 0 << 0 << 0 << 0 << false << "ausg.";
    }
    void rulings() {
        QFETCH(int, v1);
        QFETCH(int, v2);
        QFETCH(int, w1);
        QFETCH(int, w2);
        QFETCH(int, p1);
        QFETCH(int, p2);
        QFETCH(bool, ruling);
        QFETCH(QString, shown);
        // Filled by hand, with the gTore pair holding the counted goals in swapped order, just as
        // a save stores them.
        MatchdayGame g;
        g.toreV1 = v1, g.toreV2 = v2, g.toreV1Wert = w1, g.toreV2Wert = w2, g.gToreV1Wert = w2,
        g.gToreV2Wert = w1, g.pktV1 = p1, g.pktV2 = p2;
        QCOMPARE(isRuling(g, 2), ruling);
        QCOMPARE(resultText(g, 2), shown);
    }

    void zones_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QColor>("colour");
        const QColor up(188, 235, 199), relUp(220, 250, 221), relDown(255, 217, 217), down(255, 202, 202),
            white(Qt::white);
        // Entry row - 1 belongs to table row row: 1 and 2 go up, 3 is relUp, 4 to 10 are white, 11
        // is relDown and 12 to 14 go down.
        const QList<QColor> expected = {up,    up,    relUp, white,   white, white, white,
                                        white, white, white, relDown, down,  down,  down};
        for (int row = 1; row <= 14; ++row)
            QTest::addRow("row %d", row) << row << expected[row - 1];
    }
    void zones() {
        QFETCH(int, row);
        QFETCH(QColor, colour);
        // The counts describe 14 rows with 2 up, 3 down and one row for each of the relUp and
        // relDown zones. Counted from the end, 14 - 3 = 11, so the down zone starts at row 12 and
        // relDown is row 11.
        const ZoneCounts counts{14, 2, 1, 3, 1};
        QCOMPARE(zoneColour(zoneOf(row, counts)), colour);
        // No counts, no zones.
        QCOMPARE(zoneOf(row, ZoneCounts{14, 0, 0, 0, 0}), Zone::None);
    }

    void ownTeam_data() {
        // The answer is the team's StaffNr, or 0 when the club number doesn't lead to exactly one
        // team of the plan.
        QTest::addColumn<QString>("clubNumber");
        QTest::addColumn<int>("team");
        QTest::newRow("one team") << "10003" << 3;
        QTest::newRow("two teams of the club") << "10002" << 0;
        QTest::newRow("not in the plan") << "99999" << 0;
        QTest::newRow("no club number") << "" << 0;
    }
    void ownTeam() {
        QFETCH(QString, clubNumber);
        QFETCH(int, team);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const kbtest::Plan p = kbtest::makePlan(5, 2);
        // Team 4 now shares its club number with team 2, which leaves 10002 without a clear
        // answer.
        kbtest::exec("UPDATE StVereine SET StammNr = '10002' WHERE StaffNr = 4");
        // The same club number in another plan must not count. If it did, 10003 would belong to
        // two teams and the result would be 0, not 3.
        kbtest::exec("INSERT INTO StVereine (PlanID, StaffNr, StammNr, Name) VALUES (99, 1, '10003', 'X')");
        // Leaves team 5 without a club number, so that a search without a number has a team it
        // could wrongly match.
        kbtest::exec("UPDATE StVereine SET StammNr = '' WHERE StaffNr = 5");
        QCOMPARE(kb::league::ownTeam(p.id, clubNumber).value(), team);
    }

    void ergebnisEintragen_data() {
        // The whole result is typed as one text here. The stored text gets blanks around the
        // colon, "3 : 1", while the record of changes has the short form "3:1".
        QTest::addColumn<QString>("ergebnis");
        QTest::addColumn<int>("spielNr");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("recorded"); // the new value in the record of changes
        QTest::newRow("score") << "3:1" << 1 << ""
                               << "3/1 3/1 3/1 1/3 3/0 3 : 1 0"
                               << "3:1";
        QTest::newRow("score with blanks") << " 0 : 0 " << 1 << ""
                                           << "0/0 0/0 0/0 0/0 1/1 0 : 0 0"
                                           << "0:0";
        QTest::newRow("cancelled") << "a" << 1 << ""
                                   << "-5/-5 -5/-5 0/0 0/0 0/0 ausg. 1"
                                   << "ausg.";
        // The letters a and v are accepted in upper case too.
        QTest::newRow("postponed") << "V" << 1 << ""
                                   << "-3/-3 -3/-3 0/0 0/0 0/0 verl. 0"
                                   << "verl.";
        // Without a colon, and being neither a nor v, the input has no known form; the message
        // lists the forms allowed. Once there is a colon, as in the next two rows, the message is
        // about the numbers.
        QTest::newRow("no colon")
            << "31" << 1
            << "„31“ ist kein Ergebnis. Erlaubt sind H:G (ganze Zahlen), a (ausgefallen) und "
               "v (verlegt)."
            << ""
            << "";
        QTest::newRow("half a score")
            << "3:" << 1
            << "„3:“ ist kein Ergebnis: Heim- und Gasttore müssen ganze Zahlen von 0 bis "
               "999 sein."
            << ""
            << "";
        QTest::newRow("not a number")
            << "2:x" << 1
            << "„2:x“ ist kein Ergebnis: Heim- und Gasttore müssen ganze Zahlen von 0 bis "
               "999 sein."
            << ""
            << "";
        QTest::newRow("unknown game") << "1:0" << 77 << "Im Spielplan 1 gibt es kein Spiel mit der Nummer 77."
                                      << ""
                                      << "";
        // Game number 2 is given twice by an UPDATE in the test itself. The function refuses
        // because it can't tell which of the two games is meant.
        QTest::newRow("number twice")
            << "1:0" << 2
            << "Im Spielplan 1 ist die Spielnummer 2 mehrfach vergeben; das Ergebnis wurde "
               "nicht gespeichert."
            << ""
            << "";
    }
    void ergebnisEintragen() {
        QFETCH(QString, ergebnis);
        QFETCH(int, spielNr);
        QFETCH(QString, error);
        QFETCH(QString, values);
        QFETCH(QString, recorded);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const kbtest::Plan p = kbtest::makePlan(4, 3);
        // The expected messages and the key '1/1' contain the plan number as fixed text, so the
        // test stops here if the plan gets another one.
        QCOMPARE(p.id, 1);
        // Turns game 3 into a second game 2 for the row "number twice"; game 1, used by the valid
        // rows, stays unique.
        kbtest::exec("UPDATE Spielplan SET SpielNr = 2 WHERE SpielNr = 3");
        const kb::Status s = kb::league::ergebnisEintragen(p.id, spielNr, ergebnis);
        QCOMPARE(s.error(), error);
        if (error.isEmpty()) {
            QCOMPARE(stored(p.id, spielNr), values);
            QVERIFY(!standingsLine(p.id, 1).isEmpty());
            QCOMPARE(changeRecord(), QStringList{"'1/1','Ergebnis','','" + recorded + "'"});
        } else {
            // Looks at all games, not just the one addressed, so a result written to a wrong game
            // would be noticed as well.
            QCOMPARE(scalar("SELECT COUNT(*) FROM Spielplan WHERE ToreV1 <> -1").toInt(), 0);
            QCOMPARE(changeRecord(), QStringList());
        }
    }

    // A save writes a row of the record per game whose result changes, the stored result as old
    // value; a game typed as it is stored adds none.
    void saveRecordsChanges() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const kbtest::Plan p = kbtest::makePlan(4, 3);
        // setResult writes to the game without adding to the record: the check below finds only
        // the two rows that come from the save.
        QVERIFY(kbtest::setResult(p.id, 1, 4, 2));
        QVERIFY(kbtest::setResult(p.id, 3, 1, 1));
        // Game 1 changes from 4:2 to 2:0 and game 2 gets its first entry. For game 3, "01" and "1"
        // are the same goals as the stored 1:1, so the leading zero doesn't count as a change.
        const kb::Status s = ErgebnisseSpeichern(
            p.id, 3, {input(p.id, 1, "2", "0"), input(p.id, 2, "verl.", ""), input(p.id, 3, "01", "1")});
        QVERIFY2(s.ok(), qPrintable(s.error()));
        const QString plan = QString::number(p.id);
        QCOMPARE(changeRecord(), (QStringList{"'" + plan + "/1','Ergebnis','4:2','2:0'",
                                              "'" + plan + "/2','Ergebnis','','verl.'"}));
        // All rows written by one save carry the same time and user, so just one distinct
        // combination is left.
        QCOMPARE(scalar("SELECT COUNT(DISTINCT Zeit || Benutzer) FROM Protokoll").toInt(), 1);
    }

    // Another official, a second program, enters the result of a game while this one shows it:
    // the save stops naming both results and who entered the other, and writes nothing; keeping
    // one's own input or taking the other's then loses neither, and the record tells both.
    void otherOfficialChangedTheGame_data() {
        QTest::addColumn<bool>("keepMine");
        QTest::newRow("keep mine") << true;
        QTest::newRow("take theirs") << false;
    }
    void otherOfficialChangedTheGame() {
        QFETCH(bool, keepMine);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const kbtest::Plan p = kbtest::makePlan(4, 3);
        const QString plan = QString::number(p.id);
        QVERIFY(kbtest::setResult(p.id, 1, 1, 0));
        QVERIFY(TabellenBerechnen(p.id, 1, 3).ok());
        // What this official saw and typed: game 1 was 1:0, game 2 had no result.
        ResultInput mine = input(p.id, 1, "2", "1"), second = input(p.id, 2, "0", "0");
        // The save compares seen with what is stored at that moment; a difference means that
        // someone else was faster. A null string stands for a game seen without a result.
        mine.seen = QStringLiteral("1:0");
        second.seen = QString();
        // Runs as a process of its own on the same folder. It has to come after the typed rows are
        // built, so that their seen values are out of date for game 1.
        const kbtest::ToolRun other = kbtest::kbtool(pf, {"ergebnis", plan, "1", "3:1"});
        QVERIFY2(other.code == 0, qPrintable(other.err));
        // The tool's user name is read back, not fixed in the test, and is then expected in both
        // the conflict's stamp and the message.
        const QString user = scalar("SELECT Benutzer FROM Protokoll").toString();
        QVERIFY(!user.isEmpty());
        const QStringList theirs{"'" + plan + "/1','Ergebnis','1:0','3:1'"};
        QCOMPARE(changeRecord(), theirs);
        const QString storedTheirs = stored(p.id, 1);

        QList<ResultConflict> conflicts;
        const kb::Status s = ErgebnisseSpeichern(p.id, 3, {mine, second}, nullptr, &conflicts);
        QVERIFY(!s.ok());
        QCOMPARE(conflicts.size(), 1);
        QCOMPARE(conflicts[0].spielNr, 1);
        QCOMPARE(conflicts[0].typed, "2:1");
        QCOMPARE(conflicts[0].stored, "3:1");
        QCOMPARE(conflicts[0].storedCells, (ResultCells{"3", ":", "1"}));
        QCOMPARE(conflicts[0].stamp.benutzer, user);
        // Date and time vary from run to run, so only their form is checked. The user name is
        // escaped because it may hold characters with a meaning in a pattern. The anchors at both
        // ends make sure that no second game is named.
        const QRegularExpression named("^Die Ergebnisse wurden nicht gespeichert: inzwischen wurde ein "
                                       "Spiel anders gespeichert, als Sie es gesehen haben.\n\nSpiel 1: "
                                       "Ihre Eingabe 2:1, gespeichert 3:1 von „" +
                                       QRegularExpression::escape(user) +
                                       "“ am \\d\\d\\.\\d\\d\\.\\d{4} um \\d\\d:\\d\\d Uhr$");
        QVERIFY2(named.match(s.error()).hasMatch(), qPrintable(s.error()));
        // Nothing written, the game without conflict neither.
        QCOMPARE(stored(p.id, 1), storedTheirs);
        QCOMPARE(stored(p.id, 2), "-1/-1 -1/-1 -1/-1 -1/-1 0/0  0");
        QCOMPARE(changeRecord(), theirs);

        // Taking the other's result simply means leaving one's own row out; game 2 is saved either
        // way.
        QList<ResultInput> decided{second};
        if (keepMine) {
            // Keeping one's own input means confirming that the other result is now known. With
            // seen at 3:1, equal to the stored value, the next save finds no conflict and writes
            // 2:1.
            mine.seen = conflicts[0].stored;
            decided.prepend(mine);
        }
        // The list still holds the conflict of the first try, so the check for an empty list also
        // shows that a save clears it.
        const kb::Status again = ErgebnisseSpeichern(p.id, 3, decided, nullptr, &conflicts);
        QVERIFY2(again.ok(), qPrintable(again.error()));
        QVERIFY(conflicts.isEmpty());
        QCOMPARE(stored(p.id, 1), keepMine ? "2/1 2/1 2/1 1/2 3/0 2 : 1 0" : storedTheirs);
        QCOMPARE(stored(p.id, 2), "0/0 0/0 0/0 0/0 1/1 0 : 0 0");
        QStringList record = theirs;
        // The old value is the other official's 3:1, not the 1:0 first seen, so the record forms
        // an unbroken chain from 1:0 to 3:1 to 2:1.
        if (keepMine)
            record << "'" + plan + "/1','Ergebnis','3:1','2:1'";
        record << "'" + plan + "/2','Ergebnis','','0:0'";
        QCOMPARE(changeRecord(), record);
        // The stored standings are those of a fresh computation.
        const QString saved = standingsLine(p.id, 1);
        QVERIFY(TabellenBerechnen(p.id, 1, 3).ok());
        QCOMPARE(standingsLine(p.id, 1), saved);
    }

    // A save of another program that comes while this one saves a game of the same plan waits for
    // it: its standings then count both games, as a fresh computation does.
    void savesOfOnePlanWaitForEachOther() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const kbtest::Plan p = kbtest::makePlan(4, 3);
        QVERIFY(TabellenBerechnen(p.id, 1, 3).ok());
        QProcess other;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the other program to this test's folder; without it the tool would not work on
        // the same database. The rest of the environment is passed on, since the one set here
        // replaces what the process would inherit.
        env.insert("KADERBLATT_HOME", pf.dir.path());
        other.setProcessEnvironment(env);
        // The order matters: lock the plan, write game 2, compute the standings, and only then let
        // the other program start. If that one didn't wait, its standings would be computed
        // without the still uncommitted 0:4.
        const kb::Status saved = kb::Database::transaction([&]() -> kb::Status {
            if (kb::Status s = lockPlan(p.id); !s.ok())
                return s;
            if (!kbtest::setResult(p.id, 2, 0, 4))
                return kb::Status::failure("setResult");
            // The variant for use within an open transaction, so that result and standings are
            // committed together.
            if (kb::Status s = TabellenBerechnenInTransaction(p.id, 1, 3); !s.ok())
                return s;
            // The other program starts and reaches its save while this one is still open.
            other.start(KBTOOL, {"ergebnis", QString::number(p.id), "1", "3:1"});
            other.waitForStarted();
            // Holds the transaction open for two seconds, giving the other program time to arrive
            // at its save. With an immediate commit the two saves would just follow one another.
            QTest::qWait(2000);
            return kb::Status::success();
        });
        QVERIFY2(saved.ok(), qPrintable(saved.error()));
        // Must stay outside the transaction: the other program can finish only after the lock is
        // released, so waiting for it inside would block both.
        QVERIFY(other.waitForFinished(60000));
        QVERIFY2(other.exitCode() == 0, other.readAllStandardError().constData());
        QCOMPARE(stored(p.id, 1), "3/1 3/1 3/1 1/3 3/0 3 : 1 0");
        QCOMPARE(stored(p.id, 2), "0/4 0/4 0/4 4/0 0/3 0 : 4 0");
        // Read before the fresh computation below, which overwrites the stored standings with its
        // own.
        const QString line = standingsLine(p.id, 1);
        QVERIFY(TabellenBerechnen(p.id, 1, 3).ok());
        QCOMPARE(line, standingsLine(p.id, 1));
    }

    // Typed as the other official stored it meanwhile: no conflict, and nothing written twice.
    void sameResultAsTheOtherOfficial() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const kbtest::Plan p = kbtest::makePlan(4, 3);
        const QString plan = QString::number(p.id);
        ResultInput mine = input(p.id, 1, "3", "1");
        // Seen without a result, while 3:1 is stored by the time of the save. The difference alone
        // is no conflict, because the typed result equals the stored one.
        mine.seen = QString();
        const kbtest::ToolRun other = kbtest::kbtool(pf, {"ergebnis", plan, "1", "3:1"});
        QVERIFY2(other.code == 0, qPrintable(other.err));
        QList<ResultConflict> conflicts;
        const kb::Status s = ErgebnisseSpeichern(p.id, 3, {mine}, nullptr, &conflicts);
        QVERIFY2(s.ok(), qPrintable(s.error()));
        QVERIFY(conflicts.isEmpty());
        // The single row comes from the tool; this program's save finds nothing to change and adds
        // none.
        QCOMPARE(changeRecord(), QStringList{"'" + plan + "/1','Ergebnis','','3:1'"});
    }
};

// Supplies the main function that runs the tests. The class is declared in a source file with
// Q_OBJECT, so its generated moc code has to be included below, after the declaration.
QTEST_MAIN(TestResults)
#include "tst_results.moc"
