// Times the league operations on full seasons: the import of a schedule file, the recomputation of
// all standings with loading and storing (as after every save of results), and the computation alone
// (also under the direct comparison).
// Plans: 18 teams with 34 matchdays and 24 teams with 46 matchdays, every result entered.
// After one changed result the stored rows are those the previous computation kept; the last
// column times the same without them, as the first save after the folder is opened.
// Each figure is set against its floor measured in the same run: the bare insert of the file's rows
// through prepared SQLite statements for the import, and for the standings after one changed
// result the UPDATE of just the rows that change, in one transaction.
#include "core/database.h"
#include "core/folders.h"
#include "core/sqlrows.h"
#include "core/sqlstatement.h"
#include "league/schedulefile.h"
#include "league/scheduleimport.h"
#include "league/standings.h"
#include "session/session.h"

#include "league/leaguetest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Joins the fields of one line with tabs. A QString() among them still takes its place as an empty
// field, so the fields behind it keep their positions.
QString fields(std::initializer_list<QString> values) {
    return QStringList(values).join(u'\t');
}

// A double round robin with random results, as the league-management program exports it.
QByteArray season(int teams) {
    // The number of teams is the seed, so a plan of a given size has the same results in every run
    // of the program and its timings can be compared between runs.
    QRandomGenerator random(teams);
    // In a single round robin every team meets every other once: 18 teams need 17 rounds, and the
    // double one 34 matchdays.
    const int rounds = teams - 1;
    QStringList lines;
    lines << QStringLiteral("RUNVEX Benchmark");
    // The plan's head line. Its fields are read by position, so the empty one in the middle has to
    // stay. Fields 2 and 3 carry the number of teams and of matchdays (18 and 34, or 24 and 46),
    // which must agree with the STV and TERM lines written below.
    QStringList pid = {QStringLiteral("PID"),
                       QStringLiteral("Bezirksliga %1").arg(teams),
                       QString::number(teams),
                       QString::number(2 * rounds),
                       QStringLiteral("1"),
                       QStringLiteral("2017/2018"),
                       QStringLiteral("01.07.2017"),
                       QStringLiteral("S"),
                       QStringLiteral("A"),
                       QStringLiteral("1"),
                       QStringLiteral("90"),
                       QStringLiteral("0"),
                       QStringLiteral("1"),
                       QStringLiteral("2"),
                       QStringLiteral("3"),
                       QStringLiteral("Viel Erfolg#~in der Saison"),
                       QStringLiteral("Staffelleiter"),
                       QStringLiteral("3"),
                       QStringLiteral("7"),
                       QStringLiteral("M"),
                       QString(),
                       QStringLiteral("1"),
                       QStringLiteral("1"),
                       QStringLiteral("0"),
                       QStringLiteral("12"),
                       QStringLiteral("K1"),
                       QStringLiteral("V1"),
                       QStringLiteral("B%1").arg(teams),
                       QStringLiteral("1"),
                       QStringLiteral("0"),
                       QStringLiteral("0"),
                       QStringLiteral("0")};
    lines << pid.join(u'\t');
    // Four lines for each team, tied together by numbers derived from t: 30000 + t stands in the
    // STV, V and P lines and again in the games, and the keys "S" and "P" followed by t are what
    // the SPLAN lines name for the home team.
    for (int t = 1; t <= teams; ++t) {
        // Teams 3 and 5 get a value other than zero in one field each, so the import and the
        // standings do not see identical teams throughout.
        lines << fields({QStringLiteral("STV"), QString::number(t), QString::number(30000 + t),
                         QStringLiteral("Verein %1").arg(t),
                         t == 3 ? QStringLiteral("2") : QStringLiteral("0"), QStringLiteral("0"),
                         t == 5 ? QStringLiteral("-3") : QStringLiteral("0"), QStringLiteral("0"), QString(),
                         QStringLiteral("0")});
        lines << fields(
            {QStringLiteral("V"), QString::number(30000 + t), QStringLiteral("Verein %1 e.V.").arg(t)});
        lines << fields({QStringLiteral("P"), QStringLiteral("P%1").arg(t),
                         QStringLiteral("Sportplatz %1").arg(t), QString::number(30000 + t)});
        lines << fields({QStringLiteral("SR"), QStringLiteral("S%1").arg(t), QString(),
                         QStringLiteral("Name%1").arg(t), QStringLiteral("Vorname")});
    }
    // Runs on over all matchdays and is never set back, so each game of the plan has its own
    // number: 1 to 306 with 18 teams.
    int game = 0;
    for (int day = 1; day <= 2 * rounds; ++day) {
        // The round within the half season, from 0. With 18 teams matchday 1 and matchday 18 both
        // give 0, so the second half repeats the pairings of the first in the same order.
        const int r = (day - 1) % rounds;
        lines << fields({QStringLiteral("TERM"), QString::number(day), QString(),
                         QStringLiteral("10.09.2017"), QStringLiteral("15:00"),
                         QStringLiteral("%1. Spieltag").arg(day), QString(), QString()});
        for (int i = 0; i < teams / 2; ++i) {
            // Circle method: team `teams` stays, the others rotate.
            int home = i == 0 ? teams : (r + i) % (teams - 1) + 1;
            // With 18 teams and r = 0 the pairs are 18 against 1 (i = 0), 2 against 17 (i = 1) and
            // so on to 9 against 10 (i = 8), so each team plays exactly once on a matchday. The
            // modulus is teams - 1 because the fixed team takes no part in the rotation.
            int away = (r + teams - 1 - i) % (teams - 1) + 1;
            // The return game has the home side exchanged: 18 against 1 on matchday 1 becomes 1
            // against 18 on matchday 18. It must happen before the line is built, since the club
            // numbers, the "S" key and the "P" key follow from home and away.
            if (day > rounds)
                std::swap(home, away);
            // Home goals run from 0 to 4 and away goals from 0 to 3. Home is drawn first; another
            // order of drawing would give another season for the same seed.
            const int h = int(random.bounded(5)), a = int(random.bounded(4));
            // Fields 0 to 27 of the game. The values of a braced list are evaluated from left to
            // right, so ++game in field 23 takes effect before field 25 reads game, and both hold
            // the same number.
            QStringList g = {QStringLiteral("SPLAN"),
                             QString::number(day),
                             QString::number(home),
                             QString::number(away),
                             QString::number(30000 + home),
                             QString::number(30000 + away),
                             QString::number(h),
                             QString::number(a),
                             QString::number(h),
                             QString::number(a),
                             QStringLiteral("0"),
                             QStringLiteral("0"),
                             QStringLiteral("S%1").arg(home),
                             QStringLiteral("P%1").arg(home),
                             QStringLiteral("0"),
                             QStringLiteral("0"),
                             QStringLiteral("10.09.2017"),
                             QStringLiteral("10.09.2017"),
                             QStringLiteral("15:00"),
                             QStringLiteral("0"),
                             QStringLiteral("0"),
                             QStringLiteral("%1 : %2").arg(h).arg(a),
                             QString(),
                             QString::number(++game),
                             QString(),
                             QString::number(game),
                             QStringLiteral("25,50"),
                             QStringLiteral("80")};
            // Fields 28 to 37 are plain zeros; the loop bounds are the field positions, which
            // keeps the fields appended afterwards at 38 and up.
            for (int f = 28; f <= 37; ++f)
                g << QStringLiteral("0");
            // Fields 38 to 51. The result stands here from both sides, followed by the points of
            // home and away: a 2:1 gives 3 and 0, a 1:1 gives 1 and 1, a 0:2 gives 0 and 3.
            g << QStringLiteral("0") << QString::number(h) << QString::number(a) << QString::number(h)
              << QString::number(a) << QString::number(a) << QString::number(h)
              << QString::number(h > a    ? 3
                                 : h == a ? 1
                                          : 0)
              << QString::number(h < a    ? 3
                                 : h == a ? 1
                                          : 0)
              << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("1")
              << QString();
            lines << g.join(u'\t');
        }
        // One TAB line for each team and matchday, 18 * 34 = 612 in the smaller plan. The lines
        // hold placeholders, the team's number and zeros, not the standings that follow from the
        // results above; those come from TabellenBerechnen in main.
        for (int t = 1; t <= teams; ++t) {
            QStringList tab = {QStringLiteral("TAB"), QString::number(t), QString::number(day),
                               QString::number(t), QStringLiteral("0")};
            // 24 zeros for fields 5 to 28; with the five fields before and the three after them a
            // TAB line has 32 fields.
            for (int f = 5; f <= 28; ++f)
                tab << QStringLiteral("0");
            tab << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0");
            lines << tab.join(u'\t');
        }
    }
    // Every line ends in CR LF, the last one included. The texts used here all fit into Latin-1,
    // so toLatin1 loses no character.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

// Median of `runs` timings in milliseconds.
double median(int runs, const std::function<void()> &work) {
    // work is called exactly `runs` times, and a caller may rely on that to alternate between two
    // states. There must be at least one run, because the middle element is read without a check.
    // All callers pass odd numbers, so it is a true middle: index 7 of 15, 15 of 31, 100 of 201.
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < runs; ++i) {
        clock.restart();
        work();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Floor of the import: the plan's rows inserted through one prepared statement per table, in one
// transaction, without reading the file or looking up shared rows.
double bareInsert(const kb::league::ScheduleRows &rows, int runs, bool &failed) {
    // The timings are collected here instead of through median, because each run has to remove its
    // rows again after the clock was read. Errors are added to `failed` with |=, so a later good
    // run does not hide an earlier bad one.
    std::vector<double> times;
    QElapsedTimer clock;
    for (int run = 0; run < runs; ++run) {
        clock.restart();
        failed |= !kb::Database::transaction([&] {
            // Pairs each table with its column names and the converted rows. The rows are held by
            // reference, so nothing is copied inside the timed part. The values of a row must
            // stand in the order of the column list, since they are bound by position.
            const struct {
                const char *table;
                QStringList columns;
                const QList<kb::league::Row> &rows;
            } tables[] = {{"Spielplan", kb::league::gameColumns(), rows.games},
                          {"Termine", kb::league::dateColumns(), rows.dates},
                          {"PSpielfrei", kb::league::byeColumns(), rows.byes},
                          {"StVereine", kb::league::teamColumns(), rows.teams},
                          {"Tabellen", kb::league::tableColumns(), rows.tables}};
            for (const auto &t : tables) {
                // One statement per table, made before the loop over its rows, so its preparation
                // counts once per table and run and not once per row.
                kb::SqlStatement insert(kb::Database::insertStatement(
                    QLatin1String(t.table), QStringList{QStringLiteral("PlanID")} + t.columns));
                for (const kb::league::Row &row : t.rows) {
                    // Parameter 0 is the PlanID put in front of the columns, which moves value i
                    // of the row to parameter i + 1. The value -1 marks the rows of this
                    // measurement, so that they can be deleted without touching the imported plan.
                    insert.bind(0, -1);
                    for (int i = 0; i < row.size(); ++i)
                        insert.bind(i + 1, row[i]);
                    // The first failing row ends the lambda, and its status goes to transaction()
                    // in place of success.
                    if (const kb::Status s = insert.run(); !s.ok())
                        return s;
                }
            }
            return kb::Status::success();
        });
        times.push_back(clock.nsecsElapsed() / 1e6);
        // Deleting comes after the clock was read and so is not part of the floor. Without it the
        // tables would grow from run to run and the later runs would measure something else.
        for (const char *table : {"Spielplan", "Termine", "PSpielfrei", "StVereine", "Tabellen"})
            failed |= !kb::Database::exec(
                           QStringLiteral("DELETE FROM %1 WHERE PlanID = -1").arg(QLatin1String(table)))
                           .ok();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// 30 columns whose order is shared by the functions below: storedStandings selects them behind the
// key and changedRowsUpdate binds them to its placeholders. A column added here needs the count of
// 30 changed in both loops and the key's parameter index 30 moved. The list is also split at ", ",
// so that separator has to be kept throughout.
const QString kTableValues = QStringLiteral(
    "Verein, Platz, PlatzVor, GSpiele, GGew, GUnent, GVerl, GTore, GGegen, GPlus, GMinus, HSpiele, HGew, "
    "HUnent, HVerl, HTore, HGegen, HPlus, HMinus, ASpiele, AGew, AUnent, AVerl, ATore, AGegen, APlus, "
    "AMinus, GTorquotient, HTorquotient, ATorquotient");

// The stored standings rows of a plan by key, each as its values.
QHash<int, QVariantList> storedStandings(int plan) {
    // A failed query gives an empty hash, the same as a plan without rows.
    QHash<int, QVariantList> rows;
    QSqlQuery q(kb::Database::connection());
    if (!kb::Database::run(
            q, QStringLiteral("SELECT LfdNr, %1 FROM Tabellen WHERE PlanID = ?").arg(kTableValues), {plan}))
        return rows;
    while (q.next()) {
        // Column 0 of the query is the key LfdNr, so the values are columns 1 to 30 and land at
        // indexes 0 to 29 of the list.
        QVariantList values;
        for (int i = 1; i <= 30; ++i)
            values << q.value(i);
        rows.insert(q.value(0).toInt(), values);
    }
    return rows;
}

// Floor of the standings after one changed result: the UPDATE of the rows that change (all their
// values), in one transaction. The runs write the values before and after the change in turn: SQLite
// skips rows written with the values they hold.
double changedRowsUpdate(const QHash<int, QVariantList> &before, const QHash<int, QVariantList> &after,
                         int runs, bool &failed) {
    // Builds "Verein = ?, Platz = ?, ..." from the shared column list. That gives parameters 0 to
    // 29 for the values, and the key in the WHERE clause becomes parameter 30.
    QStringList sets;
    for (const QString &c : kTableValues.split(QStringLiteral(", ")))
        sets << c + QStringLiteral(" = ?");
    // Even runs write the values before the change, odd runs those after it. The caller computed
    // the standings after the change last, so the table holds the `after` values at the start and
    // already run 0 changes every row it writes.
    int run = 0;
    return median(runs, [&] {
        const QHash<int, QVariantList> &values = run++ % 2 == 0 ? before : after;
        failed |= !kb::Database::transaction([&] {
            kb::SqlStatement update(QStringLiteral("UPDATE Tabellen SET %1 WHERE LfdNr = ?")
                                        .arg(sets.join(QStringLiteral(", "))));
            // The keys come from `after`, which the caller has cut down to the rows that differ,
            // while `before` may hold the whole plan. Every key of `after` must be in `before`
            // too, because the row found there is indexed up to 29.
            for (auto it = after.begin(); it != after.end(); ++it) {
                const QVariantList &row = values[it.key()];
                for (int i = 0; i < 30; ++i)
                    update.bind(i, row[i]);
                update.bind(30, it.key());
                if (const kb::Status s = update.run(); !s.ok())
                    return s;
            }
            return kb::Status::success();
        });
    });
}

// One decimal is kept: 12 ms against a floor of 5 ms gives "2.4x".
QString ratio(double now, double floor) {
    return QString::number(now / floor, 'f', 1) + u'x';
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // Declared before the session, so the folder is removed after the session is destroyed.
    QTemporaryDir dir;
    const kb::Folders folders = kb::Folders::under(dir.path());
    kb::Session session(folders);
    if (const kb::Status s = kb::openProgramFolder(session).status(); !s.ok()) {
        out << s.error() << '\n';
        return 1;
    }
    out << "Mannschaften x Spieltage | Import (ms) | Boden: Zeilen einfügen (ms) | Verhältnis | Tabellen neu "
           "inkl. Laden/Speichern (ms) | erste Berechnung mit Anlegen (ms) | nur Berechnung (ms) | ein "
           "Ergebnis "
           "geändert: Tabellen (ms) | geänderte Zeilen | Boden: deren UPDATE (ms) | Verhältnis | dasselbe "
           "ohne behaltene Zeilen und Anweisungen (ms) | Verhältnis | nur Berechnung, direkter Vergleich "
           "(ms)\n";
    for (const int teams : {18, 24}) {
        const QString path = dir.path() + QStringLiteral("/saison%1.MSP").arg(teams);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(season(teams)) < 0)
            return 1;
        // Closing writes out what is still buffered; importOnce opens the same path by itself and
        // has to find the whole file.
        file.close();

        int plan = 0;
        bool failed = false;
        // The whole way from the file to the stored plan: read, convert, look for an existing
        // plan, import. The outcome of the search is handed to the import, and from the second run
        // on the same plan has been imported before. `plan` ends up with the id of the last run,
        // which everything below works on.
        const auto importOnce = [&] {
            kb::Result<kb::league::ScheduleFile> parsed = kb::league::readScheduleFile(path);
            kb::Result<kb::league::ScheduleRows> rows = kb::league::convertSchedule(parsed.value());
            kb::Result<int> existing = kb::league::findExistingPlan(rows->spielzeit, rows->kennung);
            kb::Result<int> id = kb::league::importSchedule(rows.value(), existing.value());
            failed |= !id.ok();
            plan = id.ok() ? id.value() : 0;
        };
        const double import = median(15, importOnce);
        // Converted once more outside any clock, so the floor that follows contains neither
        // reading nor converting.
        const kb::Result<kb::league::ScheduleRows> converted =
            kb::league::convertSchedule(kb::league::readScheduleFile(path).value());
        const double insertFloor = bareInsert(converted.value(), 15, failed);
        const int matchdays = 2 * (teams - 1);

        // The file's own standings rows do not fit teams x matchdays after the rows are touched, so
        // the first run prepares them; every later run updates in place.
        failed |=
            !kb::Database::exec(
                 QStringLiteral("DELETE FROM Tabellen WHERE PlanID = ? AND Spieltag = 1 AND Verein = 1"),
                 {plan})
                 .ok();
        // Timed once and by itself: after this run the rows are prepared, so a second one would no
        // longer measure the same work.
        QElapsedTimer clock;
        clock.start();
        failed |= !kb::league::TabellenBerechnen(plan, 1, matchdays).ok();
        const double first = clock.nsecsElapsed() / 1e6;
        // No result changes between these runs, so each arrives at the same standings as the one
        // before. The figure still contains loading and storing.
        const double full =
            median(31, [&] { failed |= !kb::league::TabellenBerechnen(plan, 1, matchdays).ok(); });

        // The input is loaded once, outside the clock, so the two figures that follow leave out
        // the database.
        kb::Result<kb::league::StandingsInput> input = kb::league::loadStandingsInput(plan, matchdays);
        const double pure = median(201, [&] { failed |= !kb::league::computeStandings(input.value()).ok(); });
        // A copy, so the other tie-break does not reach `input`, which is still read for the
        // output line. Games and rules are otherwise the same in both figures.
        kb::league::StandingsInput direct = input.value();
        direct.rules.tieBreak = kb::league::TieBreak::DirekterVergleich;
        const double pureDirect = median(201, [&] { failed |= !kb::league::computeStandings(direct).ok(); });

        // One result of the middle of the season changes back and forth, as when a typing error is
        // mended; the standings are computed again for every matchday.
        const int game = (teams / 2) * (matchdays / 2);
        // The game chosen is the last one of the middle matchday: 9 * 17 = 153 with 18 teams, by
        // the running numbers of the file. The counter runs on through both loops and the final
        // change, so each call sets the other of 0:0 and 7:0 than the call before. Started anew
        // for the second loop, it would repeat the last result and leave nothing to recompute.
        int flip = 0;
        std::vector<double> changedTimes;
        for (int run = 0; run < 31; ++run) {
            // The result is stored before the clock starts, so the figure holds the standings
            // alone.
            kbtest::setResult(plan, game, 7 * (flip % 2), 0);
            ++flip;
            clock.restart();
            failed |= !kb::league::TabellenBerechnen(plan, 1, matchdays).ok();
            changedTimes.push_back(clock.nsecsElapsed() / 1e6);
        }
        std::sort(changedTimes.begin(), changedTimes.end());
        const double oneChanged = changedTimes[changedTimes.size() / 2];
        std::vector<double> coldTimes;
        for (int run = 0; run < 31; ++run) {
            kbtest::setResult(plan, game, 7 * (flip % 2), 0);
            ++flip;
            kb::releaseKeptStatements(); // as a connection just opened
            clock.restart();
            failed |= !kb::league::TabellenBerechnen(plan, 1, matchdays).ok();
            coldTimes.push_back(clock.nsecsElapsed() / 1e6);
        }
        std::sort(coldTimes.begin(), coldTimes.end());
        const double oneChangedCold = coldTimes[coldTimes.size() / 2];
        // The counter stands at 62 here. The last cold run, with 61, left the game at 7:0, and
        // that is the state kept as `before`; the next change sets 0:0.
        const QHash<int, QVariantList> before = storedStandings(plan);
        kbtest::setResult(plan, game, 7 * (flip % 2), 0);
        failed |= !kb::league::TabellenBerechnen(plan, 1, matchdays).ok();
        QHash<int, QVariantList> changed = storedStandings(plan);
        // Drops the rows whose 30 values are the same in both states, which leaves exactly those
        // the change has touched. A key missing in `before` compares with an empty list and stays.
        // erase returns the next element, so the loop advances in both branches.
        for (auto it = changed.begin(); it != changed.end();)
            it = before.value(it.key()) == it.value() ? changed.erase(it) : std::next(it);
        const double updateFloor = changedRowsUpdate(before, changed, 31, failed);
        // Every step above adds its errors to this one flag. It is tested before the line is
        // printed, so no figures appear for a plan size in which a step reported an error.
        if (failed) {
            out << "Fehler bei " << teams << " Mannschaften\n";
            return 1;
        }
        // The order must follow the heading printed before the loop. The repeated computation
        // comes before the first one, though it was measured after it, and both ratios for one
        // changed result use the same UPDATE floor.
        out << teams << " x " << matchdays << " (" << input->games.size() << " Spiele) | " << import << " | "
            << insertFloor << " | " << ratio(import, insertFloor) << " | " << full << " | " << first << " | "
            << pure << " | " << oneChanged << " | " << changed.size() << " | " << updateFloor << " | "
            << ratio(oneChanged, updateFloor) << " | " << oneChangedCold << " | "
            << ratio(oneChangedCold, updateFloor) << " | " << pureDirect << '\n';
    }
    return 0;
}
