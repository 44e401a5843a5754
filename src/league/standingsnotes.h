#pragma once
// What a standings table notes beside its rows: a team's points deduction and goal corrections,
// marked after its name and spelt out in a tooltip or below a printed table.
#include <QString>

namespace kb::league {

struct Vereine;

namespace StandingsNoteTexts {
// After the name of a team with a deduction or correction.
inline const QString correctionMark = QStringLiteral("*");
// The legend of the mark in the league window.
inline const QString correctionLegend =
    QStringLiteral("* Punktabzug oder Torkorrektur (Einzelheiten im Tooltip der Zeile)");
} // namespace StandingsNoteTexts

// The figures as one German line, e.g. "3 Punkte abgezogen; Tore korrigiert um −2"; empty when the
// team has none. A deduction counts only above 0, as the standings apply it.
QString correctionText(int abzug, int korrTore, int korrGegen);
QString correctionText(const Vereine &team);

} // namespace kb::league
