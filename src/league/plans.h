#pragma once
// The plans stored in the league tables: the plan list, loading a plan into the league state,
// deleting a plan, and the repairs of the load page.
#include "core/result.h"
#include "leaguestate.h"

#include <QList>
#include <QString>
#include <array>

namespace kb::league {

// One row of the plan list, as the texts of its twelve cells.
struct PlanListRow {
    enum Column {
        Bezeichnung,
        Spielzeit,
        PlanTyp,
        IDNr,
        Spieltage,
        AnzSpiele,
        Kennung,
        Aufsteiger,
        Absteiger,
        Relegation,
        RelegationAbstieg,
        Vereine,
        ColumnCount
    };
    std::array<QString, ColumnCount> cells;
    const QString &operator[](Column c) const { return cells[c]; }
};

// Newest season first, names in German order within a season.
Result<QList<PlanListRow>> PlanListeLaden();

// Games without referee, assistant or venue carry "0", so the matchday view finds its rows.
Status SpielplanRepairs();

// Fills the league state from a plan list row once everything is read; returns the teams in
// stored order for the team chooser. A row without name does nothing and returns an empty list.
Result<QList<Vereine>> loadPlan(LeagueState &state, const PlanListRow &row);

// The number of matchdays of a stored plan; a German error for a plan that is not stored.
Result<int> planSpieltage(int idNr);

// Removes the plan's rows from the six plan tables in one transaction; reference tables stay.
Status deletePlan(int idNr);
// The same statements for a caller that runs its own transaction.
Status deletePlanRows(int idNr);

namespace PlanTexts {
inline const QString deleteCaption = QStringLiteral("Spielplan löschen");
QString deleteQuestion(const QString &bezeichnung, const QString &spielzeit);
} // namespace PlanTexts

} // namespace kb::league
