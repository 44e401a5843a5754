#pragma once
// The games of one matchday as the matchday views show them, with referee, venue and the
// matchday's own date row.
#include "core/result.h"
#include "goalcodes.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kb::league {

struct MatchdayGame {
    int zaehler = 0; // the stored row
    int spielNr = 0, spielNrAnzeige = 0;
    int verein1 = 0, verein2 = 0;
    int toreV1 = GoalCode::KeinErgebnis, toreV2 = GoalCode::KeinErgebnis;
    // Counted goals and points, as the standings take them.
    int toreV1Wert = 0, gToreV1Wert = 0, toreV2Wert = 0, gToreV2Wert = 0, pktV1 = 0, pktV2 = 0;
    int pokalHeim = 0, pokalAusw = 0;
    QDate datumAngesetzt; // invalid: no date
    QString zeit;
    QString schiri; // SRName, a blank, SRVorname
    QString platz;  // PlBezeichnung
};

struct Matchday {
    QString bezeichnung;       // label of the matchday's date row
    int winValue = 3;          // points for a win in this plan (3, or 2 in a two-point plan)
    QString spielfrei;         // teams with a bye
    QList<MatchdayGame> games; // by shown game number
};

// Every game of the matchday, once: a referee or venue number without its row shows an empty name,
// a matchday without a date row an empty label. A matchday with further date rows has the label
// and byes of its own date row.
Result<Matchday> SpieltagLaden(int planId, int matchday);

} // namespace kb::league
