/*
 * Turns the tie-break rules and the criteria into fixed strings, and finds a rule again from its
 * name by comparing against what tieBreakName returns. Names and labels are separate sets:
 * "direkter-vergleich" can be read back, while the label "Direkter Vergleich" is text for display
 * and matches no rule.
 */
#include "tiebreak.h"

// The names of the rules and criteria, apart from the database work so that the schedule file
// reader needs nothing more.
namespace kb::league {

QString tieBreakName(TieBreak rule) {
    switch (rule) {
    case TieBreak::Tordifferenz:
        return QStringLiteral("tordifferenz");
    case TieBreak::Torquotient:
        return QStringLiteral("torquotient");
    case TieBreak::DirekterVergleich:
        return QStringLiteral("direkter-vergleich");
    }
    // Reached only by a value outside the enum, such as one cast from a number. The switch has no
    // default, so a compiler can warn about a new rule without a case.
    return {};
}

std::optional<TieBreak> tieBreakFromName(const QString &name) {
    // A new rule has to join this list too, or its name could be written but not read back. The
    // comparison is exact: "Torquotient" gives nullopt.
    for (TieBreak rule : {TieBreak::Tordifferenz, TieBreak::Torquotient, TieBreak::DirekterVergleich})
        if (tieBreakName(rule) == name)
            return rule;
    return std::nullopt;
}

QString tieBreakLabel(TieBreak rule) {
    switch (rule) {
    case TieBreak::Tordifferenz:
        return QStringLiteral("Tordifferenz");
    case TieBreak::Torquotient:
        return QStringLiteral("Torquotient");
    case TieBreak::DirekterVergleich:
        return QStringLiteral("Direkter Vergleich");
    }
    return {};
}

QString criterionName(Criterion criterion) {
    switch (criterion) {
    case Criterion::AusserKonkurrenz:
        return QStringLiteral("außer Konkurrenz");
    case Criterion::Punkte:
        return QStringLiteral("Punkte");
    case Criterion::Minuspunkte:
        return QStringLiteral("Minuspunkte");
    case Criterion::DirekterVergleichPunkte:
        return QStringLiteral("Direkter Vergleich Punkte");
    case Criterion::DirekterVergleichTordifferenz:
        return QStringLiteral("Direkter Vergleich Tordifferenz");
    case Criterion::DirekterVergleichTore:
        return QStringLiteral("Direkter Vergleich Tore");
    case Criterion::Tordifferenz:
        return QStringLiteral("Tordifferenz");
    case Criterion::Torquotient:
        return QStringLiteral("Torquotient");
    case Criterion::Tore:
        return QStringLiteral("Tore");
    case Criterion::Gleich:
        return QStringLiteral("gleich");
    }
    return {};
}

} // namespace kb::league
