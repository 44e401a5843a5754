#pragma once
// The codes a game's goal columns (ToreV1, ToreV2 and their copies) hold in place of a goal count.
#include <QString>

namespace kb::league {

namespace GoalCode {
enum : int {
    KeinErgebnis = -1, // no result yet; any other negative value not listed here reads the same
    Verlegt = -3,      // postponed, "verl.", on both sides
    Ausgefallen = -5,  // cancelled, "ausg.", on both sides
    Wertung = -7,      // the side was awarded the game without a played score (schedule files only)
};
} // namespace GoalCode

// A game counts in the standings when both sides hold goals, or when either side was awarded it.
inline bool countsAsPlayed(int toreV1, int toreV2) {
    return (toreV1 >= 0 && toreV2 >= 0) || toreV1 == GoalCode::Wertung || toreV2 == GoalCode::Wertung;
}

// The condition "has a result" over the goal columns of a Spielplan row, as SQL text:
// ToreV1 of 0 or more, or an award on either side. `table` prefixes the columns ("D." or empty).
inline QString hasResultSql(const QString &table = QString()) {
    return QStringLiteral("(%1ToreV1 >= 0 OR %1ToreV1 = %2 OR %1ToreV2 = %2)")
        .arg(table, QString::number(GoalCode::Wertung));
}

} // namespace kb::league
