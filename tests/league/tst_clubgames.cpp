/*
 * Checks how the games of one club are found, shown, printed and exported as a calendar. Most
 * tests start from the same fixture of five plans, so the expected counts (11 games in all, 7 in
 * the season 2017/2018) recur and depend on each other. The first tests call the league functions
 * directly, the middle ones drive the window through its named widgets, and the last ones run the
 * command line tool on the same data. Messages are caught by ScriptedDialogs and reports by a
 * presenter set in the test. Calendar files are read back by an external script, not by the code
 * that wrote them.
 */
#include "core/clock.h"
#include "league/clubgames.h"
#include "league/plans.h"
#include "league/spieleics.h"
#include "league/ui/spielbetrieb.h"
#include "league/ui/spielevereins.h"
#include "leaguetest.h"
#include "masterdata/clubdata.h"
#include "report/printtest.h"
#include "report/ui/reportpreview.h"
#include "widgets/dateedit.h"
#include "widgettestutil.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using kb::league::ClubGame;
using kb::league::GameSide;
using namespace kb::ui;
using kbtest::child;

namespace GoalCode = kb::league::GoalCode;

namespace {

// Two teams carry this number in the league plan, so a club's games are those of several teams,
// and a game between the two belongs to both sides.
const QString kClub = QStringLiteral("500");
// Long enough to push a calendar line past 75 octets, so that folding is put to use, and its
// umlaut takes two octets in UTF-8.
const QString kLongLeague =
    QStringLiteral("Freundschafts- und Vorbereitungsspiele der Herren- und Jugendmannschaften Süd");

// Two teams of the own club (500) in one league, a cup, friendly games, an older season and a
// friendly plan in a season of its own.
void clubFixture() {
    // The comma in the pitch name is deliberate: iCalendar texts must escape it, and the calendar
    // test expects it back unchanged.
    kbtest::exec("INSERT INTO Platz (PlNummer, PlBezeichnung, PlVerein) VALUES ('P1', 'Sportplatz Lindenau, "
                 "Kunstrasen', '500')");
    kbtest::exec("INSERT INTO Platz (PlNummer, PlBezeichnung, PlVerein) VALUES ('P2', 'Waldstadion', '100')");
    // Teams 1 and 2 share the club number and differ only in name; 3 and 4 are opponents whose own
    // meeting must stay out of the club's list.
    const QList<kbtest::PlanTeam> liga = {{1, "500", "SV Lindenau"},
                                          {2, "500", "SV Lindenau II"},
                                          {3, "100", "FC Nord"},
                                          {4, "200", "TuS Ost"}};
    // The eight games cover the cases the tests count on: played, open, postponed and cancelled
    // ones, the derby 31, game 32 without the club, game 41 after 30 June 2018 and game 42 without
    // a date. That leaves 7 games of the club here, 5 of them dated within the season. Changing a
    // row shifts the counts in many tests.
    kbtest::addPlan({.name = "Kreisliga Nord", .kennung = "KLN", .spieltage = 4}, liga,
                    {{1, 1, 3, 2, 1, "2017-08-13", "15:00", 11, "P1"},
                     {1, 2, 4, -1, -1, "2017-08-13", "13:00", 12, "P1"},
                     {2, 3, 2, GoalCode::Verlegt, GoalCode::Verlegt, "2017-08-20", "15:00", 21, "P2"},
                     {2, 4, 1, GoalCode::Ausgefallen, GoalCode::Ausgefallen, "2017-08-20", "15:00", 22},
                     {3, 1, 2, 1, 1, "2017-08-27", "10:30", 31, "P1"},
                     {3, 3, 4, 0, 0, "2017-08-27", "15:00", 32},
                     {4, 2, 3, -1, -1, "2018-07-05", "18:00", 41},
                     {4, 1, 4, -1, -1, "", "", 42}});
    // The club is the second team and plays away, so this game must be missing wherever home games
    // are listed.
    kbtest::addPlan({.name = "Kreispokal", .kennung = "KP", .typ = "P"},
                    {{1, "500", "SV Lindenau"}, {2, "100", "FC Nord"}},
                    {{1, 2, 1, -1, -1, "2017-08-16", "19:00", 1, "P2"}});
    // The empty kick-off time makes this game an all-day event in the calendar.
    kbtest::addPlan({.name = kLongLeague, .kennung = "FS", .typ = "F"},
                    {{1, "500", "SV Lindenau"}, {2, "300", "Eintracht Süd"}},
                    {{1, 1, 2, -1, -1, "2017-07-15", "", 7, "P1"}});
    // Same name and Kennung as the current league, so only the season tells the two plans apart.
    kbtest::addPlan({.name = "Kreisliga Nord", .season = "2016/2017", .kennung = "KLN"},
                    {{1, "500", "SV Lindenau"}, {2, "100", "FC Nord"}},
                    {{1, 2, 1, 0, 3, "2016-09-04", "15:00", 5}});
    // The only plan of 2019/2020 is a friendly one. Its December date also gives the calendar test
    // a kick-off outside summer time.
    kbtest::addPlan({.name = "Hallenturnier", .season = "2019/2020", .kennung = "HT", .typ = "F"},
                    {{1, "500", "SV Lindenau"}, {2, "100", "FC Nord"}},
                    {{1, 2, 1, -1, -1, "2019-12-28", "10:00", 1}});
}

// Fills number and name only; the other fields keep their defaults.
kb::ClubData club(const QString &name) {
    kb::ClubData c;
    c.number = kClub;
    c.name = name;
    return c;
}

// An opened program folder with the club fixture; with a name, the program's own club is 500 under
// that name.
struct ClubFolder : kbtest::ProgramFolder {
    // The folder has to be open before the fixture can write to its database. QVERIFY returns from
    // the constructor on failure, so no rows are written then. Tests that pass the club number in
    // a filter leave the name out.
    explicit ClubFolder(const QString &name = {}) {
        QVERIFY(open());
        clubFixture();
        if (!name.isEmpty())
            session.club().club = club(name);
    }
};

// Missing parts still leave their separators: no time gives two spaces after the date, and no
// result gives a space at the end. The expected texts contain both.
QString describe(const ClubGame &g) {
    return g.datumText() + u' ' + g.zeit + u' ' + g.heim + QStringLiteral(" - ") + g.ausw + u' ' + g.erg;
}

// The events of an .ics file as the independent parser reads them.
QStringList icsEvents(const QString &file) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(KB_ICS_CHECK), file});
    // A script that does not start, runs longer than a minute or exits with an error yields a
    // single entry with its error output, so the failing comparison shows the cause.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {QStringLiteral("<parser failed: ") + QString::fromUtf8(p.readAllStandardError()) + u'>'};
    // The first line is the calendar's name, so a file with 10 events gives 11 entries and event
    // numbers start at index 1.
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// Joins the cells of each row with bars, so that a whole row is compared as one text.
QStringList listed(QTableView *lb) {
    QStringList rows;
    for (int r = 0; r < lb->model()->rowCount(); ++r) {
        QStringList cells;
        // Columns 0 to 6 are the visible ones: league, date, time, matchday, home, away and
        // result. The model has further columns that the window hides.
        for (int c = 0; c < 7; ++c)
            cells << lb->model()->index(r, c).data().toString();
        rows << cells.join(u'|');
    }
    return rows;
}

} // namespace

// Each private slot is a test that sets up its own folder and window, so the tests do not depend
// on their order. A slot ending in _data supplies the rows for the slot of the same name.
class TestClubGames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test and each data row, also after a failed one. Presenters set by the tests
    // refer to local variables and must not outlive them.
    void cleanup() { setReportPresenter({}); }

    void seasonsAndLeagues() {
        ClubFolder pf;
        // A friendly plan gives no season of its own, but is listed in a season the others have.
        QCOMPARE(kb::league::clubSeasons().value(), (QStringList{"2017/2018", "2016/2017"}));
        QStringList names;
        // The result is held in a variable so that it outlives the loop; a temporary in the loop
        // header could be gone before the first pass.
        const auto leagues = kb::league::seasonLeagues("2017/2018");
        for (const kb::league::LeagueChoice &l : leagues.value())
            names << l.name;
        QCOMPARE(names, (QStringList{kLongLeague, "Kreisliga Nord", "Kreispokal"}));
        // A season runs from 1 July to 30 June. This is why game 41, on 5 July 2018, lies outside
        // it although its plan belongs to 2017/2018.
        QCOMPARE(kb::league::seasonRange("2017/2018"), std::make_pair(QDate(2017, 7, 1), QDate(2018, 6, 30)));
        // Without the slash the text is no season, which the function signals by an invalid date
        // instead of an error.
        QVERIFY(!kb::league::seasonRange("2017-2018").first.isValid());
    }

    void listing_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("seasonRange");
        QTest::addColumn<QStringList>("expected");
        // Both teams are the club's own, so the game counts as home and as away. Hence 4 home and
        // 4 away games, but 7 in all.
        const QString derby = "27.08.2017 10:30 SV Lindenau - SV Lindenau II 1 : 1";
        // Sorted by date, then by time: 13:00 comes before 15:00 on 13 August although its game
        // number is higher. Game 42 without a date drops out as soon as a range is set.
        QTest::newRow("all games") << int(GameSide::Alle) << true
                                   << QStringList{"15.07.2017  SV Lindenau - Eintracht Süd ",
                                                  "13.08.2017 13:00 SV Lindenau II - TuS Ost ",
                                                  "13.08.2017 15:00 SV Lindenau - FC Nord 2 : 1",
                                                  "16.08.2017 19:00 FC Nord - SV Lindenau ",
                                                  "20.08.2017 15:00 FC Nord - SV Lindenau II verl.",
                                                  "20.08.2017 15:00 TuS Ost - SV Lindenau ausg.",
                                                  derby};
        QTest::newRow("home games") << int(GameSide::Heim) << true
                                    << QStringList{"15.07.2017  SV Lindenau - Eintracht Süd ",
                                                   "13.08.2017 13:00 SV Lindenau II - TuS Ost ",
                                                   "13.08.2017 15:00 SV Lindenau - FC Nord 2 : 1", derby};
        QTest::newRow("away games") << int(GameSide::Ausw) << true
                                    << QStringList{"16.08.2017 19:00 FC Nord - SV Lindenau ",
                                                   "20.08.2017 15:00 FC Nord - SV Lindenau II verl.",
                                                   "20.08.2017 15:00 TuS Ost - SV Lindenau ausg.", derby};
        // Without a range: games without a date come first, later seasons are listed too.
        QTest::newRow("away games, no range")
            << int(GameSide::Ausw) << false
            << QStringList{"04.09.2016 15:00 FC Nord - SV Lindenau 0 : 3",
                           "16.08.2017 19:00 FC Nord - SV Lindenau ",
                           "20.08.2017 15:00 FC Nord - SV Lindenau II verl.",
                           "20.08.2017 15:00 TuS Ost - SV Lindenau ausg.",
                           derby,
                           "28.12.2019 10:00 FC Nord - SV Lindenau "};
    }
    void listing() {
        // Runs once per row. The side travels as an int and is turned back into the enum for the
        // filter.
        QFETCH(int, side);
        QFETCH(bool, seasonRange);
        QFETCH(QStringList, expected);
        ClubFolder pf;
        kb::league::ClubGamesFilter f;
        f.clubNr = kClub;
        f.side = GameSide(side);
        // Otherwise both dates stay invalid, which means no date condition, and games of all
        // seasons are listed.
        if (seasonRange)
            std::tie(f.von, f.bis) = kb::league::seasonRange("2017/2018");
        const auto games = kb::league::SpieleListen(f);
        // Checked before the value is used, so that a failed query shows its own message and not
        // just a differing list.
        QVERIFY2(games.ok(), qPrintable(games.error()));
        QStringList actual;
        for (const ClubGame &g : games.value())
            actual << describe(g);
        QCOMPARE(actual, expected);
    }

    void oneLeagueAndRangeBounds() {
        ClubFolder pf;
        kb::league::ClubGamesFilter f;
        f.clubNr = kClub;
        // Ids are given by the database, so the plan is looked up by its Kennung. KP occurs once
        // in the fixture; KLN would match two seasons.
        f.planId = kbtest::scalar("SELECT IDNr FROM PlanID WHERE Kennung = 'KP'").toInt();
        QCOMPARE(kb::league::SpieleListen(f)->size(), 1);
        // Both ends of the range are included.
        f.planId = 0;
        f.von = QDate(2017, 8, 13);
        f.bis = QDate(2017, 8, 20);
        // Two games on the 13th, the cup game on the 16th and two games on the 20th. With the ends
        // left out only the cup game would remain.
        QCOMPARE(kb::league::SpieleListen(f)->size(), 5);
        // A range running backwards is no condition.
        f.bis = QDate(2017, 8, 1);
        // The filter drops the dates and does not return an empty list: all 11 games appear,
        // including the one without a date and those of other seasons.
        QCOMPARE(kb::league::SpieleListen(f)->size(), 11);
    }

    void remark() {
        // An empty league name reads as "alle Staffeln". The dates are handed over as text and go
        // into the sentence as they are.
        QCOMPARE(kb::league::bemerkText("2017/2018", QString(), GameSide::Heim, "01.07.2017", "30.06.2018"),
                 "Spielzeit 2017/2018, alle Staffeln, Heimspiele vom 01.07.2017 bis 30.06.2018.");
        QCOMPARE(
            kb::league::bemerkText("2017/2018", "Kreispokal", GameSide::Ausw, "01.08.2017", "31.08.2017"),
            "Spielzeit 2017/2018, Kreispokal, Auswärtsspiele vom 01.08.2017 bis 31.08.2017.");
        QCOMPARE(kb::league::bemerkText("2016/2017", QString(), GameSide::Alle, "01.07.2016", "30.06.2017"),
                 "Spielzeit 2016/2017, alle Staffeln, alle Spiele vom 01.07.2016 bis 30.06.2017.");
    }

    // The calendar file read back by an independent parser: one event per dated game, kick-off in
    // local time, all-day without a time, the pitch as location, escaped and folded texts.
    void calendarFile() {
        ClubFolder pf;
        kb::league::ClubGamesFilter f;
        f.clubNr = kClub;
        // No plan, side or range is set, so the list spans every season and the undated game,
        // which the file then has to leave out.
        const QList<ClubGame> games = kb::league::SpieleListen(f).value();
        QCOMPARE(games.size(), 11);
        const QString file = pf.dir.filePath("spiele.ics");
        // The time stamp is passed in, so the file does not depend on when the test runs.
        const QDateTime stamp(QDate(2017, 8, 1), QTime(12, 0), Qt::UTC);
        // The semicolon in the name must be escaped in the file, and the ß takes two octets.
        const auto written = kb::league::writeSpieleIcs(file, games, "SV Lindenau; Fußball", stamp);
        QVERIFY2(written.ok(), qPrintable(written.error()));
        QCOMPARE(written->events, 10);
        QCOMPARE(written->skipped, 1); // the game without a date

        QFile raw(file);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        // The raw bytes are checked too, because a lenient parser could accept wrong line ends or
        // lines that are too long. Splitting at LF leaves the CR on each line and an empty piece
        // after the last one. The size counts octets, so an umlaut counts twice.
        for (const QByteArray &line : bytes.split('\n')) {
            QVERIFY2(line.isEmpty() || line.endsWith('\r'), line.constData());
            QVERIFY2(line.size() <= 76, line.constData()); // 75 octets and the CR
        }

        const QStringList events = icsEvents(file);
        QCOMPARE(events.value(0), "CALNAME|SV Lindenau; Fußball - Spiele");
        QCOMPARE(events.size(), 11);
        // The identifier is built from season, Kennung and game number, with the slash written as
        // x2f. The event ends 105 minutes after kick-off. The game names no pitch, so the location
        // between the two bars is empty.
        QCOMPARE(events.value(1),
                 "spiel-2016x2f2017-KLN-5@kaderblatt|2016-09-04T15:00:00+02:00|2016-09-04T16:45:00+02:00|"
                 "FC Nord - SV Lindenau||CONFIRMED|Kreisliga Nord, 1. Spieltag/Ergebnis: 0 : 3");
        // An all-day event ends on the following day, since iCalendar does not count the end date
        // as part of the event. Without a result the description stops after the matchday.
        QCOMPARE(events.value(2), "spiel-2017x2f2018-FS-7@kaderblatt|2017-07-15|2017-07-16|SV Lindenau - "
                                  "Eintracht Süd|Sportplatz Lindenau, Kunstrasen|CONFIRMED|" +
                                      kLongLeague + ", 1. Spieltag");
        // Index 4, as the events follow the list: 2016, July, then the 13:00 and the 15:00 game of
        // 13 August.
        QCOMPARE(events.value(4), "spiel-2017x2f2018-KLN-11@kaderblatt|2017-08-13T15:00:00+02:00|"
                                  "2017-08-13T16:45:00+02:00|SV Lindenau - FC Nord|Sportplatz Lindenau, "
                                  "Kunstrasen|CONFIRMED|Kreisliga Nord, 1. Spieltag/Ergebnis: 2 : 1");
        // A postponed game stays in the calendar under its old date, marked as tentative; a
        // cancelled one is kept and marked as cancelled.
        QVERIFY2(events.value(6).contains("|FC Nord - SV Lindenau II|Waldstadion|TENTATIVE|"),
                 qPrintable(events.value(6)));
        QVERIFY2(events.value(7).contains("|TuS Ost - SV Lindenau||CANCELLED|"), qPrintable(events.value(7)));
        // Winter time in December.
        QVERIFY2(events.value(10).contains("|2019-12-28T10:00:00+01:00|2019-12-28T11:45:00+01:00|"),
                 qPrintable(events.value(10)));
    }

    // Importing a plan again gives it a new IDNr, but its games keep their calendar identity.
    void calendarIdsSurviveReimport() {
        ClubFolder pf;
        kb::league::ClubGamesFilter f;
        f.clubNr = kClub;
        // Queries afresh on each call, so that the second call sees the plan written in between.
        const auto uids = [&] {
            QStringList list;
            const auto games = kb::league::SpieleListen(f);
            for (const ClubGame &g : games.value())
                list << kb::league::gameUid(g);
            return list;
        };
        const QStringList before = uids();
        // A set drops duplicates, so equal sizes mean that no two games share an identifier, not
        // even those of the two plans with the same name and Kennung.
        QCOMPARE(before.size(), QSet<QString>(before.begin(), before.end()).size());
        const int plan = kbtest::scalar("SELECT IDNr FROM PlanID WHERE Kennung = 'KP'").toInt();
        QVERIFY(kb::league::deletePlanRows(plan).ok());
        // Season, Kennung and game number are as before, but the game now has a result. The
        // identifier must not change with it, or a calendar would show the game twice.
        kbtest::addPlan({.name = "Kreispokal", .kennung = "KP", .typ = "P"},
                        {{1, "500", "SV Lindenau"}, {2, "100", "FC Nord"}},
                        {{1, 2, 1, 1, 2, "2017-08-16", "19:00", 1, "P2"}});
        QVERIFY(kbtest::scalar("SELECT MAX(IDNr) FROM PlanID").toInt() > plan);
        // The lists are compared in order, so the plan's new id must not move the game within the
        // listing either.
        QCOMPARE(uids(), before);
    }

    void windowOpensOnLatestSeason() {
        ClubFolder pf("SV Lindenau");
        // Created before the window, so that a message shown while it opens would be recorded as
        // well.
        ScriptedDialogs dialogs;
        TPBSpVerein w(pf.session);
        QVERIFY(kbtest::exposed(w));
        QCOMPARE(w.windowTitle(), "Spiele eines Vereins");
        auto *saison = child<QComboBox>(&w, "cmbSaison");
        auto *staffel = child<QComboBox>(&w, "cmbStaffel");
        auto *von = child<DateEdit>(&w, "cmbDatVon");
        auto *bis = child<DateEdit>(&w, "cmbDatBis");
        auto *lb = child<QTableView>(&w, "LB");
        // Watches the model during all the changes below and turns a broken model rule, such as a
        // wrong row signal, into a test failure.
        QAbstractItemModelTester tester(lb->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(saison->currentText(), "2017/2018");
        // Two of the three seasons in the fixture; the one with only a friendly plan is not
        // offered.
        QCOMPARE(saison->count(), 2);
        QCOMPARE(von->text(), "01.07.2017");
        QCOMPARE(bis->text(), "30.06.2018");
        QCOMPARE(staffel->currentText(), "alle");
        // The entry "alle" and the three leagues of the season.
        QCOMPARE(staffel->count(), 4);
        QCOMPARE(child<QLabel>(&w, "lblText")->text(), "SV Lindenau - alle Spiele");
        QVERIFY(child<QWidget>(&w, "pnlKeinVerein")->isHidden());
        // Every tool button shows its caption and names what it does, with its key.
        for (auto *b : child<QWidget>(&w, "ToolBarPanel")->findChildren<QToolButton *>()) {
            QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            QVERIFY2(!b->text().isEmpty() && !b->toolTip().isEmpty(), qPrintable(b->objectName()));
        }
        QCOMPARE(child<QToolButton>(&w, "btnDruck")->toolTip(), "die Spiele drucken (Alt+D)");
        QCOMPARE(child<QToolButton>(&w, "btnHilfe")->toolTip(), "Hilfe (F1)");
        QCOMPARE(lb->model()->rowCount(), 7);
        // Third row, after the July friendly and the 13:00 game.
        QCOMPARE(listed(lb).value(2), "Kreisliga Nord|13.08.2017|15:00|1|SV Lindenau|FC Nord|2 : 1");
        for (int c = 7; c <= 9; ++c)
            QVERIFY(lb->isColumnHidden(c));
        kbtest::maybeScreenshot(&w, "spieleverein.png");
        QCOMPARE(lb->model()->headerData(6, Qt::Horizontal).toString(), "Erg.");

        // Home games: caption, list and the printout's remark as the example reads.
        child<QToolButton>(&w, "btnHeim")->click();
        QCOMPARE(child<QLabel>(&w, "lblText")->text(), "SV Lindenau - Heimspiele");
        QCOMPARE(lb->model()->rowCount(), 4);
        QCOMPARE(w.bemerk(), "Spielzeit 2017/2018, alle Staffeln, Heimspiele vom 01.07.2017 bis 30.06.2018.");

        // Another season: its range and all leagues again.
        staffel->setCurrentIndex(2);
        // Index 2 is Kreisliga Nord, after "alle" and the long friendly league. With home games
        // still chosen, games 11, 12 and 31 remain.
        QCOMPARE(lb->model()->rowCount(), 3);
        // Changing the season has to reset the league as well, since the chosen one may not exist
        // in the other season. The side stays as chosen, which the empty list below shows.
        saison->setCurrentIndex(1);
        QCOMPARE(von->text(), "01.07.2016");
        QCOMPARE(bis->text(), "30.06.2017");
        QCOMPARE(staffel->currentIndex(), 0);
        QCOMPARE(staffel->count(), 2);
        QCOMPARE(lb->model()->rowCount(), 0); // the away game of 2016/2017 is not a home game
        child<QToolButton>(&w, "btnGesamt")->click();
        QCOMPARE(listed(lb), QStringList{"Kreisliga Nord|04.09.2016|15:00|1|FC Nord|SV Lindenau|0 : 3"});
        // None of these changes may raise a message.
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The league window opens the window modally for the club of the club data.
    void openedFromLeagueWindow() {
        ClubFolder pf("SV Lindenau");
        ScriptedDialogs dialogs;
        TSpielbetrieb league(pf.session);
        QString caption;
        // Starts at -1, so that a window that never opened is told apart from one with an empty
        // list.
        qsizetype rows = -1;
        // Must be set before the click, which does not return while the modal window is open. The
        // timer fires in that window's event loop, notes what is to be checked and closes it, so
        // that the click can return.
        QTimer::singleShot(0, &league, [&] {
            if (auto *d = qobject_cast<TPBSpVerein *>(QApplication::activeModalWidget())) {
                caption = d->windowTitle();
                rows = d->games().size();
                d->close();
            }
        });
        // The checks follow after the click and not inside the timer, where a failed one would
        // leave only the lambda and skip the close.
        league.findChild<QToolButton *>("btnSpieleVerein")->click();
        QCOMPARE(caption, "Spiele eines Vereins");
        QCOMPARE(rows, 7);
    }

    void dateCorrections() {
        ClubFolder pf("SV Lindenau");
        ScriptedDialogs dialogs;
        TPBSpVerein w(pf.session);
        QVERIFY(kbtest::exposed(w));
        auto *von = child<DateEdit>(&w, "cmbDatVon");
        auto *bis = child<DateEdit>(&w, "cmbDatBis");
        auto *lb = child<QTableView>(&w, "LB");

        // Leaving a field: a von-date after the bis-date moves the bis-date, silently.
        bis->setText("20.08.2017");
        // Setting the text does not run the check made on leaving a field, so the test calls that
        // handler itself.
        w.cmbDatBisExit();
        // Only the derby on 27 August falls away from the 7 games.
        QCOMPARE(lb->model()->rowCount(), 6);
        von->setText("01.09.2017");
        w.cmbDatVonExit();
        // The bis-date becomes the von-date plus 28 days: 1 September gives 29 September, a range
        // in which the club has no game.
        QCOMPARE(bis->text(), "29.09.2017");
        QCOMPARE(lb->model()->rowCount(), 0);
        QVERIFY(dialogs.shown.isEmpty());

        // A listing that meets a reversed range warns, corrects and lists without dates.
        bis->setText("01.08.2017");
        // Here the exit handler was left out on purpose, so the reversed range reaches the
        // listing, which the change of league sets off.
        child<QComboBox>(&w, "cmbStaffel")->setCurrentIndex(2); // Kreisliga Nord
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, Icon::Warning);
        QCOMPARE(dialogs.shown[0].title, "");
        QCOMPARE(dialogs.shown[0].text, "Das 'Datum bis' muss größer oder gleich dem 'Datum von' sein !");
        QCOMPARE(bis->text(), "29.09.2017");
        // The fields already show the corrected range, but this listing ran without one and so
        // includes games 41 and 42.
        QCOMPARE(lb->model()->rowCount(), 7); // every game of the league, with and without date

        // An invalid date is reported and emptied; the list stays.
        von->setText("31.02.2017");
        w.cmbDatVonExit();
        QCOMPARE(dialogs.shown.size(), 2);
        // The first recorded message is the warning from above. With the von-date empty no new
        // listing is made.
        QVERIFY(von->isEmpty());
        QCOMPARE(lb->model()->rowCount(), 7);
    }

    void printout() {
        // Set up by hand and not through ClubFolder, because the report templates have to be
        // installed as well.
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        kbtest::installTemplates(pf.folders);
        clubFixture();
        ScriptedDialogs dialogs;
        QList<kb::PreparedReport> shown;
        // Takes the place of the preview and keeps each prepared report, so that its data and its
        // rendered text can be checked without a window.
        setReportPresenter([&](QWidget *, const kb::PreparedReport &r) { shown << r; });
        // The apostrophe tests that a name containing a quote character reaches the page intact.
        pf.session.club().club = club("SV O'Lindenau");
        TPBSpVerein w(pf.session);
        child<QToolButton>(&w, "btnHeim")->click();
        child<QToolButton>(&w, "btnDruck")->click();
        QCOMPARE(shown.size(), 1);
        const kb::PreparedReport &r = shown.first();
        // The columns are those of the visible list in the same order; the report is fed by these
        // names, so renaming one here means changing the template too.
        QCOMPARE(r.datasets.first().columns,
                 (QStringList{"Bezeichnung", "Datum", "Zeit", "Spieltag", "Verein1", "Verein2", "Erg"}));
        QCOMPARE(r.datasets.first().rows.size(), 4);
        QTemporaryDir out;
        // pdftotext reads the "ff" ligature as one character.
        const QString text = kbtest::renderedText(r, out.path()).replace(QChar(0xFB00), QStringLiteral("ff"));
        QVERIFY2(text.contains("Spiele: SV O'Lindenau"), qPrintable(text));
        QVERIFY2(
            text.contains("Spielzeit 2017/2018, alle Staffeln, Heimspiele vom 01.07.2017 bis 30.06.2018."),
            qPrintable(text));
        // The printed rows must keep the order of the list, with the 13:00 game of the second team
        // after the first date of 13 August.
        QVERIFY2(kbtest::inOrder(text, {"15.07.2017", "13.08.2017", "SV Lindenau II", "27.08.2017"}),
                 qPrintable(text));
        // Keeps the home games' PDF for a look by eye in the folder the variable names. It is
        // copied before the second rendering, which uses the same output folder. QFile::copy does
        // not replace an existing file.
        if (qEnvironmentVariableIsSet("KB_KEEP_PDF"))
            QFile::copy(out.path() + "/out.pdf", qEnvironmentVariable("KB_KEEP_PDF") + "/spv.pdf");

        // Postponed and cancelled games read so in the printout too.
        child<QToolButton>(&w, "btnAusw")->click();
        child<QToolButton>(&w, "btnDruck")->click();
        QCOMPARE(shown.size(), 2);
        const QString away = kbtest::renderedText(shown[1], out.path());
        // These words come from the stored result text, as neither game has goals to print.
        QVERIFY2(away.contains("verl.") && away.contains("ausg."), qPrintable(away));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void nothingToPrintOrExport() {
        // No fixture here: the database has no plans, so there is no season to choose and both
        // boxes are disabled.
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        ScriptedDialogs dialogs;
        // Any report that is prepared despite the empty list fails the test.
        setReportPresenter([](QWidget *, const kb::PreparedReport &) { QFAIL("no report expected"); });
        pf.session.club().club = club("SV Lindenau");
        TPBSpVerein w(pf.session);
        QVERIFY(!child<QComboBox>(&w, "cmbSaison")->isEnabled());
        QVERIFY(!child<QComboBox>(&w, "cmbStaffel")->isEnabled());
        QCOMPARE(child<QTableView>(&w, "LB")->model()->rowCount(), 0);
        child<QToolButton>(&w, "btnDruck")->click();
        child<QToolButton>(&w, "btnKalender")->click();
        // One message per button. A file chooser would be recorded too, so this count also shows
        // that the export stops before asking for a file.
        QCOMPARE(dialogs.shown.size(), 2);
        for (const ScriptedDialogs::Shown &s : dialogs.shown) {
            QCOMPARE(s.icon, Icon::Error);
            QCOMPARE(s.title, "FEHLER");
            QCOMPARE(s.text, "Keine Daten vorhanden !");
        }
    }

    void calendarExportFromWindow() {
        ClubFolder pf("SV Lindenau");
        ScriptedDialogs dialogs;
        TPBSpVerein w(pf.session);
        child<QToolButton>(&w, "btnAusw")->click();
        // Given without an ending; the file is read back below as auswaerts.ics, so the window has
        // to add it.
        dialogs.setNextFileName(pf.dir.filePath("auswaerts"));
        child<QToolButton>(&w, "btnKalender")->click();
        QCOMPARE(dialogs.shown.size(), 2); // the file chooser, then the message
        QCOMPARE(dialogs.shown[0].title, "Kalender exportieren");
        // The dialog proposes a file in the export folder named after club, season and side.
        QCOMPARE(dialogs.proposedFiles.value(0),
                 pf.folders.exportDir + "Spiele SV Lindenau 2017-2018 Auswärtsspiele.ics");
        QCOMPARE(dialogs.shown[1].icon, Icon::Information);
        QVERIFY2(dialogs.lastText().startsWith("4 Spiele wurden in die Kalenderdatei"),
                 qPrintable(dialogs.lastText()));
        const QStringList events = icsEvents(pf.dir.filePath("auswaerts.ics"));
        // The calendar name and the 4 away games, of which the cup game on 16 August is the first.
        QCOMPARE(events.size(), 5);
        QVERIFY2(events.value(1).contains("|2017-08-16T19:00:00+02:00|"), qPrintable(events.value(1)));
        // Cancelling the file chooser writes nothing.
        dialogs.setNextFileName(QString());
        // An empty file name stands for a cancelled chooser. The count rises by one, for the
        // chooser itself, so no message follows.
        child<QToolButton>(&w, "btnKalender")->click();
        QCOMPARE(dialogs.shown.size(), 3);
        QVERIFY(!QFile::exists(pf.dir.filePath(".ics")));
    }

    // A club number that no team of the chosen leagues has: the window says so and offers those
    // teams; picking one lists its games, under its name.
    void unknownClubNumberOffersTheTeams() {
        ClubFolder pf("SV Lindenau");
        // Changes the number and keeps the name, so the caption can still show the club's own name
        // when no team is picked.
        pf.session.club().club.number = QStringLiteral("999");
        ScriptedDialogs dialogs;
        TPBSpVerein w(pf.session);
        QVERIFY(kbtest::exposed(w));
        auto *lb = child<QTableView>(&w, "LB");
        auto *panel = child<QWidget>(&w, "pnlKeinVerein");
        auto *note = child<QLabel>(&w, "lblKeinVerein");
        auto *teams = child<QComboBox>(&w, "cmbMannschaft");
        QCOMPARE(lb->model()->rowCount(), 0);
        QVERIFY(panel->isVisible());
        QVERIFY2(
            note->text().startsWith("Die Vereinsnummer 999 kommt in keiner Staffel dieser Spielzeit vor"),
            qPrintable(note->text()));
        const QStringList offered = kbtest::itemTexts(teams);
        // The first entry is a prompt and no team. The rest is sorted by name and covers all
        // leagues of the season. Both teams with number 500 are offered, as the text joins name
        // and number.
        QCOMPARE(offered, (QStringList{"Mannschaft wählen …", "Eintracht Süd (300)", "FC Nord (100)",
                                       "SV Lindenau (500)", "SV Lindenau II (500)", "TuS Ost (200)"}));
        kbtest::maybeScreenshot(&w, "spieleverein-keinverein.png");

        teams->setCurrentIndex(offered.indexOf("FC Nord (100)"));
        QCOMPARE(child<QLabel>(&w, "lblText")->text(), "FC Nord - alle Spiele");
        // The last row is the game between FC Nord and TuS Ost, which the lists of club 500 never
        // show.
        QCOMPARE(listed(lb), (QStringList{"Kreisliga Nord|13.08.2017|15:00|1|SV Lindenau|FC Nord|2 : 1",
                                          "Kreispokal|16.08.2017|19:00|1|FC Nord|SV Lindenau|",
                                          "Kreisliga Nord|20.08.2017|15:00|2|FC Nord|SV Lindenau II|verl.",
                                          "Kreisliga Nord|27.08.2017|15:00|3|FC Nord|TuS Ost|0 : 0"}));
        child<QToolButton>(&w, "btnHeim")->click();
        // The picked team stays in force when the side changes: FC Nord is at home in the cup game
        // and in games 21 and 32.
        QCOMPARE(lb->model()->rowCount(), 3);
        QCOMPARE(w.bemerk(), "Spielzeit 2017/2018, alle Staffeln, Heimspiele vom 01.07.2017 bis 30.06.2018.");
        kbtest::maybeScreenshot(&w, "spieleverein-mannschaft.png");

        // One league: its teams only, and no team picked until the user picks one.
        auto *staffel = child<QComboBox>(&w, "cmbStaffel");
        staffel->setCurrentIndex(staffel->findText("Kreispokal"));
        // With one league chosen the note names that league and no longer speaks of the whole
        // season.
        QVERIFY(note->text().contains("nicht in der Staffel \u201EKreispokal\u201C"));
        QCOMPARE(teams->count(), 3);
        // The team picked before does play in this league, but the choice is dropped all the same.
        // The list is empty again because number 999 applies once more.
        QCOMPARE(teams->currentIndex(), 0);
        QCOMPARE(lb->model()->rowCount(), 0);
        // The caption returns to the name from the club data, while the chosen side is kept.
        QCOMPARE(child<QLabel>(&w, "lblText")->text(), "SV Lindenau - Heimspiele");
        teams->setCurrentIndex(teams->findText("SV Lindenau (500)"));
        QCOMPARE(listed(lb), QStringList{}); // the cup game is an away game of club 500
        child<QToolButton>(&w, "btnGesamt")->click();
        // The cup game appears once the side no longer limits the list.
        QCOMPARE(lb->model()->rowCount(), 1);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void teamsOfTheChosenLeagues() {
        ClubFolder pf;
        // Plan id 0 means all leagues of the season.
        const auto teams = kb::league::seasonTeams("2016/2017", 0);
        QVERIFY(teams.ok());
        QCOMPARE(teams.value(), (QList<kb::league::TeamChoice>{{"100", "FC Nord"}, {"500", "SV Lindenau"}}));
        // A season without plans is no error and gives an empty list.
        QVERIFY(kb::league::seasonTeams("1999/2000", 0).value().isEmpty());
        // A number made up of blanks counts as not entered. Only the first 38 characters are
        // compared, which is the length of the expected text.
        QCOMPARE(kb::league::ClubGamesTexts::keinTeam(" ", {}).left(38),
                 QStringLiteral("Es ist keine Vereinsnummer eingetragen"));
    }

    void calendarFileNames_data() {
        QTest::addColumn<QString>("club");
        QTest::addColumn<QString>("season");
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("name");
        // The side is added to the name only for home or away games. The slash of the season turns
        // into a hyphen.
        QTest::newRow("all games") << "SV Lindenau"
                                   << "2017/2018" << int(GameSide::Alle)
                                   << "Spiele SV Lindenau 2017-2018.ics";
        QTest::newRow("home games") << "SV Lindenau"
                                    << "2017/2018" << int(GameSide::Heim)
                                    << "Spiele SV Lindenau 2017-2018 Heimspiele.ics";
        // In the club name slash, colon and quotation marks each become an underscore, unlike the
        // slash in the season.
        QTest::newRow("characters no file name holds")
            << "SV Grün/Weiß: \"Alt\""
            << "2017/2018" << int(GameSide::Alle) << "Spiele SV Grün_Weiß_ _Alt_ 2017-2018.ics";
        // Empty parts leave no gap behind: one space remains between the words.
        QTest::newRow("no club, no season") << ""
                                            << "" << int(GameSide::Ausw) << "Spiele Auswärtsspiele.ics";
    }

    void calendarFileNames() {
        QFETCH(QString, club);
        QFETCH(QString, season);
        QFETCH(int, side);
        QFETCH(QString, name);
        // Works on texts alone, so these rows need no folder and no database.
        QCOMPARE(kb::league::icsFileName(club, season, GameSide(side)), name);
    }

    void kbtoolCommand_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("events");
        // Without options the tool takes the latest season and both sides, as the window does when
        // it opens.
        QTest::newRow("latest season") << QStringList{} << 0 << "7 Spiele geschrieben" << 7;
        QTest::newRow("home games") << QStringList{"--heim"} << 0 << "4 Spiele geschrieben" << 4;
        QTest::newRow("away games") << QStringList{"--auswaerts"} << 0 << "4 Spiele geschrieben" << 4;
        // A single game is reported in the singular.
        QTest::newRow("older season")
            << QStringList{"--saison", "2016/2017"} << 0 << "1 Spiel geschrieben" << 1;
        // The remaining rows are refused: exit code 1, a message on the error output and no file,
        // which is why their event count is 0 and is not checked.
        QTest::newRow("home and away") << QStringList{"--heim", "--auswaerts"} << 1
                                       << "Bitte nur eine der Angaben --heim und --auswaerts" << 0;
        QTest::newRow("malformed season")
            << QStringList{"--saison", "2017-18"} << 1 << "Die Spielzeit \"2017-18\" ist ungültig" << 0;
        // A well-formed season that has no plans gets an answer listing the seasons that exist,
        // newest first.
        QTest::newRow("season without plans")
            << QStringList{"--saison", "2030/2031"} << 1 << "Vorhanden: 2017/2018, 2016/2017" << 0;
        QTest::newRow("season value missing") << QStringList{"--saison"} << 1 << "fehlt die Spielzeit" << 0;
        QTest::newRow("unknown option") << QStringList{"--alle"} << 1 << "Unbekannte Angabe \"--alle\"" << 0;
    }
    void kbtoolCommand() {
        QFETCH(QStringList, options);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(int, events);
        ClubFolder pf;
        // The tool takes the club number from the stored club data, not from the session of this
        // test, so it has to be written before the database is closed.
        kbtest::setClub("SV Lindenau", kClub);
        // Closed before the tool runs, as the tool opens the database of the same folder itself.
        kb::Database::close();
        const QString file = pf.dir.filePath("verein.ics");
        const kbtest::ToolRun r = kbtest::kbtool(pf, QStringList{"spiele-ics", file} + options);
        QCOMPARE(r.code, code);
        // Success is reported on the standard output and errors on the error output. Both are
        // shown when the check fails.
        QVERIFY2((code == 0 ? r.out : r.err).contains(message), qPrintable(r.out + r.err));
        if (code == 0) {
            QCOMPARE(r.out, message + "\n");
            // One more than the number of games, for the line with the calendar's name.
            QCOMPARE(icsEvents(file).size(), events + 1);
        } else {
            QVERIFY(!QFile::exists(file));
        }
    }

    void kbtoolNeedsClubNumber() {
        // The fixture has games, but setClub is not called. The tool must stop for lack of a club
        // number and not write an empty calendar.
        ClubFolder pf;
        kb::Database::close();
        const kbtest::ToolRun r = kbtest::kbtool(pf, {"spiele-ics", pf.dir.filePath("x.ics")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("fehlt die Vereinsnummer"), qPrintable(r.err));
    }
};

// Supplies main() with the application object the widgets need. The class with Q_OBJECT is
// declared in a .cpp file, so its moc output has to be included below.
QTEST_MAIN(TestClubGames)
#include "tst_clubgames.moc"
