#include "ageclasses.h"

#include "core/calendar.h"
#include "core/clock.h"
#include "core/database.h"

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
    // The class depends on the birth year alone, so one statement per run of years with the same
    // class serves the whole register.
    const int y = Clock::currentYear();
    struct Band {
        int newest, oldest; // differences current year - birth year
        QString cls;
    };
    QList<Band> bands;
    for (int diff = 0; diff <= 101; ++diff) {
        const QString cls = AgeClassOf(QDate(y - diff, 1, 1));
        if (!bands.isEmpty() && bands.last().cls == cls)
            bands.last().oldest = diff;
        else
            bands.append({diff, diff, cls});
    }
    // One statement for all bands: each row takes the class of the band its birth date lies in; a
    // date in none (not an ISO date) keeps what it has. The newest band reaches into the future,
    // the oldest back to the first stored date.
    QString classOf = QStringLiteral("CASE");
    QVariantList bandValues;
    for (const Band &b : bands) {
        const QString upper =
            b.newest == 0 ? QStringLiteral("9999-12-31") : QDate(y - b.newest, 12, 31).toString(Qt::ISODate);
        const QString lower =
            b.oldest == 101 ? QStringLiteral("1899-12-31") : QDate(y - b.oldest, 1, 1).toString(Qt::ISODate);
        classOf += QStringLiteral(" WHEN GebDat >= ? AND GebDat <= ? THEN ?");
        bandValues << lower << upper << sqlText(b.cls);
    }
    classOf += QStringLiteral(" END");
    return Database::transaction([&] {
        return Database::exec(
            QStringLiteral("UPDATE Spieler SET Altersklasse = %1 WHERE (%1) IS NOT NULL AND "
                           "(Altersklasse IS NULL OR Altersklasse <> (%1))")
                .arg(classOf),
            bandValues + bandValues + bandValues);
    });
}

} // namespace kb
