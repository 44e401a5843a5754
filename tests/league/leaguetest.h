#pragma once
// League plans written straight into the league tables, for the league tests, the printout of
// schedules and the league benchmarks:
// - makePlan: a generated round robin, teams "Team 1" ... (club numbers 10001 ...), games without
//   results, one dated row per matchday, referee and pitch "0";
// - addPlan: a small plan with the teams and games each test names.
#include "core/database.h"
#include "league/goalcodes.h"
#include "league/schedulefile.h"
#include "league/standings.h"
#include "testutil.h"

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace kbtest {

struct Plan {
    int id = 0;
    int teams = 0, matchdays = 0;
};

inline bool run(const QString &sql, const QVariantList &values = {}) {
    const kb::Status s = kb::Database::exec(sql, values);
    if (!s.ok())
        qWarning().noquote() << s.error();
    return s.ok();
}

// Pairings by the circle method; with an odd number of teams one team has a bye each matchday.
// Matchdays beyond one round repeat the rounds with home and away swapped.
inline Plan makePlan(int teams, int matchdays, const QString &name = QStringLiteral("Kreisliga Test"),
                     int aufsteiger = 0, int relegation = 0, int absteiger = 0, int relegationAbstieg = 0,
                     const QString &planTyp = QStringLiteral("S")) {
    Plan p;
    p.teams = teams;
    p.matchdays = matchdays;
    const kb::Status written = kb::Database::transaction([&]() -> kb::Status {
        if (!run(QStringLiteral(
                     "INSERT INTO PlanID (Bezeichnung, Vereine, Spieltage, Spielzeit, PlanTyp, "
                     "Dreipunkte, Aufsteiger, Absteiger, Relegation, RelegationAbstieg, Tordifferenz, "
                     "Kennung, AnzSpiele) VALUES (?, ?, ?, '2017/2018', ?, 1, ?, ?, ?, ?, 1, 'KT', ?)"),
                 {name, teams, matchdays, planTyp, aufsteiger, absteiger, relegation, relegationAbstieg,
                  teams / 2}))
            return kb::Status::failure(QStringLiteral("plan"));
        QSqlQuery q(kb::Database::connection());
        if (kb::Status s = kb::Database::run(q, QStringLiteral("SELECT MAX(IDNr) FROM PlanID")); !s.ok())
            return s;
        q.next();
        p.id = q.value(0).toInt();
        for (int t = 1; t <= teams; ++t)
            run(QStringLiteral(
                    "INSERT INTO StVereine (PlanID, StaffNr, StammNr, Name, Abzug, AusserKon, KorrTore, "
                    "KorrGegen) VALUES (?, ?, ?, ?, 0, 0, 0, 0)"),
                {p.id, t, QString::number(10000 + t), QString(QStringLiteral("Team ") + QString::number(t))});
        const int n = teams % 2 == 0 ? teams : teams + 1;
        int spielNr = 0;
        for (int day = 1; day <= matchdays; ++day) {
            const int round = (day - 1) % (n - 1);
            const bool swap = ((day - 1) / (n - 1)) % 2 == 1;
            const QDate date = QDate(2017, 8, 12).addDays(7 * (day - 1));
            QString bye;
            for (int i = 0; i < n / 2; ++i) {
                const auto slot = [&](int k) { return k == 0 ? 0 : (k - 1 + round) % (n - 1) + 1; };
                int home = slot(i) + 1, away = slot(n - 1 - i) + 1;
                if (i == 0 && round % 2 == 1)
                    std::swap(home, away);
                if (swap)
                    std::swap(home, away);
                if (home > teams || away > teams) {
                    bye = QStringLiteral("Team ") + QString::number(std::min(home, away));
                    continue;
                }
                ++spielNr;
                run(QStringLiteral(
                        "INSERT INTO Spielplan (PlanID, Spieltag, Verein1, Verein2, ToreV1, ToreV2, "
                        "ToreV1Orig, ToreV2Orig, ToreV1Wert, ToreV2Wert, GToreV1Wert, GToreV2Wert, "
                        "PktV1, PktV2, SchiriNr, PlatzNr, Linie1, Linie2, DatumAngesetzt, Zeit, SpielNr, "
                        "SpielNrAnzeige, PokalHeim, PokalAusw, Wertung, Ausg) VALUES (?, ?, ?, ?, -1, "
                        "-1, -1, -1, -1, -1, -1, -1, 0, 0, '0', '0', '0', '0', ?, '15:00', ?, ?, 0, 0, "
                        "0, 0)"),
                    {p.id, day, home, away, kb::sqlDate(date.addDays(1)), spielNr, spielNr});
            }
            run(QStringLiteral(
                    "INSERT INTO Termine (PlanID, Spieltag, Typ, Datum, Zeit, spielfrei, Bezeichnung) "
                    "VALUES (?, ?, '', ?, '15:00', ?, ?)"),
                {p.id, day, kb::sqlDate(date), bye,
                 QString(QString::number(day) + QStringLiteral(". Spieltag"))});
        }
        return kb::Status::success();
    });
    if (!written.ok()) {
        qWarning().noquote() << written.error();
        p.id = 0;
    }
    return p;
}

// Stores a played result as a schedule file delivers it (counted goals and 3/1/0 points).
inline bool setResult(int planId, int spielNr, int h, int a) {
    const int p1 = h > a ? 3 : h == a ? 1 : 0, p2 = h < a ? 3 : h == a ? 1 : 0;
    return run(QStringLiteral("UPDATE Spielplan SET ToreV1 = ?, ToreV2 = ?, ToreV1Orig = ?, ToreV2Orig = ?, "
                              "ToreV1Wert = ?, ToreV2Wert = ?, GToreV1Wert = ?, GToreV2Wert = ?, PktV1 = ?, "
                              "PktV2 = ?, ErgText = ? WHERE PlanID = ? AND SpielNr = ?"),
               {h, a, h, a, h, a, a, h, p1, p2,
                QString(QString::number(h) + QStringLiteral(" : ") + QString::number(a)), planId, spielNr});
}

// Deletes a result as saving an empty row of the results does.
inline bool clearResult(int planId, int spielNr) {
    return run(
        QStringLiteral("UPDATE Spielplan SET ToreV1 = -1, ToreV2 = -1, ToreV1Orig = -1, ToreV2Orig = -1, "
                       "ToreV1Wert = -1, ToreV2Wert = -1, GToreV1Wert = -1, GToreV2Wert = -1, "
                       "ToreHzV1 = -1, ToreHzV2 = -1, PktV1 = 0, PktV2 = 0, ErgText = '' "
                       "WHERE PlanID = ? AND SpielNr = ?"),
        {planId, spielNr});
}

struct PlanTeam {
    int nr;
    QString stamm;
    QString name;
};

struct PlanGame {
    int spieltag;
    int v1, v2;
    int t1 = -1, t2 = -1; // result codes of both sides
    QString datum;        // yyyy-mm-dd, empty for none
    QString zeit = QStringLiteral("15:00");
    int spielNr = 0; // 0: numbered in order
    QString platzNr = QStringLiteral("0");
};

struct PlanHeader {
    QString name = QStringLiteral("Kreisliga");
    QString season = QStringLiteral("2017/2018");
    QString kennung = QStringLiteral("KL");
    QString typ = QStringLiteral("S");
    int vereine = 0; // 0: the number of teams
    int spieltage = 0;
};

// The stored result text of a game as the views show it.
inline QString resultText(int t1, int t2) {
    if (t1 == kb::league::GoalCode::Verlegt)
        return QStringLiteral("verl.");
    if (t1 == kb::league::GoalCode::Ausgefallen)
        return QStringLiteral("ausg.");
    if (t1 >= 0 && t2 >= 0)
        return QString::number(t1) + QStringLiteral(" : ") + QString::number(t2);
    return QString();
}

// Writes the plan and returns its IDNr; the standings are computed for every matchday.
inline int addPlan(const PlanHeader &h, const QList<PlanTeam> &teams, const QList<PlanGame> &games) {
    exec("INSERT INTO PlanID (Bezeichnung, Vereine, Spieltage, Spielzeit, PlanTyp, Dreipunkte, Tordifferenz, "
         "Kennung, Spieldauer, Aufsteiger, Absteiger, Relegation, RelegationAbstieg) "
         "VALUES (?, ?, ?, ?, ?, 1, 1, ?, 90, 0, 0, 0, 0)",
         {h.name, h.vereine > 0 ? h.vereine : int(teams.size()), h.spieltage, h.season, h.typ, h.kennung});
    const int plan = scalar("SELECT MAX(IDNr) FROM PlanID").toInt();
    for (const PlanTeam &t : teams)
        exec("INSERT INTO StVereine (PlanID, StaffNr, StammNr, Name, Abzug, AusserKon, KorrTore, KorrGegen) "
             "VALUES (?, ?, ?, ?, 0, 0, 0, 0)",
             {plan, t.nr, t.stamm, t.name});
    const auto stammOf = [&](int nr) {
        for (const PlanTeam &t : teams)
            if (t.nr == nr)
                return t.stamm;
        return QString();
    };
    int number = 0;
    for (const PlanGame &g : games) {
        ++number;
        using namespace kb::league;
        const bool counted = countsAsPlayed(g.t1, g.t2);
        // An awarded side gets two counted goals.
        const int w1 = g.t1 == GoalCode::Wertung ? 2 : std::max(0, g.t1),
                  w2 = g.t2 == GoalCode::Wertung ? 2 : std::max(0, g.t2);
        const int p1 = !counted ? 0 : w1 > w2 ? 3 : w1 == w2 ? 1 : 0;
        const int p2 = !counted ? 0 : w2 > w1 ? 3 : w1 == w2 ? 1 : 0;
        exec("INSERT INTO Spielplan (PlanID, Spieltag, Verein1, Verein2, Verein1Stamm, Verein2Stamm, ToreV1, "
             "ToreV2, ErgText, DatumAngesetzt, Zeit, SpielNr, SpielNrAnzeige, PlatzNr, SchiriNr, Linie1, "
             "Linie2, "
             "ToreV1Wert, ToreV2Wert, GToreV1Wert, GToreV2Wert, PktV1, PktV2, Ausg, PokalHeim, PokalAusw) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', '0', '0', ?, ?, ?, ?, ?, ?, ?, 0, 0)",
             {plan,
              g.spieltag,
              g.v1,
              g.v2,
              stammOf(g.v1),
              stammOf(g.v2),
              g.t1,
              g.t2,
              resultText(g.t1, g.t2),
              g.datum.isEmpty() ? QVariant() : QVariant(g.datum),
              g.zeit,
              g.spielNr > 0 ? g.spielNr : number,
              g.spielNr > 0 ? g.spielNr : number,
              g.platzNr,
              counted ? w1 : 0,
              counted ? w2 : 0,
              counted ? w2 : 0,
              counted ? w1 : 0,
              p1,
              p2,
              g.t1 == GoalCode::Ausgefallen ? 1 : 0});
    }
    if (h.spieltage > 0) {
        const kb::Status s = kb::league::TabellenBerechnen(plan, 1, h.spieltage);
        if (!s.ok())
            qWarning().noquote() << s.error();
    }
    return plan;
}

// Four teams after two matchdays, where goal difference and the games among level teams disagree:
// Adler and Bären both have 3 points, Adler the better difference (+4 against 0), Bären beat Adler.
// Dachse lead with 4 points, Cobras are last with 1. Two matchdays; the standings are computed.
inline int levelOnPointsPlan() {
    return addPlan({.name = QStringLiteral("Kreisliga Gleichstand"), .spieltage = 2},
                   {{1, QStringLiteral("10001"), QStringLiteral("SV Adler")},
                    {2, QStringLiteral("10002"), QStringLiteral("FC Bären")},
                    {3, QStringLiteral("10003"), QStringLiteral("TuS Cobras")},
                    {4, QStringLiteral("10004"), QStringLiteral("SC Dachse")}},
                   {{1, 1, 2, 0, 1, QStringLiteral("2017-08-13"), QStringLiteral("15:00"), 1},
                    {1, 3, 4, 0, 0, QStringLiteral("2017-08-13"), QStringLiteral("15:00"), 2},
                    {2, 1, 3, 5, 0, QStringLiteral("2017-08-20"), QStringLiteral("15:00"), 3},
                    {2, 2, 4, 0, 1, QStringLiteral("2017-08-20"), QStringLiteral("15:00"), 4}});
}

#ifdef KB_TEST_DATA
// A schedule file under tests/data/league.
inline QString leagueFile(const QString &name) {
    return QStringLiteral(KB_TEST_DATA "/league/") + name;
}

// The rows of a schedule file under tests/data/league, read and converted; a failure stops the test
// program.
inline kb::league::ScheduleRows scheduleRows(const QString &name) {
    kb::Result<kb::league::ScheduleFile> file = kb::league::readScheduleFile(leagueFile(name));
    if (!file.ok())
        qFatal("%s", qPrintable(file.error()));
    kb::Result<kb::league::ScheduleRows> rows = kb::league::convertSchedule(file.value());
    if (!rows.ok())
        qFatal("%s", qPrintable(rows.error()));
    return rows.value();
}
#endif

} // namespace kbtest
