/*
 * Turns a team's points deduction and its two goal corrections into one line of text, collecting a
 * phrase for each figure that counts and joining them with semicolons.
 */
#include "standingsnotes.h"

#include "leaguestate.h"

#include <QStringList>
#include <cstdlib>

namespace kb::league {
namespace {

// A correction with its sign; the minus is the typographic one, as in print.
QString signedNumber(int value) {
    return (value < 0 ? QStringLiteral("\u2212") : QStringLiteral("+")) + QString::number(std::abs(value));
}

} // namespace

QString correctionText(int abzug, int korrTore, int korrGegen) {
    QStringList parts;
    // Singular and plural need different words. A deduction of 0 or less matches neither branch
    // and adds nothing, whereas goal corrections are shown with either sign.
    if (abzug == 1)
        parts << QStringLiteral("1 Punkt abgezogen");
    else if (abzug > 1)
        parts << QString::number(abzug) + QStringLiteral(" Punkte abgezogen");
    if (korrTore != 0)
        parts << QStringLiteral("Tore korrigiert um ") + signedNumber(korrTore);
    if (korrGegen != 0)
        parts << QStringLiteral("Gegentore korrigiert um ") + signedNumber(korrGegen);
    return parts.join(QStringLiteral("; "));
}

QString correctionText(const Vereine &team) {
    return correctionText(team.Abzug, team.AbzugTore, team.AbzugGegen);
}

} // namespace kb::league
