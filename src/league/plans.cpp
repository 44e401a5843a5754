/*
 * Reads the stored plans and removes them again. A row from PlanListeLaden is the input of
 * loadPlan, which turns its cell texts into numbers, reads the teams and the latest matchday, and
 * hands the result to the league state once both queries have succeeded. SpielplanRepairs fills
 * empty columns of the stored games. deletePlan puts deletePlanRows into a transaction, and a
 * caller with a transaction of its own calls deletePlanRows directly.
 */
#include "plans.h"

#include "core/database.h"
#include "core/sqlrows.h"

#include <QCollator>
#include <QLocale>
#include <QSqlQuery>
#include <algorithm>

namespace kb::league {

namespace PlanTexts {
QString deleteQuestion(const QString &bezeichnung, const QString &spielzeit) {
    return QStringLiteral("Soll der Spielplan\n\n") + bezeichnung + QStringLiteral(", Spielzeit ") +
           spielzeit + QStringLiteral("\n\nwirklich gelöscht werden ?");
}
} // namespace PlanTexts

Result<QList<PlanListRow>> PlanListeLaden() {
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    // The columns of PlanID in the order of PlanListRow::Column.
    static constexpr std::array<const char *, PlanListRow::ColumnCount> names = {
        "Bezeichnung", "Spielzeit",  "PlanTyp",   "IDNr",       "Spieltage",         "AnzSpiele",
        "Kennung",     "Aufsteiger", "Absteiger", "Relegation", "RelegationAbstieg", "Vereine"};
    if (!Database::run(q, QStringLiteral("SELECT ") +
                              Database::columnNames(names).join(QStringLiteral(", ")) +
                              QStringLiteral(" FROM PlanID")))
        return Database::errorOf(q);
    // The positions are looked up once, before the loop, and stored by Column, so cell i of a row
    // comes from names[i]. Reordering the enum or the name list alone would put texts into the
    // wrong cells.
    const Database::Columns c(q);
    std::array<int, PlanListRow::ColumnCount> columns;
    for (size_t i = 0; i < names.size(); ++i)
        columns[i] = c[names[i]];
    QList<PlanListRow> rows;
    while (q.next()) {
        PlanListRow r;
        // An empty number stays an empty cell (a server's driver reads NULL as 0).
        for (size_t i = 0; i < columns.size(); ++i)
            if (!q.isNull(columns[i]))
                r.cells[i] = q.value(columns[i]).toString();
        rows << r;
    }
    QCollator german(QLocale(QLocale::German, QLocale::Germany));
    german.setCaseSensitivity(Qt::CaseInsensitive);
    // Seasons compare as plain text in descending order, so "2025/26" comes before "2024/25".
    // Names that differ in case alone count as equal and keep the order in which the query
    // delivered them.
    std::stable_sort(rows.begin(), rows.end(), [&](const PlanListRow &a, const PlanListRow &b) {
        if (a[PlanListRow::Spielzeit] != b[PlanListRow::Spielzeit])
            return a[PlanListRow::Spielzeit] > b[PlanListRow::Spielzeit];
        return german.compare(a[PlanListRow::Bezeichnung], b[PlanListRow::Bezeichnung]) < 0;
    });
    return rows;
}

Status SpielplanRepairs() {
    // A login that may only read leaves the repair to one that may write (a server refuses even an
    // update that would change no row).
    if (!Database::mayWrite())
        return Status::success();
    // One statement for the four columns: each is a round trip to a server.
    QStringList sets, where;
    // The WHERE clause picks a row as soon as one of the columns is NULL, so the SET part must
    // keep the others: with SchiriNr NULL and Linie1 '7', COALESCE writes '0' and '7'.
    for (const char *column : {"SchiriNr", "Linie1", "Linie2", "PlatzNr"}) {
        sets << QStringLiteral("%1 = COALESCE(%1, '0')").arg(QLatin1String(column));
        where << QStringLiteral("%1 IS NULL").arg(QLatin1String(column));
    }
    return Database::exec(QStringLiteral("UPDATE Spielplan SET %1 WHERE %2")
                              .arg(sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" OR "))));
}

Result<QList<Vereine>> loadPlan(LeagueState &state, const PlanListRow &row) {
    // Returns before the state is touched, so the plan loaded before stays loaded.
    if (row[PlanListRow::Bezeichnung].trimmed().isEmpty())
        return QList<Vereine>();
    // An empty or non-numeric cell becomes 0 here and is not reported as an error.
    const auto number = [&](PlanListRow::Column c) { return row[c].trimmed().toInt(); };
    LoadedLeagueState s;
    s.Bezeichnung = row[PlanListRow::Bezeichnung];
    s.Spielzeit = row[PlanListRow::Spielzeit];
    s.PlanTyp = row[PlanListRow::PlanTyp];
    s.PlanID = number(PlanListRow::IDNr);
    s.Spieltage = number(PlanListRow::Spieltage);
    s.AnzSpiele = number(PlanListRow::AnzSpiele);
    s.Kennung = row[PlanListRow::Kennung];
    // Stays 1 for a plan in which no game has a result yet.
    s.CurrentMatchday = 1;
    s.Aufsteiger = number(PlanListRow::Aufsteiger);
    s.Absteiger = number(PlanListRow::Absteiger);
    s.Relegation = number(PlanListRow::Relegation);
    s.RelegationAbstieg = number(PlanListRow::RelegationAbstieg);
    s.Vereine = number(PlanListRow::Vereine);

    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (!Database::run(
            q,
            QStringLiteral("SELECT StaffNr, StammNr, Name FROM StVereine WHERE PlanID = ? ORDER BY Zaehler"),
            {s.PlanID}))
        return Database::errorOf(q);
    QList<Vereine> inOrder;
    int highest = 0;
    const Database::Columns c(q);
    const int staffNr = c["StaffNr"], stammNr = c["StammNr"], name = c["Name"];
    while (q.next()) {
        Vereine v;
        v.StaffNr = q.value(staffNr).toInt();
        v.StammNr = q.value(stammNr).toString();
        v.Name = q.value(name).toString();
        // With team numbers 1, 2 and 5 this ends at 5, and the list below gets max(3, 5) + 1 = 6
        // entries. Index 5 then exists, while 0, 3 and 4 hold default teams.
        highest = std::max(highest, v.StaffNr);
        inOrder << v;
    }
    // Sized for the highest team number too, so a gap in the numbers cannot index past the end.
    QList<Vereine> teams(std::max<qsizetype>(inOrder.size(), highest) + 1);
    // Makes the list addressable by team number. A team numbered 0 or below is left out here but
    // stays in the returned list; of two teams with the same number the later one wins.
    for (const Vereine &v : inOrder)
        if (v.StaffNr > 0)
            teams[v.StaffNr] = v;

    // The latest matchday with an entered result; postponed and cancelled games are below 0.
    if (!Database::run(q,
                       QStringLiteral("SELECT MAX(Spieltag) FROM Spielplan WHERE PlanID = ? AND ToreV1 >= 0"),
                       {s.PlanID}))
        return Database::errorOf(q);
    // MAX without a matching game still delivers one row, holding NULL, hence the second test.
    if (q.next() && !q.value(0).isNull())
        s.CurrentMatchday = q.value(0).toInt();

    // Both queries have succeeded by now; an error before this point leaves the state as it was.
    state.LoadedLeague = s;
    state.LeagueTeams = teams;
    return inOrder;
}

Result<int> planSpieltage(int idNr) {
    QSqlQuery q(Database::connection());
    if (!Database::run(q, QStringLiteral("SELECT Spieltage FROM PlanID WHERE IDNr = ?"), {idNr}))
        return Database::errorOf(q);
    // A missing plan is an error, so that a caller can tell it from a plan with 0 matchdays.
    if (!q.next())
        return Status::failure(
            QStringLiteral("Ein Spielplan mit der IDNr %1 ist nicht gespeichert.").arg(idNr));
    return q.value(0).toInt();
}

Status deletePlanRows(int idNr) {
    // The PlanID table names its key IDNr; the other five refer to it as PlanID.
    static const char *const statements[] = {
        "DELETE FROM PlanID WHERE IDNr = ?",      "DELETE FROM Spielplan WHERE PlanID = ?",
        "DELETE FROM Termine WHERE PlanID = ?",   "DELETE FROM PSpielfrei WHERE PlanID = ?",
        "DELETE FROM StVereine WHERE PlanID = ?", "DELETE FROM Tabellen WHERE PlanID = ?"};
    // Stops at the first failure. What was deleted before it is undone only if the surrounding
    // transaction is rolled back, so a caller must pass the failure on.
    for (const char *sql : statements)
        if (Status s = Database::exec(QLatin1String(sql), {idNr}); !s.ok())
            return s;
    return Status::success();
}

Status deletePlan(int idNr) {
    return Database::transaction([idNr] { return deletePlanRows(idNr); });
}

} // namespace kb::league
