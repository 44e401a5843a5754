/*
 * Checks the printed fixtures list and the results and standings report, from the rows built for
 * them to the text of the finished PDF. The report tests open a ProgramFolder, create a plan,
 * change it with plain SQL, fill an Auswahl and pass it to SpielplanDruck or ErgTabDruck together
 * with a DruckStaffel. After aufbauen the rows lie in the scratch table Temp, where listOrder and
 * column read them back, so those two make sense only after it has run. The report from
 * vorbereiten goes through renderedText, which leaves out.pdf in the test's folder and returns its
 * text.
 */
#include "league/leaguetest.h"
#include "league/spielplandruck.h"
#include "league/standings.h"
#include "league/tiebreak.h"
#include "report/printtest.h"

using namespace kb;
using kbtest::scalar;

namespace {

// The name list starts with an empty entry, so that index and team number agree: teamNames[1] is
// "Team 1". Team numbers count from 1 throughout.
DruckStaffel staffel(const kbtest::Plan &p) {
    DruckStaffel s{p.id, "Kreisliga Test", "2017/2018", "S", p.matchdays, p.teams, 1, 1, 1, 1, {QString()}};
    for (int t = 1; t <= p.teams; ++t)
        s.teamNames << "Team " + QString::number(t);
    return s;
}

// Six matchdays of four teams: game 2 cancelled and set anew after the last matchday, game 7 cancelled
// and games 3 and 5 postponed, all three set anew between matchdays 4 and 5; two extra dates.
kbtest::Plan season() {
    // Four teams give two games per matchday, so game n belongs to matchday (n + 1) / 2: games 3
    // and 4 to matchday 2, game 7 to matchday 4. The expected orders and groups below rest on this
    // numbering.
    const kbtest::Plan p = kbtest::makePlan(4, 6);
    // The same negative code goes into both goal columns; -5 is printed as "ausg." and -3 as
    // "verl.". The new date alone does not mark a game as set anew in these tests, the code does.
    kbtest::exec(
        "UPDATE Spielplan SET ToreV1 = -5, ToreV2 = -5, DatumAngesetzt = '2017-09-30' WHERE SpielNr = 2");
    kbtest::exec(
        "UPDATE Spielplan SET ToreV1 = -5, ToreV2 = -5, DatumAngesetzt = '2017-09-07' WHERE SpielNr = 7");
    kbtest::exec(
        "UPDATE Spielplan SET ToreV1 = -3, ToreV2 = -3, DatumAngesetzt = '2017-09-05' WHERE SpielNr = 3");
    // Game 5 is the one given a time of its own. Its date is a day after that of game 3, which
    // lets the tests tell sorting by time from sorting by date.
    kbtest::exec(
        "UPDATE Spielplan SET ToreV1 = -3, ToreV2 = -3, DatumAngesetzt = '2017-09-06', Zeit = '14:00' "
        "WHERE SpielNr = 5");
    // The two extra dates run against their matchdays: the one of matchday 2 (20.09.) is later
    // than the one of matchday 6 (from 18.09.). Sorting by matchday and by date therefore gives
    // different results.
    kbtest::exec("INSERT INTO Termine (PlanID, Spieltag, Typ, Datum, Bezeichnung) VALUES (?, 2, 'N', "
                 "'2017-09-20', 'Nachholtermin')",
                 {p.id});
    kbtest::exec(
        "INSERT INTO Termine (PlanID, Spieltag, Typ, Datum, DatumBis, Bezeichnung) VALUES (?, 6, 'N', "
        "'2017-09-18', '2017-09-19', 'Pokalwoche')",
        {p.id});
    return p;
}

// The fixtures list in list order: game number and kind ("n" for an extra date).
QString listOrder() {
    // A failed read comes back as text instead of a list, so the comparison in the calling test
    // fails and shows the error.
    Result<ReportDataset> ds = ReportOutput::readDataset(ReportOutput::Scratch::Temp);
    if (!ds)
        return "<error: " + ds.error() + '>';
    QStringList out;
    // Extra dates have no game number, which is why they appear as a bare "n", while a game reads
    // for example "7a": number 7, cancelled.
    const int nr = ds->columns.indexOf("SpielNr"), kind = ds->columns.indexOf("Ausg");
    for (int r = 0; r < ds->rows.size(); ++r)
        out << ds->text(r, nr) + ds->text(r, kind);
    return out.join(u' ');
}

// Values of one column in list order, joined by '|'. Empty cells keep their place, so section('|',
// i, i) picks out the cell of row i, counted from 0.
QString column(const char *name) {
    Result<ReportDataset> ds = ReportOutput::readDataset(ReportOutput::Scratch::Temp);
    if (!ds)
        return "<error: " + ds.error() + '>';
    QStringList out;
    const int c = ds->columns.indexOf(QLatin1String(name));
    for (int r = 0; r < ds->rows.size(); ++r)
        out << ds->text(r, c);
    return out.join(u'|');
}

} // namespace

// Qt Test runs the private slots in order of declaration and calls a slot once for each row that
// its _data partner supplies. The tests keep no members, so what one needs it has to set up
// itself.
class TestSpielplanDruck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The values streamed into a row must follow the order and types of the addColumn calls, and
    // the names must match those in QFETCH; both are checked only at run time.
    void fixturesOrder_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("chrono");
        QTest::addColumn<int>("von");
        QTest::addColumn<int>("bis");
        QTest::addColumn<bool>("dateRange");
        QTest::addColumn<QString>("order");
        // One group per row of the list. Games of a matchday share a number and a run of placed
        // games is numbered in between. An extra date takes the group its matchday ends in, then a
        // comma and a running number over the extra dates: "2,01|6,02" is the first one after
        // group 2 and the second after group 6.
        QTest::addColumn<QString>("groups");
        QTest::newRow("matchdays, as entered, everything")
            << 0 << false << 1 << 6 << false << "1z 2a 3v 4z 5v 6z 7a 8z 9z 10z 11z 12z n n"
            << "1|1|2|2|3|3|4|4|5|5|6|6|2,01|6,02";
        // Placed by new date: cancelled before postponed, postponed by game number, and from outside the
        // range.
        QTest::newRow("matchdays 3 to 5, placed chronologically")
            << 0 << true << 3 << 5 << false << "6z 8z 7a 3v 5v 9z 10z 2a n"
            << "1|2|3|4|5|6|6|7|4,01";
        // Game 5 (06.09., 14:00) comes before game 3 (05.09.), so the time decides here and not
        // the date. The extra date of matchday 2 follows game 3, that matchday's only game in the
        // list: game 3 moves from group 4 to group 5, and the extra date from 4,01 to 5,01.
        // Matchday 6 has no game in the range, so its extra date is left out.
        QTest::newRow("by date and time: postponed games by time")
            << 1 << true << 3 << 5 << false << "6z 8z 7a 5v 3v 9z 10z 2a n"
            << "1|2|3|4|5|6|6|7|5,01";
        // Both extra dates lie after 09.09. and drop out, whereas game 2 stays in although its new
        // date, 30.09., is also outside the range.
        QTest::newRow("matchday dates 26.08. to 09.09.")
            << 2 << true << 0 << 0 << true << "6z 8z 7a 3v 5v 9z 10z 2a"
            << "1|2|3|4|5|6|6|7";
        // Games of a matchday by their set dates; extra dates by date.
        QTest::newRow("matchday dates, by date and time, all")
            << 3 << false << 0 << 0 << false << "1z 2a 4z 3v 6z 5v 8z 7a 9z 10z 11z 12z n n"
            << "1|1|2|2|3|3|4|4|5|5|6|6|6,01|2,02";
    }
    void fixturesOrder() {
        QFETCH(int, mode);
        QFETCH(bool, chrono);
        QFETCH(int, von);
        QFETCH(int, bis);
        QFETCH(bool, dateRange);
        QFETCH(QString, order);
        QFETCH(QString, groups);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const kbtest::Plan p = season();
        SpielplanDruck::Auswahl a;
        a.sortierung = mode;
        a.chronologisch = chrono;
        a.von = von;
        a.bis = bis;
        a.datumsbereich = dateRange;
        a.datumVon = dateRange ? QDate(2017, 8, 26) : QDate(2017, 8, 12);
        a.datumBis = dateRange ? QDate(2017, 9, 9) : QDate(2017, 9, 20);
        // The order of rows is compared first, since the groups in the next check are read by
        // position and mean little if the rows have moved.
        const Status s = SpielplanDruck::aufbauen(staffel(p), a);
        QVERIFY2(s.ok(), qPrintable(s.error()));
        QCOMPARE(listOrder(), order);
        QCOMPARE(column("Gruppe"), groups);
    }

    // With matchday 3 as the whole range, every placed game falls after it. They then stand as
    // cancelled by number (2, 7) and postponed by number (3, 5), although game 2 has the latest
    // date of the four.
    void placedRowsAndBlanks() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const kbtest::Plan p = season();
        // SR8 has an empty first name, to show that the comma is then left out ("Meier"). SR9,
        // used below, is deliberately not entered here.
        kbtest::exec("INSERT INTO Schiri (SRNummer, SRName, SRVorname) VALUES ('SR7', 'Schmidt', 'Karl'), "
                     "('SR8', 'Meier', '')");
        kbtest::exec(
            "UPDATE Spielplan SET SchiriNr = 'SR7', Linie1 = 'SR8', Linie2 = 'SR9' WHERE SpielNr = 6");
        SpielplanDruck::Auswahl a;
        a.chronologisch = true;
        a.von = 3;
        a.bis = 3;
        QVERIFY(SpielplanDruck::aufbauen(staffel(p), a).ok());
        // Game 6 with its referee, a known and an unknown assistant; the placed games without dates.
        QCOMPARE(listOrder(), "6z 2a 7a 3v 5v n");
        // Lines to be filled in by hand: 18 underscores for a name, 9 for a number. Games get them
        // where nothing is known; the extra date, last in the list, stays empty instead.
        const QString noName(18, '_'), noNumber(9, '_');
        QCOMPARE(column("Schiri"),
                 QStringList({"Schmidt, Karl", noName, noName, noName, noName, ""}).join('|'));
        QCOMPARE(column("SRNummer"),
                 QStringList({"SR7", noNumber, noNumber, noNumber, noNumber, ""}).join('|'));
        QCOMPARE(column("A1Name").section('|', 0, 0), "Meier");
        // An assistant who is not in Schiri keeps the number given in the plan, and only the name
        // becomes a line to fill in.
        QCOMPARE(column("A2Nummer").section('|', 0, 0), "SR9");
        QCOMPARE(column("A2Name").section('|', 0, 0), noName);
        QCOMPARE(column("A1Nummer").section('|', 1, 1), noNumber);
        // Placed games show the reason in the score column, and the open game 6 shows a blank
        // score. The trailing '|' belongs to the extra date, whose cell is empty.
        QCOMPARE(column("Erg"), "__ : __|ausg.|ausg.|verl.|verl.|");
        // Placed games carry no matchday date, because they stand outside their own matchday;
        // their new date is in Datum, checked next.
        QCOMPARE(column("SpTagDat"), "26.08.2017|||||20.09.2017");
        QCOMPARE(column("Datum"), "27.08.2017|30.09.2017|07.09.2017|05.09.2017|06.09.2017|20.09.2017");
        // The extra date of 20.09. was entered without DatumBis, and its row holds "x" just as the
        // games do.
        QCOMPARE(column("DatumBis"), "x|x|x|x|x|x");
    }

    // The five codes fit 1 + 4 * datumZeit + schiri, with 12 added when hyphens are off. For the
    // last row that is 1 + 8 + 3 + 12 = 24. Changing the number of choices in either setting would
    // shift the codes.
    void zeile_data() {
        QTest::addColumn<int>("datumZeit");
        QTest::addColumn<int>("schiri");
        QTest::addColumn<bool>("bindestriche");
        QTest::addColumn<int>("code");
        QTest::newRow("date and time, nothing else") << 0 << 0 << true << 1;
        QTest::newRow("referees and pitches") << 0 << 1 << true << 2;
        QTest::newRow("time, pitches") << 1 << 3 << true << 8;
        QTest::newRow("neither, nothing") << 2 << 0 << true << 9;
        QTest::newRow("neither, pitches, no hyphens") << 2 << 3 << false << 24;
    }
    // Needs no database or folder, as the code depends on the selection alone.
    void zeile() {
        QFETCH(int, datumZeit);
        QFETCH(int, schiri);
        QFETCH(bool, bindestriche);
        QFETCH(int, code);
        SpielplanDruck::Auswahl a;
        a.datumZeit = datumZeit;
        a.schiri = schiri;
        a.bindestriche = bindestriche;
        QCOMPARE(SpielplanDruck::zeile(a), code);
    }

    void maxGeladen() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const kbtest::Plan p = season();
        // Game 7 of matchday 4 already carries -5 and games 3 and 5 carry -3, yet the answer is 1:
        // these codes do not count as a loaded result.
        QCOMPARE(SpielplanDruck::maxGeladen(p.id).value(), 1);
        // Game 6 belongs to matchday 3, so a single result there lifts the value to 3, even though
        // matchday 2 has none.
        QVERIFY(kbtest::setResult(p.id, 6, 1, 0));
        QCOMPARE(SpielplanDruck::maxGeladen(p.id).value(), 3);
        // Unlike -5 and -3, a -7 does count, and in ToreV2 alone: game 8 is in matchday 4.
        kbtest::exec("UPDATE Spielplan SET ToreV2 = -7 WHERE SpielNr = 8");
        QCOMPARE(SpielplanDruck::maxGeladen(p.id).value(), 4);
        QVERIFY(SpielplanDruck::spieltagDatenVollstaendig(p.id).value());
        // The empty Typ limits the change to the matchday's own row. The extra date of matchday 6
        // has Typ 'N' and keeps its date, so it is the missing matchday date that makes the data
        // incomplete.
        kbtest::exec("UPDATE Termine SET Datum = NULL WHERE Spieltag = 6 AND Typ = ''");
        QVERIFY(!SpielplanDruck::spieltagDatenVollstaendig(p.id).value());
    }

    void fixturesPdf() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        // Templates have to be in place before vorbereiten, which the tests that only build rows
        // or codes do without.
        kbtest::installTemplates(pf.folders);
        const kbtest::Plan p = season();
        SpielplanDruck::Auswahl a;
        a.chronologisch = true;
        a.von = 1;
        a.bis = 6;
        a.schiri = 1;
        a.verein = "Team 2";
        const Result<PreparedReport> report =
            SpielplanDruck::vorbereiten(pf.session.reportContext(), staffel(p), a);
        // Stops the test on a failed report before report-> reads its value.
        QVERIFY2(report.ok(), qPrintable(report.error()));
        QVERIFY(report->landscape);
        const QString text = kbtest::renderedText(report, pf.dir.path());
        // Extra dates follow the last group of their matchday; placed games sit between the matchdays.
        QVERIFY2(
            kbtest::inOrder(text, {"Spielplan Kreisliga Test", "Spielzeit 2017/2018", "1. Spieltag",
                                   "4. Spieltag", "Neu angesetzte ausgefallene Spiele", "07.09.2017",
                                   "Neu angesetzte verlegte Spiele", "05.09.2017",
                                   "weiterer Termin: 20.09.2017", "06.09.2017", "5. Spieltag", "6. Spieltag",
                                   "weiterer Termin: 18.09.2017 bis 19.09.2017 Pokalwoche", "30.09.2017"}),
            qPrintable(text));
        // Placed games of one kind following each other share their heading.
        QCOMPARE(text.count("Neu angesetzte verlegte Spiele"), 1);
        // Game 7 is placed between matchdays 4 and 5 and game 2 after matchday 6, so their heading
        // appears twice. Games 3 and 5 share one, even with the extra date of 20.09. printed
        // between them.
        QCOMPARE(text.count("Neu angesetzte ausgefallene Spiele"), 2);
        QVERIFY2(text.contains("__ : __") && text.contains(QString(18, '_')), qPrintable(text));
        // KB_KEEP_PDF names a folder to keep the PDF for viewing. QFile::copy does not overwrite,
        // so an older copy has to be removed first to see the new one.
        if (qEnvironmentVariableIsSet("KB_KEEP_PDF"))
            QFile::copy(pf.dir.path() + "/out.pdf", qEnvironmentVariable("KB_KEEP_PDF") + "/spielplan.pdf");
    }

    // With referees each game takes two lines (referee, then assistants); a page ends between games.
    void twoLineRowsStayWhole() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        kbtest::installTemplates(pf.folders);
        // 18 teams over 34 matchdays make 9 * 34 = 306 games, enough to force many page breaks.
        const kbtest::Plan p = kbtest::makePlan(18, 34);
        // Referee "Rn" on the first line of game n, assistant "An" on its second.
        QVERIFY(kb::Database::transaction([&]() -> kb::Status {
                    // The loop needs game numbers that run from 1 without gaps, since MAX(SpielNr)
                    // serves as the number of games.
                    const int games = scalar("SELECT MAX(SpielNr) FROM Spielplan").toInt();
                    for (int n = 1; n <= games; ++n) {
                        kbtest::exec("INSERT INTO Schiri (SRNummer, SRName) VALUES (?, ?)",
                                     QVariantList{QString::number(n), QStringLiteral("R%1").arg(n)});
                        // Adding 5000 keeps the assistants' numbers clear of the referees', which
                        // end at 306. Game 12 thus has referee 12, "R12", and assistant 5012,
                        // "A12".
                        kbtest::exec("INSERT INTO Schiri (SRNummer, SRName) VALUES (?, ?)",
                                     QVariantList{QString::number(5000 + n), QStringLiteral("A%1").arg(n)});
                    }
                    // Numbers are cast to text to match the strings stored in SRNummer.
                    kbtest::exec("UPDATE Spielplan SET SchiriNr = CAST(SpielNr AS TEXT), Linie1 = CAST(5000 "
                                 "+ SpielNr AS TEXT)");
                    return kb::Status::success();
                }).ok());
        SpielplanDruck::Auswahl a;
        a.von = 1;
        a.bis = p.matchdays;
        a.schiri = 1;
        const QString text = kbtest::renderedText(
            SpielplanDruck::vorbereiten(pf.session.reportContext(), staffel(p), a), pf.dir.path());
        if (qEnvironmentVariableIsSet("KB_KEEP_PDF"))
            QFile::copy(pf.dir.path() + "/out.pdf",
                        qEnvironmentVariable("KB_KEEP_PDF") + "/spielplan-lang.pdf");
        // Form feeds separate the pages. The empty part after the last one is skipped so that it
        // does not count as a page.
        const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
        // Laid out, each row's text stays on one line in page order.
        const QStringList laidOut =
            kbtest::pdfText(pf.dir.path() + "/out.pdf", true).split(u'\f', Qt::SkipEmptyParts);
        // Page i has to be the same page in both texts, because the loop uses one index for the
        // two.
        QCOMPARE(laidOut.size(), pages.size());
        // On a single page the checks in the loop would hold trivially, so several page breaks are
        // required first.
        QVERIFY2(pages.size() > 5, qPrintable(text.left(2000)));
        // The word boundaries keep the pattern to whole marks such as "R12" or "A12"; the captured
        // number ties the two lines of a game together.
        static const QRegularExpression mark(QStringLiteral("\\b([RA])(\\d+)\\b"));
        static const QRegularExpression matchday(QStringLiteral("\\d+\\. Spieltag"));
        int seen = 0;
        for (qsizetype i = 0; i < pages.size(); ++i) {
            // If a page break split game 12, "R12" would be on one page and "A12" on the next, and
            // the two sets would differ on both pages.
            QSet<QString> referees, assistants;
            for (const QRegularExpressionMatch &m : mark.globalMatch(pages[i]))
                (m.captured(1) == u"R" ? referees : assistants) << m.captured(2);
            QVERIFY2(referees == assistants, qPrintable(QStringLiteral("page %1:\n").arg(i + 1) + pages[i]));
            // A matchday heading never ends a page: a game follows it on the same page.
            const qsizetype heading = laidOut[i].lastIndexOf(matchday);
            // Only the last heading on the page matters, as any earlier one has later text below
            // it. indexOf gives -1 when no mark follows, which is never greater than heading, so a
            // heading left alone at the foot fails.
            if (heading >= 0)
                QVERIFY2(
                    laidOut[i].indexOf(mark, heading) > heading,
                    qPrintable(QStringLiteral("page %1 ends with:\n").arg(i + 1) + laidOut[i].right(600)));
            seen += int(referees.size());
        }
        // Two empty sets are equal too, so the page check alone would pass if no mark were found.
        // The sum over the pages has to reach the number of games, which also shows a game that is
        // missing or printed on two pages.
        QCOMPARE(seen, scalar("SELECT COUNT(*) FROM Spielplan").toInt());
    }

    // The rows show what anzeige selects: 0 prints results and standings, 1 results only, 2
    // standings only.
    void resultsAndStandings_data() {
        QTest::addColumn<int>("anzeige");
        QTest::addColumn<bool>("letzter");
        QTest::addColumn<QStringList>("inOrder");
        QTest::addColumn<QStringList>("absent");
        // pdftotext reads a centred "3 : 1" as "3:1".
        QTest::newRow("last matchday, both")
            << 0 << true
            << QStringList{"Ergebnisse 2. Spieltag", "3:1", "Tabelle nach dem 2. Spieltag", "Aufstieg"}
            << QStringList{"1. Spieltag"};
        QTest::newRow("range, results only")
            << 1 << false << QStringList{"Ergebnisse 1. Spieltag", "2:0", "Ergebnisse 2. Spieltag", "3:1"}
            << QStringList{"Tabelle nach"};
        QTest::newRow("range, standings only")
            << 2 << false << QStringList{"Tabelle nach dem 1. Spieltag", "Tabelle nach dem 2. Spieltag"}
            << QStringList{"Ergebnisse 1. Spieltag", "Ergebnisse 2. Spieltag"};
    }
    void resultsAndStandings() {
        QFETCH(int, anzeige);
        QFETCH(bool, letzter);
        QFETCH(QStringList, inOrder);
        QFETCH(QStringList, absent);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        kbtest::installTemplates(pf.folders);
        const kbtest::Plan p = kbtest::makePlan(4, 3);
        // Game 1 is in matchday 1 and game 3 in matchday 2; matchday 3 stays without a result.
        // Results go in before TabellenBerechnen, so that the standings it works out include them.
        QVERIFY(kbtest::setResult(p.id, 1, 2, 0));
        QVERIFY(kbtest::setResult(p.id, 3, 3, 1));
        QVERIFY(league::TabellenBerechnen(p.id, 1, 3).ok());
        ErgTabDruck::Auswahl a;
        a.anzeige = anzeige;
        a.letzter = letzter;
        a.maxGeladen = SpielplanDruck::maxGeladen(p.id).value();
        // With letzter set, this value picks the matchday to print, and von and bis below do not
        // widen it: matchday 2 alone appears.
        QCOMPARE(a.maxGeladen, 2);
        a.von = 1;
        a.bis = 2;
        a.eigener = "Team 1";
        a.datumZeit = false;
        const Result<PreparedReport> report =
            ErgTabDruck::vorbereiten(pf.session.reportContext(), staffel(p), a);
        QVERIFY2(report.ok(), qPrintable(report.error()));
        // The scratch tables as specified: scores as text with their codes, the visibility code.
        QCOMPARE(
            scalar("SELECT COUNT(*) FROM " + ReportOutput::tableName(ReportOutput::Scratch::Temp)).toInt(),
            letzter ? 2 : 4);
        QCOMPARE(scalar("SELECT MIN(Sichtbar) FROM " + ReportOutput::tableName(ReportOutput::Scratch::Temp))
                     .toInt(),
                 2);
        // Temp1 holds one row per team and matchday. Both counts are the same for each anzeige
        // value, so the choice affects what is printed and not what is stored.
        QCOMPARE(
            scalar("SELECT COUNT(*) FROM " + ReportOutput::tableName(ReportOutput::Scratch::Temp1)).toInt(),
            letzter ? 4 : 8);
        const QString text = kbtest::renderedText(report, pf.dir.path());
        QVERIFY2(kbtest::inOrder(text, inOrder), qPrintable(text));
        // inOrder cannot show that something extra was printed, so words that must not appear are
        // looked for one by one.
        for (const QString &word : absent)
            QVERIFY2(!text.contains(word), qPrintable(word + " in\n" + text));
        if (qEnvironmentVariableIsSet("KB_KEEP_PDF"))
            QFile::copy(pf.dir.path() + "/out.pdf",
                        qEnvironmentVariable("KB_KEEP_PDF") + "/ergtab" + QString::number(anzeige) + ".pdf");
    }

    // Below each printed table: a footnote per row placed above the next one by the games among
    // level teams (only under that rule), and a line per team with a deduction or correction.
    void standingsNotes_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("abzug");
        QTest::addColumn<int>("anzeige");
        QTest::addColumn<QStringList>("inOrder");
        QTest::addColumn<QStringList>("absent");
        // Adler and Bären are level on points. Direct comparison puts Bären first with one
        // footnote, so a second mark must not appear; in the next row goal difference puts Adler
        // first and no footnote is due.
        QTest::newRow("direct comparison")
            << "direkter-vergleich" << 0 << 2
            << QStringList{"Tabelle nach dem 2. Spieltag", "FC Bären \u00b9", "SV Adler", "TuS Cobras",
                           "\u00b9 FC Bären: Vor SV Adler"}
            << QStringList{"*", "\u00b2"};
        QTest::newRow("goal difference")
            << "tordifferenz" << 0 << 2 << QStringList{"SV Adler", "FC Bären", "TuS Cobras"}
            << QStringList{"\u00b9", "*"};
        QTest::newRow("deduction") << "tordifferenz" << 3 << 0
                                   << QStringList{"Tabelle nach dem 2. Spieltag", "TuS Cobras *",
                                                  "* TuS Cobras: 3 Punkte abgezogen."}
                                   << QStringList{"\u00b9"};
        QTest::newRow("both") << "direkter-vergleich" << 3 << 2
                              << QStringList{"FC Bären \u00b9", "TuS Cobras *",
                                             "\u00b9 FC Bären: Vor SV Adler",
                                             "* TuS Cobras: 3 Punkte abgezogen."}
                              << QStringList{"\u00b2"};
        // Both causes for a note are present, but without a printed table neither mark nor text
        // may appear.
        QTest::newRow("results only")
            << "direkter-vergleich" << 3 << 1 << QStringList{"Ergebnisse 2. Spieltag"}
            << QStringList{"\u00b9", "*", "Punkte abgezogen"};
    }
    void standingsNotes() {
        QFETCH(QString, rule);
        QFETCH(int, abzug);
        QFETCH(int, anzeige);
        QFETCH(QStringList, inOrder);
        QFETCH(QStringList, absent);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        kbtest::installTemplates(pf.folders);
        const int plan = kbtest::levelOnPointsPlan();
        // StaffNr 3 is "TuS Cobras" in the name list below. An abzug of 0 must leave the table
        // without a "*".
        kbtest::exec("UPDATE StVereine SET Abzug = ? WHERE PlanID = ? AND StaffNr = 3", {abzug, plan});
        QVERIFY(league::setPlanTieBreak(plan, league::tieBreakFromName(rule).value()).ok());
        // The leading empty name again makes index and StaffNr agree; the notes name the teams
        // from this list, so its order must fit the plan's numbering.
        const DruckStaffel s{plan,
                             "Kreisliga Gleichstand",
                             "2017/2018",
                             "S",
                             2,
                             4,
                             0,
                             0,
                             0,
                             0,
                             {QString(), "SV Adler", "FC Bären", "TuS Cobras", "SC Dachse"}};
        ErgTabDruck::Auswahl a;
        a.anzeige = anzeige;
        // Set by hand to the last of the plan's two matchdays, the one the expected headings name.
        a.maxGeladen = 2;
        const Result<PreparedReport> report = ErgTabDruck::vorbereiten(pf.session.reportContext(), s, a);
        QVERIFY2(report.ok(), qPrintable(report.error()));
        const QString text = kbtest::renderedText(report, pf.dir.path());
        QVERIFY2(kbtest::inOrder(text, inOrder), qPrintable(text));
        for (const QString &word : absent)
            QVERIFY2(!text.contains(word), qPrintable(word + " in\n" + text));
        // The data tag in the file name keeps the PDFs of the five rows apart.
        if (qEnvironmentVariableIsSet("KB_KEEP_PDF"))
            QFile::copy(pf.dir.path() + "/out.pdf", qEnvironmentVariable("KB_KEEP_PDF") + "/ergtab-notes-" +
                                                        QTest::currentDataTag() + ".pdf");
    }
};

// The test class with Q_OBJECT is declared in a .cpp file, so moc's output has to be included
// after it; without that line the class's meta-object code would be missing at link time.
QTEST_MAIN(TestSpielplanDruck)
#include "tst_spielplandruck.moc"
