/*
 * Checks how a team's games turn into outcomes, runs and views. The lower steps are tested alone:
 * the outcome of one game from its two goal values, then the longest runs without defeat and
 * without win over patterns of such outcomes. The later tests store a whole plan in a program
 * folder, let SerieBerechnen pick out one team's games, and follow the resulting TeamSeries into
 * the grid model or the printed report. For these the folder must be open before a plan is added,
 * and the printout has its templates installed first.
 */
#include "league/series.h"
#include "league/seriesgrid.h"
#include "leaguetest.h"
#include "report/printtest.h"

#include <QAbstractItemModelTester>

using kb::league::SeriesGame;
using kb::league::SeriesGridModel;
using kb::league::SeriesOutcome;

namespace GoalCode = kb::league::GoalCode;

namespace {

// Games of team 1 from a pattern: one letter per game, "G"/"U"/"V" with an outcome, "-" without;
// upper case at home, lower case away.
QList<SeriesGame> gamesOf(const QString &pattern) {
    // Team 1 meets team 2 in each game, and verein1 is the home side, so an away game swaps the
    // two numbers. Matchdays count up from 1: "Gv" gives a home win on matchday 1 with verein1 =
    // 1, then an away loss on matchday 2 with verein1 = 2.
    QList<SeriesGame> games;
    int day = 0;
    for (const QChar c : pattern) {
        SeriesGame g;
        g.spieltag = ++day;
        // A dash has no case, so it must be named here to count as a home game; an underscore ends
        // up as an away game.
        g.home = c.isUpper() || c == u'-';
        g.verein1 = g.home ? 1 : 2;
        g.verein2 = g.home ? 2 : 1;
        // Both placeholders leave guv empty, which marks a game without outcome. For the letters,
        // toUpper drops the case once it has decided home or away.
        if (c != u'-' && c != u'_')
            g.guv = QString(c.toUpper());
        games << g;
    }
    return games;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table whose rows are
// then run, one by one, through the slot of the same name.
class TestSeries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // v1 and v2 belong to the home and the away side, whatever the point of view; the home column
    // says whose outcome is asked for. So 3 : 1 is G with home true and V with home false, while
    // t1 and t2 keep their order. A -7 appears as X and wins against the 0 on the other side.
    void outcome_data() {
        QTest::addColumn<int>("v1");
        QTest::addColumn<int>("v2");
        QTest::addColumn<bool>("home");
        QTest::addColumn<QString>("t1");
        QTest::addColumn<QString>("t2");
        QTest::addColumn<QString>("guv");
        QTest::newRow("home win") << 3 << 1 << true << "3"
                                  << "1"
                                  << "G";
        QTest::newRow("home win seen away") << 3 << 1 << false << "3"
                                            << "1"
                                            << "V";
        QTest::newRow("away win seen away") << 0 << 2 << false << "0"
                                            << "2"
                                            << "G";
        QTest::newRow("goalless draw") << 0 << 0 << true << "0"
                                       << "0"
                                       << "U";
        QTest::newRow("draw seen away") << 2 << 2 << false << "2"
                                        << "2"
                                        << "U";
        QTest::newRow("awarded to home, seen home") << -7 << 0 << true << "X"
                                                    << "0"
                                                    << "G";
        QTest::newRow("awarded to home, seen away") << -7 << 0 << false << "X"
                                                    << "0"
                                                    << "V";
        QTest::newRow("awarded to away, seen away") << 0 << -7 << false << "0"
                                                    << "X"
                                                    << "G";
        QTest::newRow("awarded to away, seen home") << 0 << -7 << true << "0"
                                                    << "X"
                                                    << "V";
        // With -7 on both sides nobody wins: the outcome is V from either point of view and not a
        // draw, although the two values are equal.
        QTest::newRow("awarded to nobody, home") << -7 << -7 << true << "X"
                                                 << "X"
                                                 << "V";
        QTest::newRow("awarded to nobody, away") << -7 << -7 << false << "X"
                                                 << "X"
                                                 << "V";
        QTest::newRow("no result") << -1 << -1 << true << ""
                                   << ""
                                   << "";
        QTest::newRow("postponed") << -3 << -3 << true << ""
                                   << ""
                                   << "";
        QTest::newRow("cancelled") << -5 << -5 << false << ""
                                   << ""
                                   << "";
        // One usable value is not enough. Beside a -1 or -3 both texts and the outcome stay empty,
        // so neither the X of this row nor the 2 of the next may show up.
        QTest::newRow("award beside no result") << -7 << -1 << true << ""
                                                << ""
                                                << "";
        QTest::newRow("goals beside postponed") << 2 << -3 << true << ""
                                                << ""
                                                << "";
    }
    void outcome() {
        QFETCH(int, v1);
        QFETCH(int, v2);
        QFETCH(bool, home);
        QFETCH(QString, t1);
        QFETCH(QString, t2);
        QFETCH(QString, guv);
        // The parentheses around the braced value keep its commas from splitting the macro's
        // arguments.
        QCOMPARE(kb::league::seriesOutcome(v1, v2, home), (SeriesOutcome{t1, t2, guv}));
    }

    // Runs over all, home (upper case) and away (lower case) games.
    void runs_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QList<int>>("expected"); // unbeaten, winless: all, home, away
        // Each value is the length of the longest run, not of the latest. Here G U give 2 unbeaten
        // and U V give 2 winless; the closing G G only equals the first run. Without away games
        // the last pair is 0.
        QTest::newRow("won drawn lost won won") << "GUVGG" << QList<int>{2, 2, 2, 2, 0, 0};
        QTest::newRow("draws continue both runs") << "UUU" << QList<int>{3, 3, 3, 3, 0, 0};
        // A game without outcome ends a run instead of being skipped, so the two wins count 1 each
        // and not 2 together.
        QTest::newRow("postponed game between wins") << "G-G" << QList<int>{1, 0, 1, 0, 0, 0};
        QTest::newRow("not yet played at the end") << "GGV--" << QList<int>{2, 1, 2, 1, 0, 0};
        // All games read G V G V U U: unbeaten 2 at the end, winless 3 from the second V on. Home
        // alone is G G U, so 3 and 1; away alone is V V U, so 1 and 3. A home run can thus be
        // longer than the longest run over all games.
        QTest::newRow("home and away apart") << "GvGvUu" << QList<int>{2, 3, 3, 1, 1, 3};
        QTest::newRow("only losses") << "VVvv" << QList<int>{0, 4, 0, 2, 0, 2};
        QTest::newRow("no game") << "" << QList<int>{0, 0, 0, 0, 0, 0};
        QTest::newRow("one game") << "g" << QList<int>{1, 0, 0, 0, 1, 0};
    }
    void runs() {
        QFETCH(QString, pattern);
        QFETCH(QList<int>, expected);
        // The third argument is 0 although the patterns hold games with outcomes: the runs must
        // come from the list of games, not from this number.
        const kb::league::TeamSeries s =
            kb::league::computeSeries(1, gamesOf(pattern), 0, int(pattern.size()));
        const QList<int> actual{s.all.unbeaten,     s.all.winless,       s.homeRuns.unbeaten,
                                s.homeRuns.winless, s.awayRuns.unbeaten, s.awayRuns.winless};
        QCOMPARE(actual, expected);
    }

    // The singular belongs to 1 alone; 0 takes the plural.
    void texts_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "0 Spiele";
        QTest::newRow("one") << 1 << "1 Spiel";
        QTest::newRow("two") << 2 << "2 Spiele";
        QTest::newRow("many") << 17 << "17 Spiele";
    }
    void texts() {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(kb::league::gamesText(count), text);
    }

    // A plan with a game more per team than matchdays keeps the surplus game in a column of its own.
    void surplusGamesGetColumns() {
        // Five games stand against the 3 passed with them, and the columns follow the larger
        // number. The model puts one more column in front for the labels, hence 6 below, and the
        // fifth game, a G, sits in column 5.
        const kb::league::TeamSeries s = kb::league::computeSeries(1, gamesOf("GGGVG"), 3, 3);
        QCOMPARE(s.columns, 5);
        SeriesGridModel model;
        // Attached while the model is still empty, the tester also watches the change made by
        // setSeries and fails the test if the model breaks the rules of its interface.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSeries(s);
        QCOMPARE(model.columnCount(), 6);
        QCOMPARE(model.index(0, 5).data(Qt::BackgroundRole).value<QColor>(), SeriesGridModel::won);
        // The run after the plan's matchdays still counts.
        QCOMPARE(s.all.unbeaten, 3);
        // The single V is the whole winless run. It also parts G G G from the last G, which is why
        // the unbeaten run is 3 and not 4.
        QCOMPARE(s.all.winless, 1);
    }

    // Follows one stored plan down to single cells. A game row gives matchday, home team, away
    // team, both goals, date and sometimes the time. The last row is a game between teams 2 and 3,
    // which must not turn up in the series of team 1.
    void gridCells() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        // Team 1 plays, by date: away win, home draw, postponed home game, away loss, home game to come.
        const int plan = kbtest::addPlan(
            {.spieltage = 5}, {{1, "100", "FC <Nord>"}, {2, "200", "SV Ost"}, {3, "300", "TuS Süd"}},
            {{1, 2, 1, 0, 2, "2017-08-13", "15:00"},
             {2, 1, 3, 1, 1, "2017-08-20", "13:00"},
             {3, 1, 2, GoalCode::Verlegt, GoalCode::Verlegt, "2017-08-27"},
             {4, 3, 1, 2, 0, "2017-08-26", "10:30"},
             {5, 1, 3, -1, -1, "2017-09-10"},
             {1, 2, 3, 1, 1, "2017-08-13"}});
        const kb::Result<kb::league::TeamSeries> s = kb::league::SerieBerechnen(plan, 1);
        QVERIFY2(s.ok(), qPrintable(s.error()));
        // Matchday 4 is the last one with a result; the game of matchday 5 is still to come.
        QCOMPARE(s->lastMatchday, 4);
        QStringList order;
        for (const SeriesGame &g : s->games)
            order << QString::number(g.spieltag) + g.ha() + g.guv;
        // By date: matchday 4 was played before the postponed game of matchday 3.
        QCOMPARE(order, (QStringList{"1AG", "2HU", "4AV", "3H", "5H"}));

        SeriesGridModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSeries(s.value());
        // Three blocks start at rows 0, 5 and 10. In each, the games come first, the unbeaten runs
        // two rows below and the winless runs three below. Four rows per block and one between
        // blocks make 3 * 4 + 2 = 14. Column 0 holds the labels, columns 1 to 5 the games.
        QCOMPARE(model.rowCount(), 14);
        QCOMPARE(model.columnCount(), 6);
        const auto bg = [&](int r, int c) {
            return model.index(r, c).data(Qt::BackgroundRole).value<QColor>();
        };
        const auto text = [&](int r, int c) { return model.index(r, c).data().toString(); };
        QCOMPARE(text(0, 0), "alle Spiele");
        QCOMPARE(text(5, 0), "Heimspiele");
        QCOMPARE(text(10, 0), "Auswärtssp.");
        QVERIFY(model.index(0, 0).data(Qt::FontRole).value<QFont>().bold());
        QCOMPARE((QStringList{text(0, 1), text(0, 2), text(0, 3), text(0, 4), text(0, 5)}),
                 (QStringList{"A", "H", "A", "H", "H"}));
        QCOMPARE(bg(0, 1), SeriesGridModel::won);
        QCOMPARE(bg(0, 2), SeriesGridModel::drawn);
        QCOMPARE(bg(0, 3), SeriesGridModel::lost);
        QCOMPARE(bg(0, 4), SeriesGridModel::white);
        // Run rows: unbeaten green for won and drawn, winless red for lost and drawn.
        QCOMPARE((QList<QColor>{bg(2, 1), bg(2, 2), bg(2, 3)}),
                 (QList<QColor>{SeriesGridModel::won, SeriesGridModel::won, SeriesGridModel::white}));
        QCOMPARE((QList<QColor>{bg(3, 1), bg(3, 2), bg(3, 3)}),
                 (QList<QColor>{SeriesGridModel::white, SeriesGridModel::lost, SeriesGridModel::lost}));
        // Home strip: the games at positions 2, 4, 5 of all games, coloured like them, the number unreadable.
        QCOMPARE((QStringList{text(5, 1), text(5, 2), text(5, 3), text(5, 4)}),
                 (QStringList{"2", "4", "5", ""}));
        QCOMPARE(bg(5, 1), SeriesGridModel::drawn);
        QCOMPARE(model.index(5, 1).data(Qt::ForegroundRole).value<QColor>(), SeriesGridModel::drawn);
        // The first home game was a draw, which ends neither kind of run, so its cells in both run
        // rows are coloured.
        QCOMPARE(bg(7, 1), SeriesGridModel::won);
        QCOMPARE(bg(8, 1), SeriesGridModel::lost);
        // The away games are numbers 1 and 3 by date, a win and a loss. The first therefore
        // colours the unbeaten row and the second the winless row.
        QCOMPARE((QStringList{text(10, 1), text(10, 2), text(10, 3)}), (QStringList{"1", "3", ""}));
        QCOMPARE(bg(12, 1), SeriesGridModel::won);
        QCOMPARE(bg(13, 2), SeriesGridModel::lost);
        QCOMPARE(bg(1, 3), SeriesGridModel::separator);

        // Hints: the game in rich text (names escaped), none for a white home-strip cell.
        const QString hint = model.index(0, 1).data(Qt::ToolTipRole).toString();
        // The score stays in the order home, away, so the away win of team 1 reads 0 : 2. In rich
        // text an unescaped name in angle brackets would be taken for markup and not be shown.
        QVERIFY2(hint.contains("SV Ost - FC &lt;Nord&gt;&nbsp;&nbsp;&nbsp;0 : 2"), qPrintable(hint));
        QVERIFY2(hint.contains("1. Spieltag<br>Datum: 13.08.2017<br>Anstoß: 15:00"), qPrintable(hint));
        // One game, two cells: it is the first at home and the second of all, and the hint must be
        // the same in both places.
        QCOMPARE(model.index(5, 1).data(Qt::ToolTipRole).toString(),
                 model.index(0, 2).data(Qt::ToolTipRole).toString());
        // The postponed game is the second at home and the fourth by date. Its cell in the home
        // block has no hint, while its cell in the top row has one.
        QVERIFY(model.index(5, 2).data(Qt::ToolTipRole).isNull());
        QVERIFY(!model.index(0, 4).data(Qt::ToolTipRole).isNull()); // unplayed, but a game
        QVERIFY(model.index(2, 1).data(Qt::ToolTipRole).toString().contains("Serien ohne Niederlage"));
        QVERIFY(model.index(13, 1).data(Qt::ToolTipRole).toString().contains("Serien ohne Sieg"));

        // By date the outcomes are G U V, then two games without any. G U make the unbeaten run
        // and U V the winless one. At home the U stands alone, and away the V follows a win, so
        // those runs are 1.
        QCOMPARE(s->all.unbeaten, 2);
        QCOMPARE(s->all.winless, 2);
        QCOMPARE(s->homeRuns.unbeaten, 1);
        QCOMPARE(s->awayRuns.winless, 1);
    }

    // The printout lists every game of the team, unplayed ones without score and outcome.
    void printout() {
        kbtest::ProgramFolder pf;
        QVERIFY(pf.open());
        kbtest::installTemplates(pf.folders);
        const int plan =
            kbtest::addPlan({.name = "Kreisliga O'Brien", .spieltage = 3},
                            {{1, "100", "FC Nord"}, {2, "200", "SV Ost"}, {3, "300", "TuS Süd"}},
                            {{1, 1, 2, GoalCode::Wertung, 0, "2017-08-13"},
                             {2, 3, 1, 4, 4, "2017-08-20"},
                             {3, 2, 1, GoalCode::KeinErgebnis, GoalCode::KeinErgebnis, "2017-08-27"}});
        const kb::Result<kb::league::TeamSeries> s = kb::league::SerieBerechnen(plan, 1);
        QVERIFY(s.ok());
        const auto report = kb::league::serieDruckVorbereiten(pf.session.reportContext(), s.value(),
                                                              "FC Nord", "Kreisliga O'Brien", "2017/2018");
        QVERIFY2(report.ok(), qPrintable(report.error()));
        const kb::ReportDataset &temp = report->datasets.first();
        QCOMPARE(temp.columns, (QStringList{"Datum", "Heim", "Ausw", "T1", "T2", "GUV", "oNied", "oSieg"}));
        QCOMPARE(temp.rows.size(), 3);
        // oNied and oSieg mark whether a game belongs to a run without defeat or without win. The
        // mark is 1 and not a counter: the second row also has 1 although the unbeaten run has
        // reached 2 there. The win sets the first mark, the 4 : 4 both, the game without result
        // neither.
        QCOMPARE(temp.rows[0], (QVariantList{"13.08.2017", "FC Nord", "SV Ost", "X", "0", "G", "1", ""}));
        QCOMPARE(temp.rows[1], (QVariantList{"20.08.2017", "TuS Süd", "FC Nord", "4", "4", "U", "1", "1"}));
        QCOMPARE(temp.rows[2], (QVariantList{"27.08.2017", "SV Ost", "FC Nord", "", "", "", "", ""}));
        QTemporaryDir out;
        const QString text = kbtest::renderedText(report, out.path());
        QVERIFY2(text.contains("Serien: FC Nord"), qPrintable(text));
        QVERIFY2(text.contains("Kreisliga O'Brien, Spielzeit 2017/2018"), qPrintable(text));
        QVERIFY2(kbtest::inOrder(text, {"13.08.2017", "20.08.2017", "27.08.2017"}), qPrintable(text));
        // The two run lengths: G U without defeat are 2 games, the U without win is 1.
        QVERIFY2(text.contains("2 Spiele"), qPrintable(text));
        QVERIFY2(text.contains("1 Spiel"), qPrintable(text));
        // The temporary folder is removed at the end of the test, so a PDF to look at has to be
        // copied out before. QFile::copy does not overwrite: a serien.pdf already at the target
        // stays as it is.
        if (qEnvironmentVariableIsSet("KB_KEEP_PDF"))
            QFile::copy(out.path() + "/out.pdf", qEnvironmentVariable("KB_KEEP_PDF") + "/serien.pdf");
    }
};

// The moc code is included below because the class with Q_OBJECT is defined in this .cpp and not
// in a header.
QTEST_MAIN(TestSeries)
#include "tst_series.moc"
