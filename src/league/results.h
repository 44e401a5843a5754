#pragma once
// Results of a plan's games: how a stored result is shown in the results grid, reading typed
// cells, and saving typed results together with the standings in one transaction.
#include "core/changelog.h"
#include "core/result.h"
#include "goalcodes.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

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
// The same without blanks ("2:1"), as the command line lists it and the record of changes keeps it.
QString shownResult(const MatchdayGame &game);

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
    // The game's stored result (shownResult) when the user saw it; none takes what is stored when
    // the save runs (a command has no earlier view).
    std::optional<QString> seen = std::nullopt;
};

// A game whose stored result someone else changed after the user saw it, while the user typed
// another one.
struct ResultConflict {
    int zaehler = 0, spielNr = 0;
    QString label;
    QString typed, stored;   // as shownResult gives them
    ResultCells storedCells; // the stored result in the results grid's cells
    ChangeLog::Stamp stamp;  // who stored it and when; invalid when the record has no row of it
};
// "Spiel 12 (A - B): Ihre Eingabe 2:1, gespeichert 3:1 von „anna“ am 16.12.2026 um 10:12 Uhr"
QString conflictText(const ResultConflict &conflict);

// "Beim Spiel A – B fehlt die Toranzahl des Gastes." (or "des Gastgebers").
QString missingGoalsText(const QString &heimName, const QString &gastName, MissingSide side);

// Checks every row first; on a bad cell or a missing goal count nothing is written and the error
// names game and cell.
// Then, in one transaction with the plan locked (lockPlan): compares each row's seen result with
// the stored one, writes the games with a row each in the record of changes, and recomputes the
// standings of matchdays 1 to `lastMatchday`. A row whose game is no longer stored fails the whole
// save. A game stored otherwise than seen, and typed otherwise than stored, is a conflict: nothing
// is written, the failure names every such game and `conflicts` (when given) receives them. A game
// typed as someone else has stored it meanwhile is left as it is.
// After the commit the teams of `loaded` are refreshed when it holds this plan.
Status ErgebnisseSpeichern(int planId, int lastMatchday, const QList<ResultInput> &rows,
                           LeagueState *loaded = nullptr, QList<ResultConflict> *conflicts = nullptr);

// One result for a game chosen by its stored game number: "H:G", "a" or "v". Same save routine,
// taking the result stored at that moment as seen.
Status ergebnisEintragen(int planId, int spielNr, const QString &ergebnis);

// The games of a plan by matchday and game number, as the command line lists them.
struct PlanGame {
    int spielNr = 0, spieltag = 0;
    QDate datum;
    QString zeit, heim, gast, ergebnis; // ergebnis "H:G", "verl.", "ausg." or empty
    // What the club's web site shows besides: the teams, the stored codes and counted goals, the
    // cup games whose winners play here, and the pitch (empty when none).
    int verein1 = 0, verein2 = 0;
    int toreV1 = GoalCode::KeinErgebnis, toreV2 = GoalCode::KeinErgebnis;
    int toreV1Wert = 0, toreV2Wert = 0;
    int pokalHeim = 0, pokalAusw = 0;
    QString platz;
};
Result<QList<PlanGame>> spielplanSpiele(int planId);

} // namespace kb::league
