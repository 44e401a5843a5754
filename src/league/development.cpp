/*
 * Turns a plan's stored standings into a grid of positions by team and matchday, and from that
 * grid into the points of a team's line; it also supplies the chart's title and the variables of
 * its printout. Loading starts with the team count check, because the name loop and the grid rely
 * on a complete team list. Position 0 stands for "none" throughout, and the point list leaves such
 * matchdays out.
 */
#include "development.h"

#include "core/database.h"
#include "core/sqlrows.h"
#include "report/reportoutput.h"

#include <QSqlQuery>

namespace kb::league {

// Both numbers count from 1 and are shifted to the zero-based lists here. A number out of range
// gives 0, the same answer as a matchday without a stored position, so callers need no range test.
int DevelopmentTable::position(int team, int matchday) const {
    if (team < 1 || team > positions.size() || matchday < 1 || matchday > spieltage)
        return 0;
    return positions[team - 1][matchday - 1];
}

Status checkTeamCount(int vereine, const QList<Vereine> &teams) {
    if (vereine < 2)
        return Status::failure(
            QStringLiteral("Der Spielplan nennt %1 Verein(e). Für die Tabellenentwicklung und die Serien "
                           "werden mindestens zwei Vereine gebraucht.")
                .arg(vereine));
    int stored = 0;
    QList<int> missing;
    // A slot counts only when its StaffNr equals its index, so a default entry (StaffNr 0) left in
    // a gap is reported as missing. With vereine = 4 and teams 1, 2 and 4 filled, stored is 3 and
    // the message names number 3.
    for (int t = 1; t <= vereine; ++t) {
        if (t < teams.size() && teams[t].StaffNr == t)
            ++stored;
        else
            missing << t;
    }
    if (missing.isEmpty())
        return Status::success();
    QStringList numbers;
    for (int t : missing)
        numbers << QString::number(t);
    return Status::failure(QStringLiteral("Der Spielplan nennt %1 Vereine, gespeichert sind aber nur %2.\n"
                                          "Es fehlen die Vereine mit den Nummern %3.\n\n"
                                          "Bitte den Spielplan erneut importieren.")
                               .arg(vereine)
                               .arg(stored)
                               .arg(numbers.join(QStringLiteral(", "))));
}

Result<DevelopmentTable> EntwicklungLaden(int planId, int vereine, int spieltage,
                                          const QList<Vereine> &teams) {
    // Must come before the name loop, which reads teams[1] to teams[vereine] without a bounds
    // test.
    if (Status s = checkTeamCount(vereine, teams); !s.ok())
        return s;
    DevelopmentTable t;
    t.spieltage = std::max(0, spieltage);
    for (int v = 1; v <= vereine; ++v)
        t.names << teams[v].Name;
    t.positions = QList<QList<int>>(vereine, QList<int>(t.spieltage, 0));

    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    // Negative goal codes do not count as a result here. MAX over no rows still returns one row
    // holding NULL, which toInt() turns into 0; the grid then stays at 0 throughout.
    if (!Database::run(q,
                       QStringLiteral("SELECT MAX(Spieltag) FROM Spielplan WHERE PlanID = ? AND ToreV1 >= 0"),
                       {planId}))
        return Database::errorOf(q);
    // Read before the same query object runs the next statement, which discards this result.
    t.lastResultMatchday = q.next() ? q.value(0).toInt() : 0;
    if (!Database::run(q,
                       QStringLiteral("SELECT Verein, Spieltag, Platz FROM Tabellen WHERE PlanID = ? AND "
                                      "Spieltag <= ?"),
                       {planId, t.lastResultMatchday}))
        return Database::errorOf(q);
    const Database::Columns c(q);
    const int verein = c["Verein"], spieltag = c["Spieltag"], platz = c["Platz"];
    while (q.next()) {
        const int team = q.value(verein).toInt(), day = q.value(spieltag).toInt();
        // Rows outside the table (stale team or matchday numbers) have no cell to go to.
        if (team >= 1 && team <= vereine && day >= 1 && day <= t.spieltage)
            t.positions[team - 1][day - 1] = q.value(platz).toInt();
    }
    return t;
}

// Gaps are skipped rather than plotted as 0: positions 3, 0, 2 give the points (1, 3) and (3, 2).
QList<QPointF> developmentPoints(const DevelopmentTable &table, int team) {
    QList<QPointF> points;
    for (int m = 1; m <= table.spieltage; ++m)
        if (const int p = table.position(team, m); p >= 1)
            points << QPointF(m, p);
    return points;
}

QString developmentTitle(const QString &first, const QString &second, bool withSecond) {
    QString title = QStringLiteral("Tabellenentwicklung ") + first;
    if (withSecond)
        title += QStringLiteral(" / ") + second;
    return title;
}

// The order must match GradientDirection, entry for entry.
QStringList gradientDirectionNames() {
    return {QStringLiteral("unten -> oben"),   QStringLiteral("unten links"),
            QStringLiteral("zentriert"),       QStringLiteral("oben links"),
            QStringLiteral("links -> rechts"), QStringLiteral("rechts -> links"),
            QStringLiteral("oben -> unten")};
}

Result<PreparedReport> entwicklungDruckVorbereiten(const ReportContext &context, const QString &imageFile,
                                                   const QString &bezeichnung, const QString &spielzeit) {
    ReportVariables vars;
    vars.text(QStringLiteral("Staffel"), bezeichnung)
        .text(QStringLiteral("Spielzeit"), QStringLiteral("Spielzeit : ") + spielzeit)
        .picture(QStringLiteral("Picture1"), imageFile);
    return ReportOutput::prepare(context, Templates::entwick, vars, QList<ReportOutput::Scratch>{});
}

} // namespace kb::league
