/*
 * Maps the current row of a Spielplan query to a GameRow. The constructor looks up each column's
 * index once by name, and read() then uses these indexes for row after row, so queries with
 * different column lists can share one reader. A negative index marks a column the query did not
 * select.
 */
#include "gamerow.h"

#include "core/database.h"
#include "core/sqlrows.h"

#include <QSqlQuery>

namespace kb::league {

// The query must have run already, since its result columns are looked up here. Only a reference
// is kept, so the query must outlive the reader.
GameRowReader::GameRowReader(const QSqlQuery &query) : m_query(query) {
    const Database::Columns c(query);
    m_zaehler = c.find("Zaehler");
    m_planId = c.find("PlanID");
    m_spieltag = c.find("Spieltag");
    m_spielNr = c.find("SpielNr");
    m_spielNrAnzeige = c.find("SpielNrAnzeige");
    m_verein1 = c.find("Verein1");
    m_verein2 = c.find("Verein2");
    m_toreV1 = c.find("ToreV1");
    m_toreV2 = c.find("ToreV2");
    m_toreV1Wert = c.find("ToreV1Wert");
    m_gToreV1Wert = c.find("GToreV1Wert");
    m_toreV2Wert = c.find("ToreV2Wert");
    m_gToreV2Wert = c.find("GToreV2Wert");
    m_pktV1 = c.find("PktV1");
    m_pktV2 = c.find("PktV2");
    m_pokalHeim = c.find("PokalHeim");
    m_pokalAusw = c.find("PokalAusw");
    m_datumAngesetzt = c.find("DatumAngesetzt");
    m_zeit = c.find("Zeit");
    m_ergText = c.find("ErgText");
    m_zusatz = c.find("Zusatz");
    m_wertung = c.find("Wertung");
    m_schiriNr = c.find("SchiriNr");
    m_platzNr = c.find("PlatzNr");
    m_linie1 = c.find("Linie1");
    m_linie2 = c.find("Linie2");
}

// Does not move the query: the caller steps it with next() and calls this once it stands on a row.
GameRow GameRowReader::read() const {
    const QSqlQuery &q = m_query;
    GameRow g;
    // A column that was not selected leaves the field untouched, so the default from GameRow
    // remains.
    const auto integer = [&q](int column, int &field) {
        if (column >= 0)
            field = q.value(column).toInt();
    };
    const auto text = [&q](int column, QString &field) {
        if (column >= 0)
            field = q.value(column).toString();
    };
    // A NULL goal must become KeinErgebnis; through plain toInt() it would be 0 and look like a
    // side that scored no goals.
    const auto goals = [&q](int column, int &field) {
        if (column >= 0)
            field = Database::intOr(q, column, GoalCode::KeinErgebnis);
    };
    integer(m_zaehler, g.zaehler);
    integer(m_planId, g.planId);
    integer(m_spieltag, g.spieltag);
    integer(m_spielNr, g.spielNr);
    text(m_spielNrAnzeige, g.spielNrAnzeige);
    integer(m_verein1, g.verein1);
    integer(m_verein2, g.verein2);
    goals(m_toreV1, g.toreV1);
    goals(m_toreV2, g.toreV2);
    integer(m_toreV1Wert, g.toreV1Wert);
    integer(m_gToreV1Wert, g.gToreV1Wert);
    integer(m_toreV2Wert, g.toreV2Wert);
    integer(m_gToreV2Wert, g.gToreV2Wert);
    integer(m_pktV1, g.pktV1);
    integer(m_pktV2, g.pktV2);
    integer(m_pokalHeim, g.pokalHeim);
    integer(m_pokalAusw, g.pokalAusw);
    if (m_datumAngesetzt >= 0)
        g.datumAngesetzt = dateFromSql(q.value(m_datumAngesetzt));
    text(m_zeit, g.zeit);
    text(m_ergText, g.ergText);
    text(m_zusatz, g.zusatz);
    if (m_wertung >= 0)
        g.wertung = q.value(m_wertung).toInt() != 0;
    text(m_schiriNr, g.schiriNr);
    text(m_platzNr, g.platzNr);
    text(m_linie1, g.linie1);
    text(m_linie2, g.linie2);
    return g;
}

} // namespace kb::league
