#include "matchday.h"

#include "core/database.h"

#include <QSet>
#include <QSqlQuery>

namespace kb::league {

Result<Matchday> SpieltagLaden(int planId, int matchday) {
    Matchday day;
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    // The own date row is the first that is not marked "N"; further rows only add dates.
    if (!Database::run(
            q,
            QStringLiteral(
                "SELECT Typ, Bezeichnung, spielfrei FROM Termine WHERE PlanID = ? AND Spieltag = ? "
                "ORDER BY LfdNr"),
            {planId, matchday}))
        return Database::errorOf(q);
    bool haveRow = false, ownRow = false;
    while (q.next() && !ownRow) {
        const bool further = q.value(0).toString() == u"N";
        if (haveRow && further)
            continue;
        day.bezeichnung = q.value(1).toString();
        day.spielfrei = q.value(2).toString();
        haveRow = true;
        ownRow = !further;
    }
    // The plan's own win value tells a ruling from a plain result.
    if (!Database::run(q, QStringLiteral("SELECT Dreipunkte FROM PlanID WHERE IDNr = ?"), {planId}))
        return Database::errorOf(q);
    if (q.next() && !q.isNull(0))
        day.winValue = q.value(0).toBool() ? 3 : 2;
    if (!Database::run(
            q,
            QStringLiteral(
                "SELECT D.SpielNr, D.SpielNrAnzeige, D.Verein1, D.Verein2, D.ToreV1, D.ToreV2, "
                "D.PokalHeim, D.PokalAusw, D.DatumAngesetzt, D.Zeit, D3.SRName, D3.SRVorname, "
                "D4.PlBezeichnung, D.Zaehler, D.ToreV1Wert, D.GToreV1Wert, D.ToreV2Wert, D.GToreV2Wert, "
                "D.PktV1, D.PktV2 FROM Spielplan D "
                "LEFT OUTER JOIN Schiri D3 ON D3.SRNummer = D.SchiriNr "
                "LEFT OUTER JOIN Platz D4 ON D4.PlNummer = D.PlatzNr "
                "WHERE D.PlanID = ? AND D.Spieltag = ? "
                "ORDER BY D.SpielNrAnzeige, D.Zaehler, D3.SRLfdNr, D4.PlLfdNr"),
            {planId, matchday}))
        return Database::errorOf(q);
    // A referee or venue number stored twice in the shared tables must not list a game twice; the
    // first stored row names it.
    QSet<int> seen;
    while (q.next()) {
        const int row = q.value(13).toInt();
        if (seen.contains(row))
            continue;
        seen.insert(row);
        MatchdayGame g;
        g.zaehler = row;
        g.spielNr = q.value(0).toInt();
        g.spielNrAnzeige = q.value(1).toInt();
        g.verein1 = q.value(2).toInt();
        g.verein2 = q.value(3).toInt();
        g.toreV1 = q.isNull(4) ? -1 : q.value(4).toInt();
        g.toreV2 = q.isNull(5) ? -1 : q.value(5).toInt();
        g.pokalHeim = q.value(6).toInt();
        g.pokalAusw = q.value(7).toInt();
        g.datumAngesetzt = dateFromSql(q.value(8));
        g.zeit = q.value(9).toString();
        g.schiri = q.value(10).toString() + u' ' + q.value(11).toString();
        g.platz = q.value(12).toString();
        g.toreV1Wert = q.value(14).toInt();
        g.gToreV1Wert = q.value(15).toInt();
        g.toreV2Wert = q.value(16).toInt();
        g.gToreV2Wert = q.value(17).toInt();
        g.pktV1 = q.value(18).toInt();
        g.pktV2 = q.value(19).toInt();
        day.games << g;
    }
    return day;
}

} // namespace kb::league
