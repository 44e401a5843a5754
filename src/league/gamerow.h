#pragma once
// A stored game (a row of Spielplan) as the league views, the command line and the fixtures
// printout read it, through one reader.
#include "goalcodes.h"

#include <QDate>
#include <QString>

class QSqlQuery;

namespace kb::league {

struct GameRow {
    int zaehler = 0; // the stored row
    int planId = 0, spieltag = 0;
    int spielNr = 0;
    QString spielNrAnzeige; // the shown game number as stored
    int verein1 = 0, verein2 = 0;
    int toreV1 = GoalCode::KeinErgebnis, toreV2 = GoalCode::KeinErgebnis;
    // Counted goals and points, as the standings take them.
    int toreV1Wert = 0, gToreV1Wert = 0, toreV2Wert = 0, gToreV2Wert = 0, pktV1 = 0, pktV2 = 0;
    int pokalHeim = 0, pokalAusw = 0; // cup: the game whose winner plays here
    QDate datumAngesetzt;             // invalid: no date
    QString zeit, ergText, zusatz;
    bool wertung = false;
    QString schiriNr, platzNr, linie1, linie2;
};

// Reads the Spielplan columns a query selects into GameRow, by their names (looked up once, when
// the query has run). Each query selects what its view needs; the fields of columns it leaves out
// keep their defaults.
class GameRowReader {
public:
    explicit GameRowReader(const QSqlQuery &query);
    GameRow read() const;

private:
    const QSqlQuery &m_query;
    int m_zaehler, m_planId, m_spieltag, m_spielNr, m_spielNrAnzeige, m_verein1, m_verein2;
    int m_toreV1, m_toreV2, m_toreV1Wert, m_gToreV1Wert, m_toreV2Wert, m_gToreV2Wert, m_pktV1, m_pktV2;
    int m_pokalHeim, m_pokalAusw, m_datumAngesetzt, m_zeit, m_ergText, m_zusatz, m_wertung;
    int m_schiriNr, m_platzNr, m_linie1, m_linie2;
};

} // namespace kb::league
