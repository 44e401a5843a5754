#include "ageclasses.h"

#include "core/clock.h"

#include <QDate>

namespace kb {

QStringList ageClassSelectorNames() {
    return {QStringLiteral("alle Spieler"), QStringLiteral("Senioren"),   QStringLiteral("A-Junioren"),
            QStringLiteral("B-Junioren"),   QStringLiteral("C-Junioren"), QStringLiteral("D-Junioren"),
            QStringLiteral("E-Junioren"),   QStringLiteral("F-Junioren"), QStringLiteral("G-Junioren")};
}

QString AgeClassOf(const QDate &birthDate) {
    if (!birthDate.isValid())
        return {};
    const int diff = Clock::currentYear() - birthDate.year();
    if (diff < 5 || diff > 100)
        return {};
    if (diff >= 19)
        return QStringLiteral("Senioren");
    // 17/18 -> A, 15/16 -> B, ... 5/6 -> G
    const char letter = static_cast<char>('A' + (18 - diff) / 2);
    return QStringLiteral("%1 - Junioren").arg(QLatin1Char(letter));
}

std::optional<YearRange> BirthYearRange(int classIndex, int seniorFirstYear) {
    const int y = Clock::currentYear();
    if (classIndex == Senioren)
        return YearRange{seniorFirstYear, y - 19};
    if (classIndex < AJunioren || classIndex > GJunioren)
        return std::nullopt;
    // A-Junioren: Y-18..Y-17, each further class two years younger.
    const int first = y - 18 + 2 * (classIndex - AJunioren);
    return YearRange{first, first + 1};
}

Status RecomputeAgeClasses() {
    // The age class rules come with the player register; until then the stored classes stay.
    return Status::success();
}

} // namespace kb
