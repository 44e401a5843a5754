#pragma once
// The table development of a plan: each team's position after every matchday up to the last one
// with an entered result, as the chart draws it, and the chart's printout.
#include "core/result.h"
#include "leaguestate.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace kb {
struct PreparedReport;
struct ReportContext;
} // namespace kb

namespace kb::league {

// The position table: one row per team number 1 to `Vereine`, one column per matchday.
struct DevelopmentTable {
    QStringList names; // names[t - 1] is team t
    int spieltage = 0;
    int lastResultMatchday = 0;  // highest matchday with an entered result; 0 when none
    QList<QList<int>> positions; // positions[t - 1][m - 1]; 0 for none

    int teams() const { return int(names.size()); }
    int position(int team, int matchday) const;
    // The cell as the hidden grid holds it: the position as text, "0" for none.
    QString cell(int team, int matchday) const { return QString::number(position(team, matchday)); }
};

// Whether a plan's team count can be drawn: at least two teams, and a stored team for every
// number up to it. A German explanation otherwise.
Status checkTeamCount(int vereine, const QList<Vereine> &teams);

// Reads the positions of a plan from the stored standings (the team names come from `teams`,
// indexed by team number).
Result<DevelopmentTable> EntwicklungLaden(int planId, int vereine, int spieltage,
                                          const QList<Vereine> &teams);

// The points (matchday, position) of a team's line over all matchdays with a position.
QList<QPointF> developmentPoints(const DevelopmentTable &table, int team);

// "Tabellenentwicklung " + the first name, and " / " + the second when it is shown.
QString developmentTitle(const QString &first, const QString &second, bool withSecond);

// The entries of the gradient direction list, in this order.
enum class GradientDirection { BottomTop, BottomLeft, Centre, TopLeft, LeftRight, RightLeft, TopBottom };
QStringList gradientDirectionNames();

namespace DevelopmentTexts {
inline const QString copyCaption = QStringLiteral("Grafik kopieren");
inline const QString copied = QStringLiteral("Die Grafik wurde in die Zwischenablage kopiert !");
inline const QString saveCaption = QStringLiteral("Bild speichern");
inline const QString printCaption = QStringLiteral("Tabellenentwicklung drucken");
} // namespace DevelopmentTexts

// Variables of the printout with the chart image; no scratch table.
Result<PreparedReport> entwicklungDruckVorbereiten(const ReportContext &context, const QString &imageFile,
                                                   const QString &bezeichnung, const QString &spielzeit);

} // namespace kb::league
