/*
 * Helpers for showing a matchday and its table: the zone and colour of a table row, the club's own
 * team in a plan, and the text for a cup side not yet known.
 */
#include "matchdayview.h"

#include "core/database.h"
#include "leaguestate.h"

#include <QSqlQuery>

namespace kb::league {

ZoneCounts zoneCounts(const LoadedLeagueState &l) {
    return {l.Vereine, l.Aufsteiger, l.Relegation, l.Absteiger, l.RelegationAbstieg};
}

// Rows count from 1, and later tests overwrite earlier ones, so relegation wins where zones
// overlap in a small table. With 16 teams and counts 2, 1, 2, 1 in the order of ZoneCounts, rows
// 1-2 are Aufstieg, 3 RelegationAufstieg, 14 RelegationAbstieg and 15-16 Abstieg.
Zone zoneOf(int row, const ZoneCounts &c) {
    Zone zone = Zone::None;
    if (c.aufsteiger > 0 && row <= c.aufsteiger)
        zone = Zone::Aufstieg;
    if (c.relegation > 0 && row > c.aufsteiger && row <= c.aufsteiger + c.relegation)
        zone = Zone::RelegationAufstieg;
    const int safe = c.vereine - c.absteiger;
    if (c.relegationAbstieg > 0 && row > safe - c.relegationAbstieg && row <= safe)
        zone = Zone::RelegationAbstieg;
    if (c.absteiger > 0 && row > safe)
        zone = Zone::Abstieg;
    return zone;
}

QColor zoneColour(Zone zone) {
    switch (zone) {
    case Zone::Aufstieg:
        return QColor(188, 235, 199);
    case Zone::RelegationAufstieg:
        return QColor(220, 250, 221);
    case Zone::RelegationAbstieg:
        return QColor(255, 217, 217);
    case Zone::Abstieg:
        return QColor(255, 202, 202);
    case Zone::None:
        break;
    }
    return QColor(Qt::white);
}

Result<int> ownTeam(int planId, const QString &clubNumber) {
    if (clubNumber.trimmed().isEmpty())
        return 0;
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (!Database::run(q, QStringLiteral("SELECT StaffNr FROM StVereine WHERE PlanID = ? AND StammNr = ?"),
                       {planId, clubNumber}))
        return Database::errorOf(q);
    int found = 0, count = 0;
    while (q.next()) {
        found = q.value(0).toInt();
        ++count;
    }
    // Several teams of the club in one plan are ambiguous, so they give 0 just like no match.
    return count == 1 ? found : 0;
}

QString cupTeamName(const QString &name, int staffNr, int pokalSpiel, bool cup) {
    if (cup && staffNr == 0 && pokalSpiel > 0)
        return QStringLiteral("Sieger Spiel ") + QString::number(pokalSpiel);
    return name;
}

} // namespace kb::league
