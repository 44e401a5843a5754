#pragma once
// How teams level on points are ordered (a plan's rule), and why each row of a standings table
// stands above the next one.
#include "core/result.h"

#include <QList>
#include <QString>
#include <optional>

namespace kb::league {

enum class TieBreak { Tordifferenz, Torquotient, DirekterVergleich };
// "tordifferenz", "torquotient", "direkter-vergleich": the names kbtool takes.
QString tieBreakName(TieBreak rule);
std::optional<TieBreak> tieBreakFromName(const QString &name);
// The German label the league window shows: "Tordifferenz", "Torquotient", "Direkter Vergleich".
QString tieBreakLabel(TieBreak rule);

// The stored rule of a plan; a plan without one (or with one unknown) has the rule of its
// `Tordifferenz` flag.
Result<TieBreak> planTieBreak(int planId);
// Stores the rule of a plan and recomputes its standings of every matchday in one transaction.
Status setPlanTieBreak(int planId, TieBreak rule);

// The first criterion of a plan's rule that puts a row above the next one.
enum class Criterion {
    AusserKonkurrenz,
    Punkte,
    Minuspunkte,
    DirekterVergleichPunkte,
    DirekterVergleichTordifferenz,
    DirekterVergleichTore,
    Tordifferenz,
    Torquotient,
    Tore,
    Gleich
};
// "außer Konkurrenz", "Punkte", "Minuspunkte", "Direkter Vergleich Punkte", …, "gleich".
QString criterionName(Criterion criterion);

// One row of the stored standings of a matchday, in their order.
struct RowExplanation {
    int verein = 0;                     // the team of the row
    std::optional<Criterion> criterion; // what puts it above the next row; none for the last row
    // The German sentence for the row's tooltip, e.g. "Vor Werder Bremen durch die bessere
    // Tordifferenz: +12 gegen +9."; empty for the last row.
    QString sentence;
    // False when that criterion favours the next row: the stored order is not the plan's (standings
    // delivered by a schedule file and not yet computed here); the sentence then says so.
    bool followsRule = true;
};
// The rows of the stored standings of a matchday, in their order (none while nothing is stored).
// Under the direct comparison the mutual figures come from the games up to that matchday.
Result<QList<RowExplanation>> explainStandings(int planId, int matchday);

} // namespace kb::league
