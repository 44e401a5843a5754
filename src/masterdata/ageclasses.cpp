#include "ageclasses.h"

#include "core/calendar.h"
#include "core/clock.h"
#include "core/database.h"

#include <QDate>
#include <QSqlQuery>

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
    return Database::transaction([] {
        QSqlQuery read(Database::connection());
        read.setForwardOnly(true);
        if (!Database::run(read, QStringLiteral("SELECT LfdNr, GebDat, Altersklasse FROM Spieler WHERE GebDat IS NOT NULL")))
            return Database::errorOf(read);
        QSqlQuery write(Database::connection());
        if (!write.prepare(QStringLiteral("UPDATE Spieler SET Altersklasse = ? WHERE LfdNr = ?")))
            return Database::errorOf(write);
        while (read.next()) {
            const QDate birth = dateFromSql(read.value(1));
            // Players without a birth date keep their class.
            if (!birth.isValid() || birth <= zeroDate())
                continue;
            const QString cls = AgeClassOf(birth);
            if (cls == read.value(2).toString() && !read.value(2).isNull())
                continue; // the same class written again would change nothing
            write.addBindValue(sqlText(cls));
            write.addBindValue(read.value(0));
            if (!write.exec())
                return Database::errorOf(write);
        }
        return Status::success();
    });
}

} // namespace kb
