/*
 * Stores converted schedules in the database of a test program folder and reads them back through
 * the functions the program uses. Rows from convertSchedule go to importSchedule, which returns
 * the new plan's id; that id then leads to SpieltagLaden, deletePlan or a replacing import. Tests
 * that need the database open their own ProgramFolder first, since exec, scalar and the league
 * functions work on it. The file tests for archiving and deleting use temporary folders instead.
 * Several tests count rows before and after to show what an operation must leave alone.
 */
#include "league/leaguestate.h"
#include "league/matchday.h"
#include "league/plans.h"
#include "league/schedulefile.h"
#include "league/scheduleimport.h"
#include "leaguetest.h"
#include "testutil.h"

#include <QDir>
#include <QFile>

using namespace kb::league;
using kb::Result;
using kbtest::exec;
using kbtest::leagueFile;
using kbtest::scalar;
using kbtest::scheduleRows;

namespace {

// Returns the number of rows, or of those matching the condition. Both arguments are pasted into
// the SQL as they are, so they must be valid SQL text, with quotes around string values.
int count(const QString &table, const QString &where = QString()) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                  (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
        .toInt();
}

// Rows of every plan table, to show that a failed operation changed nothing.
QString planTablesSnapshot() {
    // Gives text such as "PlanID=1 Spielplan=2", so a failed comparison shows which table changed.
    // It compares numbers of rows and not their contents; tests that need more also check an id or
    // a value.
    QStringList parts;
    for (const char *t : {"PlanID", "Spielplan", "Termine", "PSpielfrei", "StVereine", "Tabellen", "Vereine",
                          "Kreise", "Platz", "Schiri"})
        parts << QStringLiteral("%1=%2").arg(QLatin1String(t)).arg(count(QLatin1String(t)));
    return parts.join(u' ');
}

} // namespace

class TestScheduleImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Follows one import through the plan tables and the shared reference tables, including values
    // that are easily damaged on the way: line breaks, quotes, fractions and NULL.
    void importStoresEveryTable() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        Result<int> id = importSchedule(scheduleRows("liga.MSP"));
        QVERIFY2(id.ok(), qPrintable(id.error()));
        const QString plan = QString::number(id.value());
        // No condition is needed on PlanID here because the import has stored just one plan.
        QCOMPARE(scalar("SELECT Bezeichnung FROM PlanID").toString(), "Kreisliga Süd");
        QCOMPARE(scalar("SELECT AnzSpiele FROM PlanID").toInt(), 2);
        QCOMPARE(scalar("SELECT Endetext1 FROM PlanID").toString(), "Zeile eins\r\nZeile zwei");
        QCOMPARE(scalar("SELECT Erstellt FROM PlanID").toString(), "2017-07-01");
        QCOMPARE(count("Spielplan", "PlanID = " + plan), 2);
        QCOMPARE(scalar("SELECT BText FROM Spielplan WHERE SpielNr = 11").toString(), "Spiel\r\nabgebrochen");
        QCOMPARE(scalar("SELECT SchiriKosten FROM Spielplan WHERE SpielNr = 11").toDouble(), 12.5);
        // The import keeps an empty referee as NULL. This is the state that the repairs further
        // down change to "0".
        QVERIFY(scalar("SELECT SchiriNr FROM Spielplan WHERE SpielNr = 12").isNull());
        QCOMPARE(count("Termine", "PlanID = " + plan), 2);
        QCOMPARE(count("PSpielfrei", "PlanID = " + plan), 1);
        QCOMPARE(count("StVereine", "PlanID = " + plan), 4);
        QCOMPARE(scalar("SELECT Name FROM StVereine WHERE StaffNr = 2").toString(), "SV \"Ost\"");
        // The missing quotient is tested with IS NULL, because in SQL a comparison with NULL by =
        // matches no row.
        QCOMPARE(count("Tabellen", "PlanID = " + plan + " AND GTorquotient = 2.5 AND ATorquotient IS NULL"),
                 1);
        QCOMPARE(scalar("SELECT VereinName FROM Vereine WHERE VNr = '10009'").toString(),
                 "Verein \"Neu\" e.V.");
        QCOMPARE(scalar("SELECT Name FROM Kreise WHERE Nummer = 'K12'").toString(), "Kreis Süd");
        QCOMPARE(scalar("SELECT PlBezeichnung FROM Platz WHERE PlNummer = 'PL3'").toString(),
                 "Sportplatz Am Wald");
        QCOMPARE(scalar("SELECT SRName || ' ' || SRVorname FROM Schiri WHERE SRNummer = 'SR7'").toString(),
                 "Schmidt Karl");

        // The load page's repairs give games without referee, assistants or venue "0".
        QVERIFY(SpielplanRepairs().ok());
        // Counts games that still have a gap in any of the four columns, so a single one left out
        // by the repairs is enough to fail.
        QCOMPARE(
            count("Spielplan", "SchiriNr IS NULL OR Linie1 IS NULL OR Linie2 IS NULL OR PlatzNr IS NULL"), 0);
        QCOMPARE(scalar("SELECT SchiriNr FROM Spielplan WHERE SpielNr = 12").toString(), "0");
    }

    void matchdayListsEachGameOnce() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        Result<int> id = importSchedule(scheduleRows("liga.MSP"));
        QVERIFY(id.ok());
        // The game without referee and venue numbers is shown, with empty names, even before the
        // repairs gave it "0".
        const Result<Matchday> unrepaired = SpieltagLaden(id.value(), 1);
        // A plain inner join with the referee or venue table would drop the game without these
        // numbers and give 1.
        QCOMPARE(unrepaired.value().games.size(), 2);
        // The referee's name is surname, blank and first name. With both missing the blank
        // remains, hence the trimming.
        QCOMPARE(unrepaired->games[0].schiri.trimmed(), "");
        QCOMPARE(unrepaired->games[0].platz, "");
        QVERIFY(SpielplanRepairs().ok());
        // A second referee with the same number. A join would now return the game twice, once per
        // name.
        exec("INSERT INTO Schiri (SRNummer, SRName, SRVorname) VALUES ('SR7', 'Doppelt', 'Eingetragen')");
        Result<Matchday> day = SpieltagLaden(id.value(), 1);
        QVERIFY(day.ok());
        QCOMPARE(day->bezeichnung, "1. Spieltag"); // the own date row, not the further "N" row
        QCOMPARE(day->spielfrei, "SG West");
        QStringList games;
        for (const MatchdayGame &g : day->games)
            games << QStringLiteral("%1 %2-%3 %4 %5")
                         .arg(QString::number(g.spielNrAnzeige), QString::number(g.verein1),
                              QString::number(g.verein2), g.schiri, g.platz);
        // Each game appears once and SR7 keeps the first name stored. The three blanks after 3-4
        // are the two separators around a name that is itself one blank. The game shown as 0 comes
        // before 5, though the file lists it second.
        QCOMPARE(games, (QStringList{"0 3-4   ", "5 1-2 Schmidt Karl Sportplatz Am Wald"}));
        QCOMPARE(day->games[1].datumAngesetzt, QDate(2017, 8, 13));
        // A matchday without rows is an empty result and not an error, so value() may be used.
        QVERIFY(SpieltagLaden(id.value(), 2).value().games.isEmpty()); // no date row, no games
    }

    // Clubs, districts, venues and referees are shared between plans. An import adds missing ones
    // and leaves existing entries as they are, even where the file has another name.
    void existingReferenceRowsAreKept() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        exec("INSERT INTO Vereine (VNr, VereinName) VALUES ('10001', 'Alter Name')");
        // Stored in lower case on purpose: the file has K12, and the two must count as the same
        // district.
        exec("INSERT INTO Kreise (Nummer, Name, Verband) VALUES ('k12', 'Alter Kreis', 'X')");
        exec("INSERT INTO Platz (PlNummer, PlBezeichnung, PlVerein) VALUES ('PL3', 'Alter Platz', '1')");
        exec("INSERT INTO Schiri (SRNummer, SRName, SRVorname) VALUES ('SR7', 'Alt', 'A')");
        QVERIFY(importSchedule(scheduleRows("liga.MSP")).ok());
        QCOMPARE(count("Vereine", "VNr = '10001'"), 1);
        QCOMPARE(scalar("SELECT VereinName FROM Vereine WHERE VNr = '10001'").toString(), "Alter Name");
        QCOMPARE(count("Vereine"), 2); // 10009 added
        QCOMPARE(count("Kreise"), 1);  // letter case does not make another district
        QCOMPARE(scalar("SELECT Name FROM Kreise").toString(), "Alter Kreis");
        QCOMPARE(scalar("SELECT PlBezeichnung FROM Platz WHERE PlNummer = 'PL3'").toString(), "Alter Platz");
        QCOMPARE(scalar("SELECT SRName FROM Schiri WHERE SRNummer = 'SR7'").toString(), "Alt");
        // A second import of the same references adds nothing.
        const QString before = planTablesSnapshot();
        QVERIFY(importSchedule(scheduleRows("liga.MSP")).ok());
        // The sum is 2 clubs, 1 district, 2 venues and 2 referees, 7 rows in all, as it was before
        // the second import.
        QCOMPARE(count("Vereine") + count("Kreise") + count("Platz") + count("Schiri"), 2 + 1 + 2 + 2);
        // Shows that the second import did store something. Otherwise the unchanged reference
        // tables would prove nothing.
        QVERIFY(before != planTablesSnapshot());
    }

    void cupFile() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        QVERIFY(importSchedule(scheduleRows("pokal.MSP")).ok());
        QCOMPARE(scalar("SELECT PlanTyp FROM PlanID").toString(), "P");
        QCOMPARE(scalar("SELECT Lizenz FROM PlanID").toString(), "Anna Weiß");
        QCOMPARE(count("Spielplan", "SpielNr = 101 AND SpielNrAnzeige = 101"), 1);
        // The undecided home side survives storing: team 0 together with the reference to game
        // 101.
        QCOMPARE(
            count("Spielplan", "SpielNr = 102 AND SpielNrAnzeige = 102 AND Verein1 = 0 AND PokalHeim = 101"),
            1);
    }

    // A plan is found again by season and code. Importing with its id as second argument replaces
    // it instead of adding another.
    void replaceKeepsOnePlan() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const ScheduleRows rows = scheduleRows("liga.MSP");
        Result<int> first = importSchedule(rows);
        QVERIFY(first.ok());
        // The cup plan stored in between must be neither found by the search nor touched by the
        // replacement.
        QVERIFY(importSchedule(scheduleRows("pokal.MSP")).ok());
        Result<int> existing = findExistingPlan(rows.spielzeit, rows.kennung);
        QCOMPARE(existing.value(), first.value());
        // 0 means that no such plan exists; the search itself has still succeeded.
        QCOMPARE(findExistingPlan(rows.spielzeit, QStringLiteral("XX")).value(), 0);
        Result<int> second = importSchedule(rows, existing.value());
        QVERIFY(second.ok());
        // The replacement gets a new id, so code that still holds the old one must take over the
        // returned id.
        QVERIFY(second.value() != first.value());
        QCOMPARE(count("PlanID", "Kennung = 'KLS'"), 1);
        QCOMPARE(scalar("SELECT IDNr FROM PlanID WHERE Kennung = 'KLS'").toInt(), second.value());
        // No rows may stay behind under the old id, because no plan would lead to them any more.
        for (const char *t : {"Spielplan", "Termine", "PSpielfrei", "StVereine", "Tabellen"})
            QCOMPARE(count(QLatin1String(t), QStringLiteral("PlanID = %1").arg(first.value())), 0);
        QCOMPARE(count("Spielplan"), 2 + 2); // the league again and the cup
    }

    void malformedFileStoresNothing() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        Result<ScheduleFile> file = readScheduleFile(leagueFile("kaputt.MSP"));
        QVERIFY(file.ok());
        QVERIFY(previewOf(file.value()).importable());
        Result<ScheduleRows> rows = convertSchedule(file.value());
        QVERIFY(!rows.ok());
        QVERIFY2(rows.error().startsWith("Zeile 6, Feld 6 (ToreV1): „x“"), qPrintable(rows.error()));
        QCOMPARE(count("Schiri", "SRNummer = 'SR8'"), 0);
        QCOMPARE(count("PlanID"), 0);
    }

    // Replacing must happen as a whole or not at all: when storing fails halfway, the old plan has
    // to be there unchanged.
    void failureWhileStoringKeepsTheReplacedPlan() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        const ScheduleRows rows = scheduleRows("liga.MSP");
        Result<int> first = importSchedule(rows);
        QVERIFY(first.ok());
        const QString before = planTablesSnapshot();
        // Renaming the table makes the insert fail in the middle of the import, after the input
        // has passed every check.
        exec("ALTER TABLE PSpielfrei RENAME TO PSpielfreiWeg"); // the byes cannot be stored any more
        Result<int> second = importSchedule(rows, first.value());
        QVERIFY(!second.ok());
        QVERIFY(second.error().contains("Datenbankfehler"));
        // The old name must be back before the snapshot, which counts the rows of PSpielfrei.
        exec("ALTER TABLE PSpielfreiWeg RENAME TO PSpielfrei");
        QCOMPARE(planTablesSnapshot(), before);
        // The id shows that this is still the old plan. The row counts alone would be the same for
        // a fresh copy.
        QCOMPARE(scalar("SELECT IDNr FROM PlanID").toInt(), first.value());
    }

    // The next name takes the lowest free number, so gaps are filled before the count goes on.
    void archiveNames_data() {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty archive") << QStringList{} << "SPIELPLAN1.MSP";
        QTest::newRow("after 1 and 2") << QStringList{"SPIELPLAN1.MSP", "SPIELPLAN2.MSP"} << "SPIELPLAN3.MSP";
        QTest::newRow("gap at 1") << QStringList{"SPIELPLAN2.MSP"} << "SPIELPLAN1.MSP";
        // Letter case is ignored even where the file system would allow both names side by side.
        QTest::newRow("other letter case") << QStringList{"spielplan1.msp"} << "SPIELPLAN2.MSP";
        // A name without a number and a file with another extension leave number 1 free.
        QTest::newRow("other files") << QStringList{"SPIELPLAN.MSP", "SPIELPLAN1.SKBc"} << "SPIELPLAN1.MSP";
    }
    void archiveNames() {
        QFETCH(QStringList, present);
        QFETCH(QString, next);
        QTemporaryDir dir;
        // The closing slash is needed because file names are appended to this text directly.
        const QString archive = dir.path() + u'/';
        for (const QString &name : present) {
            QFile f(archive + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(nextArchiveName(archive), next);
    }

    void moveToArchiveNumbersAndRemoves() {
        QTemporaryDir dir;
        const QString exportDir = dir.path() + QStringLiteral("/Import-Export/");
        const QString archive = exportDir + QStringLiteral("Archiv/");
        // Creates the export folder along with the archive, as mkpath makes missing parents too.
        QDir().mkpath(archive);
        for (const char *name : {"a.MSP", "b.msp"})
            QVERIFY(QFile::copy(leagueFile("liga.MSP"), exportDir + QLatin1String(name)));
        // The extension is matched in either letter case, and the subfolder Archiv is not listed.
        QCOMPARE(scheduleFiles(exportDir), (QStringList{"a.MSP", "b.msp"}));
        // The result is the new name inside the archive. The second move gets number 2 because the
        // first has taken 1.
        QCOMPARE(moveToArchive(exportDir + "a.MSP", archive).value(), "SPIELPLAN1.MSP");
        QCOMPARE(moveToArchive(exportDir + "b.msp", archive).value(), "SPIELPLAN2.MSP");
        QCOMPARE(scheduleFiles(exportDir), QStringList{});
        QCOMPARE(scheduleFiles(archive), (QStringList{"SPIELPLAN1.MSP", "SPIELPLAN2.MSP"}));
        QVERIFY(QFile::remove(archive + "SPIELPLAN1.MSP"));
        // Once the first file is removed its number is free again, although SPIELPLAN2.MSP is
        // still there.
        QCOMPARE(nextArchiveName(archive), "SPIELPLAN1.MSP");
    }

    // The folder holds "a.MSP" and the folder "sub.MSP"; "outside.MSP" lies beside it and stays.
    void deleteScheduleFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("file") << "a.MSP" << true << QStringList{};
        // The file is gone either way, so deleting one that does not exist counts as success.
        QTest::newRow("already gone") << "b.MSP" << true << QStringList{"a.MSP"};
        // A folder may carry the extension of a schedule file. It is refused, and it is missing
        // from the expected list because scheduleFiles lists files only.
        QTest::newRow("not a file") << "sub.MSP" << false << QStringList{"a.MSP"};
        // Names that lead elsewhere or name nothing are refused with the same message, and the
        // folder keeps its file.
        QTest::newRow("path out of the folder") << "../outside.MSP" << false << QStringList{"a.MSP"};
        QTest::newRow("absolute path") << "/outside.MSP" << false << QStringList{"a.MSP"};
        QTest::newRow("no name") << "" << false << QStringList{"a.MSP"};
    }
    void deleteScheduleFile() {
        QFETCH(QString, name);
        QFETCH(bool, ok);
        QFETCH(QStringList, left);
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/Import-Export/");
        QVERIFY(QDir().mkpath(folder + "sub.MSP"));
        QVERIFY(QFile::copy(leagueFile("liga.MSP"), folder + "a.MSP"));
        QVERIFY(QFile::copy(leagueFile("liga.MSP"), dir.path() + "/outside.MSP"));
        // The namespace is spelled out because this test has the same name and would be found
        // first.
        const kb::Status s = kb::league::deleteScheduleFile(folder, name);
        QCOMPARE(s.ok(), ok);
        if (!ok)
            QVERIFY2(s.error().startsWith("Die Datei\n") &&
                         s.error().endsWith("\nkann nicht gelöscht werden."),
                     qPrintable(s.error()));
        QCOMPARE(scheduleFiles(folder), left);
        // Checked for every row, so no accepted name may reach the file beside the folder either.
        QVERIFY(QFile::exists(dir.path() + "/outside.MSP"));
    }

    void deletePlanLeavesReferences() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        Result<int> liga = importSchedule(scheduleRows("liga.MSP"));
        Result<int> cup = importSchedule(scheduleRows("pokal.MSP"));
        // Counted after both imports and before the deletion, so the later comparison covers
        // references from either file.
        const int references = count("Vereine") + count("Kreise") + count("Platz") + count("Schiri");
        QVERIFY(deletePlan(liga.value()).ok());
        for (const char *t : {"Spielplan", "Termine", "PSpielfrei", "StVereine", "Tabellen"})
            QCOMPARE(count(QLatin1String(t), QStringLiteral("PlanID = %1").arg(liga.value())), 0);
        QCOMPARE(count("PlanID"), 1);
        // The games of the other plan must stay, which a deletion without a condition on the plan
        // would not ensure.
        QCOMPARE(count("Spielplan", QStringLiteral("PlanID = %1").arg(cup.value())), 2);
        QCOMPARE(count("Vereine") + count("Kreise") + count("Platz") + count("Schiri"), references);
    }

    void planListOrder() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        // Inserted out of order. The list puts the later season first and sorts by name within it,
        // with Ä next to A. Plain code point order would place Ärzteliga after Zeta-Liga.
        for (const char *values : {"'Zeta-Liga', '2017/2018'", "'Ärzteliga', '2017/2018'",
                                   "'Bezirksliga', '2017/2018'", "'Altliga', '2016/2017'"})
            exec(QStringLiteral("INSERT INTO PlanID (Bezeichnung, Spielzeit) VALUES (%1)")
                     .arg(QString::fromUtf8(values)));
        Result<QList<PlanListRow>> rows = PlanListeLaden();
        QVERIFY(rows.ok());
        QStringList names;
        for (const PlanListRow &r : rows.value())
            names << r[PlanListRow::Bezeichnung];
        QCOMPARE(names, (QStringList{"Ärzteliga", "Bezirksliga", "Zeta-Liga", "Altliga"}));
    }

    // Loading a plan chooses the matchday to open: the last one with a result, or 1 when there is
    // none.
    void loadPlan_data() {
        QTest::addColumn<QString>("results"); // Spieltag:ToreV1 of each game
        QTest::addColumn<int>("matchday");
        QTest::newRow("no result yet") << "1:-1 2:-1" << 1;
        // 0 is a result, as the home team may score no goal. Only -1 on matchday 8 means not
        // played, so 7 is chosen.
        QTest::newRow("latest result") << "1:2 7:0 8:-1" << 7;
        // The values -3 and -5 on matchdays 8 and 9 are no results either. A test for "not -1"
        // would wrongly open matchday 9.
        QTest::newRow("postponed and cancelled later games") << "1:2 7:1 8:-3 9:-5" << 7;
    }
    void loadPlan() {
        QFETCH(QString, results);
        QFETCH(int, matchday);
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        exec("INSERT INTO PlanID (IDNr, Bezeichnung, Spielzeit, PlanTyp, Spieltage, Aufsteiger) VALUES (5, "
             "'Liga', '2017/2018', 'S', 10, NULL)");
        // The teams are stored as 2, 1 and 5: out of order and with a gap, which the checks on
        // teams and names below depend on.
        exec("INSERT INTO StVereine (PlanID, StaffNr, StammNr, Name) VALUES (5, 2, '2', 'Zwei'), (5, 1, '1', "
             "'Eins'), (5, 5, '5', 'Fünf')");
        for (const QString &game : results.split(u' ')) {
            const QStringList p = game.split(u':');
            exec("INSERT INTO Spielplan (PlanID, Spieltag, Verein1, Verein2, ToreV1) VALUES (5, ?, 1, 2, ?)",
                 {p[0].toInt(), p[1].toInt()});
        }
        Result<QList<PlanListRow>> list = PlanListeLaden();
        QVERIFY(list.ok());
        QCOMPARE(list->size(), 1);
        // The NULL places appear as empty text in the list and become the number 0 once the plan
        // is loaded.
        QCOMPARE((*list)[0][PlanListRow::Aufsteiger], QString());
        LeagueState &state = pf.session.league();
        // Qualified because the test slot has the same name. The call fills the session's state
        // and returns the teams separately.
        Result<QList<Vereine>> teams = kb::league::loadPlan(state, list->first());
        QVERIFY(teams.ok());
        const LoadedLeagueState &l = state.LoadedLeague;
        QCOMPARE(l.PlanID, 5);
        QCOMPARE(l.Bezeichnung, "Liga");
        QCOMPARE(l.Spieltage, 10);
        QCOMPARE(l.Aufsteiger, 0);
        QCOMPARE(l.CurrentMatchday, matchday);
        QCOMPARE(teams->size(), 3);
        QCOMPARE(teams->first().Name, "Zwei"); // stored order for the team chooser
        // A gap in the team numbers does not index past the end.
        QCOMPARE(state.teamName(5), "Fünf");
        QCOMPARE(state.teamName(1), "Eins");
        // Number 3 lies in the gap and 9 beyond the highest team; both give an empty name instead
        // of an error.
        QCOMPARE(state.teamName(3), QString());
        QCOMPARE(state.teamName(9), QString());

        // A row without a name loads nothing.
        PlanListRow empty;
        QVERIFY(kb::league::loadPlan(state, empty).ok());
        // The call reports success but the state still holds plan 5, so an empty selection does
        // not close the loaded plan.
        QCOMPARE(state.LoadedLeague.PlanID, 5);
    }
};

// These tests need no display, so the application object is created without a GUI. The moc output
// follows for the class defined above.
QTEST_GUILESS_MAIN(TestScheduleImport)
#include "tst_scheduleimport.moc"
