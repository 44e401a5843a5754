#pragma once
// Results of a plan's games: how a stored result is shown in the results grid, reading typed
// cells, and saving typed results together with the standings in one transaction.
#include "core/result.h"
#include "goalcodes.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kb::league {

struct LeagueState;
struct MatchdayGame;

// The texts shown in the results grid's three result cells (home goals, separator, away goals).
struct ResultCells {
    QString heim, trenner, gast;
    bool operator==(const ResultCells &) const = default;
};

// An award (GoalCode::Wertung) or counted goals or points that differ from the played result: a ruling
// that the schedule file delivered. Points agree when they are 3/1/0 or follow the plan's win value.
bool isRuling(const MatchdayGame &game, int winValue);

// The cells of a stored game: goals, "verl.", "ausg."; a ruling shows its counted goals.
ResultCells resultCells(const MatchdayGame &game, int winValue);

// The result text of the fixtures list: "h : a", "verl.", "ausg." or empty.
QString resultText(const MatchdayGame &game, int winValue);

enum class ResultKind { None, Verlegt, Ausgefallen, Tore };

struct TypedResult {
    ResultKind kind = ResultKind::None;
    int heim = GoalCode::KeinErgebnis, gast = GoalCode::KeinErgebnis;
    QString ergText; // as stored: the typed texts joined by " : ", "verl.", "ausg." or empty
};

// Largest goal count a cell takes; three digits keep the stored result text within its column.
constexpr int kMaxGoals = 999;

// Which goal count of a typed result is missing: a result with one side only is neither a result
// nor an empty row, so it is not saved and not thrown away.
enum class MissingSide { None, Heim, Gast };
MissingSide missingSide(const QString &heim, const QString &gast);

// Normalises the two goal cells as a save does ("verl."/"ausg." in the home cell, both cells empty
// for no result) and reads the goals; a goal cell that is not a whole number from 0 to 999, or a
// goal count typed on one side only, is a German error naming the cell.
Result<TypedResult> readTypedResult(const QString &heim, const QString &gast);

// One game whose result cells the user changed.
struct ResultInput {
    int zaehler = 0; // the stored row of the game
    int spielNr = 0; // its game number; the row must still carry it
    QString label;   // how messages name the game, e.g. "Spiel 12 (A - B)"
    QString heim, gast;
    QString heimName, gastName; // the teams, for the message on a missing goal count
};

// "Beim Spiel A – B fehlt die Toranzahl des Gastes." (or "des Gastgebers").
QString missingGoalsText(const QString &heimName, const QString &gastName, MissingSide side);

// Checks every row first; on a bad cell or a missing goal count nothing is written and the error
// names game and cell.
// Then writes the games and recomputes the standings of matchdays 1 to `lastMatchday` in one
// transaction. A row whose game is no longer stored fails the whole save.
// After the commit the teams of `loaded` are refreshed when it holds this plan.
Status ErgebnisseSpeichern(int planId, int lastMatchday, const QList<ResultInput> &rows,
                           LeagueState *loaded = nullptr);

// One result for a game chosen by its stored game number: "H:G", "a" or "v". Same save routine.
Status ergebnisEintragen(int planId, int spielNr, const QString &ergebnis);

// The games of a plan by matchday and game number, as the command line lists them.
struct PlanGame {
    int spielNr = 0, spieltag = 0;
    QDate datum;
    QString zeit, heim, gast, ergebnis; // ergebnis "H:G", "verl.", "ausg." or empty
};
Result<QList<PlanGame>> spielplanSpiele(int planId);

} // namespace kb::league
