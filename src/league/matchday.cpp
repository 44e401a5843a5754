#include "matchday.h"

#include "core/database.h"
#include "core/sqlrows.h"
#include "league/gamerow.h"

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
    {
        const Database::Columns c(q);
        const int typ = c["Typ"], bezeichnung = c["Bezeichnung"], spielfrei = c["spielfrei"];
        while (q.next() && !ownRow) {
            const bool further = q.value(typ).toString() == u"N";
            if (haveRow && further)
                continue;
            day.bezeichnung = q.value(bezeichnung).toString();
            day.spielfrei = q.value(spielfrei).toString();
            haveRow = true;
            ownRow = !further;
        }
    }
    // The plan's own win value tells a ruling from a plain result.
    if (!Database::run(q, QStringLiteral("SELECT Dreipunkte FROM PlanID WHERE IDNr = ?"), {planId}))
        return Database::errorOf(q);
    if (q.next() && !q.isNull(0))
        day.winValue = q.value(0).toBool() ? 3 : 2;
    // Games without a shown number first, on a server too (it would put NULL last).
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
                "ORDER BY D.SpielNrAnzeige NULLS FIRST, D.Zaehler, D3.SRLfdNr, D4.PlLfdNr"),
            {planId, matchday}))
        return Database::errorOf(q);
    const GameRowReader games(q);
    const Database::Columns c(q);
    const int srName = c["SRName"], srVorname = c["SRVorname"], plBezeichnung = c["PlBezeichnung"];
    // A referee or venue number stored twice in the shared tables must not list a game twice; the
    // first stored row names it.
    QSet<int> seen;
    while (q.next()) {
        const GameRow row = games.read();
        if (seen.contains(row.zaehler))
            continue;
        seen.insert(row.zaehler);
        MatchdayGame g;
        g.zaehler = row.zaehler;
        g.spielNr = row.spielNr;
        g.spielNrAnzeige = row.spielNrAnzeige.toInt();
        g.verein1 = row.verein1;
        g.verein2 = row.verein2;
        g.toreV1 = row.toreV1;
        g.toreV2 = row.toreV2;
        g.pokalHeim = row.pokalHeim;
        g.pokalAusw = row.pokalAusw;
        g.datumAngesetzt = row.datumAngesetzt;
        g.zeit = row.zeit;
        g.schiri = q.value(srName).toString() + u' ' + q.value(srVorname).toString();
        g.platz = q.value(plBezeichnung).toString();
        g.toreV1Wert = row.toreV1Wert;
        g.gToreV1Wert = row.gToreV1Wert;
        g.toreV2Wert = row.toreV2Wert;
        g.gToreV2Wert = row.gToreV2Wert;
        g.pktV1 = row.pktV1;
        g.pktV2 = row.pktV2;
        day.games << g;
    }
    return day;
}

} // namespace kb::league
