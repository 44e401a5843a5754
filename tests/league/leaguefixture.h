/*
 * Builds test data with plain SQL. makePlan writes the plan header, teams, games and date rows in
 * one transaction, and setResult fills in results afterwards. The id that makePlan reads back ties
 * the rows together, and setResult needs it along with the running game number. Both send their
 * writes through run, which logs a failed statement and returns false. The database must be open
 * before either is called.
 */
#pragma once
// A league plan written straight into the league tables: teams "Team 1" ... (club numbers 10001 ...),
// a round robin of games without results, one dated date row per matchday, referee and pitch "0".
// Shared by the league tests and the league benchmark.
#include "core/database.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace kbfixture {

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
    kb::Database::transaction([&]() -> kb::Status {
        if (!run(QStringLiteral(
                     "INSERT INTO PlanID (Bezeichnung, Vereine, Spieltage, Spielzeit, PlanTyp, "
                     "Dreipunkte, Aufsteiger, Absteiger, Relegation, RelegationAbstieg, Tordifferenz, "
                     "Kennung, AnzSpiele) VALUES (?, ?, ?, '2017/2018', ?, 1, ?, ?, ?, ?, 1, 'KT', ?)"),
                 {name, teams, matchdays, planTyp, aufsteiger, absteiger, relegation, relegationAbstieg,
                  teams / 2}))
            return kb::Status::failure(QStringLiteral("plan"));
        QSqlQuery q(kb::Database::connection());
        kb::Database::run(q, QStringLiteral("SELECT MAX(IDNr) FROM PlanID"));
        q.next();
        p.id = q.value(0).toInt();
        for (int t = 1; t <= teams; ++t)
            run(QStringLiteral(
                    "INSERT INTO StVereine (PlanID, StaffNr, StammNr, Name, Abzug, AusserKon, KorrTore, "
                    "KorrGegen) VALUES (?, ?, ?, ?, 0, 0, 0, 0)"),
                {p.id, t, QString::number(10000 + t), QString(QStringLiteral("Team ") + QString::number(t))});
        // An odd number of teams is rounded up by one dummy team, so that the pairing formula
        // works on an even n. With 5 teams n is 6, and whoever meets number 6 has the bye.
        const int n = teams % 2 == 0 ? teams : teams + 1;
        int spielNr = 0;
        for (int day = 1; day <= matchdays; ++day) {
            const int round = (day - 1) % (n - 1);
            // With 4 teams a round takes n - 1 = 3 matchdays, so matchdays 4 to 6 swap the sides
            // and 7 to 9 play as the first round did.
            const bool swap = ((day - 1) / (n - 1)) % 2 == 1;
            // Matchdays are a week apart. The date row gets this day, while the games are set for
            // the day after: 12 and 13 August 2017 for matchday 1.
            const QDate date = QDate(2017, 8, 12).addDays(7 * (day - 1));
            QString bye;
            for (int i = 0; i < n / 2; ++i) {
                // Slot 0 stays fixed while the others rotate by one place per round. With 4 teams
                // round 0 pairs 1-4 and 2-3; round 1 pairs 1-2, turned to 2-1 below, and 3-4.
                const auto slot = [&](int k) { return k == 0 ? 0 : (k - 1 + round) % (n - 1) + 1; };
                int home = slot(i) + 1, away = slot(n - 1 - i) + 1;
                // Team 1 never leaves slot 0 and would be at home in the whole first round without
                // this swap in odd rounds.
                if (i == 0 && round % 2 == 1)
                    std::swap(home, away);
                if (swap)
                    std::swap(home, away);
                if (home > teams || away > teams) {
                    // The dummy has the highest number, so the smaller of the two is the real
                    // team.
                    bye = QStringLiteral("Team ") + QString::number(std::min(home, away));
                    continue;
                }
                // Numbers run on across matchdays and a bye uses none: with 4 teams game 3 opens
                // matchday 2.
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
    return p;
}

// Stores a played result as a schedule file delivers it (counted goals and 3/1/0 points).
inline bool setResult(int planId, int spielNr, int h, int a) {
    // A 2 : 1 gives 3 and 0 points, a draw 1 each. The GTore columns take the goals against, hence
    // the crossed order a, h below.
    const int p1 = h > a ? 3 : h == a ? 1 : 0, p2 = h < a ? 3 : h == a ? 1 : 0;
    return run(QStringLiteral("UPDATE Spielplan SET ToreV1 = ?, ToreV2 = ?, ToreV1Orig = ?, ToreV2Orig = ?, "
                              "ToreV1Wert = ?, ToreV2Wert = ?, GToreV1Wert = ?, GToreV2Wert = ?, PktV1 = ?, "
                              "PktV2 = ?, ErgText = ? WHERE PlanID = ? AND SpielNr = ?"),
               {h, a, h, a, h, a, a, h, p1, p2,
                QString(QString::number(h) + QStringLiteral(" : ") + QString::number(a)), planId, spielNr});
}

} // namespace kbfixture
