/*
 * Turns the choices of a player selection (class, birth years, activity, sex) into a database
 * filter and into descriptive texts. A class gives a pair of years, a manual pick is put in order,
 * the years become German date texts, and selectionFilter parses such texts back into bound dates.
 * The current year comes from Clock, so the entries and ranges move on with it.
 */
#include "playerselection.h"

#include "core/calendar.h"
#include "core/clock.h"
#include "core/database.h"
#include "masterdata/ageclasses.h"

namespace kb {

QStringList yearSelectorEntries() {
    const int y = Clock::currentYear();
    // Starts with an empty entry for "no year". In 2024 the years run from 2020 down to 1954; the
    // lower end must agree with oldestSelectableYear, or the range for Senioren would start at a
    // year missing from the list.
    QStringList entries{QString()};
    for (int year = y - 4; year >= y - 70; --year)
        entries << QString::number(year);
    return entries;
}

int oldestSelectableYear() {
    return Clock::currentYear() - 70;
}

// In 2024, B-Junioren give "2008" and "2009", and Senioren "1954" to "2005". "alle Spieler" has no
// range and gives two empty texts.
SelectionYears classYears(int classIndex) {
    const std::optional<YearRange> range = BirthYearRange(classIndex, oldestSelectableYear());
    if (!range)
        return {};
    return {QString::number(range->first), QString::number(range->last)};
}

// Fills an empty end from the other, then lifts the second year if the range is reversed: 2012 to
// 2010 becomes 2012 to 2012. Two empty years stay empty.
SelectionYears afterYearPick(SelectionYears years) {
    if (years.second.isEmpty())
        years.second = years.first;
    if (years.first.isEmpty())
        years.first = years.second;
    if (years.first.toInt() > years.second.toInt())
        years.second = years.first;
    return years;
}

QString lowerBound(const SelectionYears &years) {
    return QStringLiteral("01.01.") + years.first;
}
QString upperBound(const SelectionYears &years) {
    return QStringLiteral("31.12.") + years.second;
}

PlayerFilter selectionFilter(const PlayerSelection &s) {
    PlayerFilter f;
    // A class replaces the default surname condition of PlayerFilter; "alle Spieler" keeps it. The
    // conditions below are appended to either one.
    if (s.classIndex != AlleSpieler) {
        // Bounds that are no date select nobody rather than everybody.
        f.where = QStringLiteral("(GebDat >= ?) AND (GebDat <= ?)");
        f.values << sqlDate(parseGermanDate(s.lower)) << sqlDate(parseGermanDate(s.upper));
    }
    // The selection counts the other way round from the column: 0 means active and asks for Aktiv
    // = 1. Values other than 0 and 1 add no condition.
    if (s.aktiv == 0)
        f.where += QStringLiteral(" AND (Aktiv = 1)");
    else if (s.aktiv == 1)
        f.where += QStringLiteral(" AND (Aktiv = 0)");
    if (s.geschlecht == 0)
        f.where += QStringLiteral(" AND (Geschlecht = 0)");
    else if (s.geschlecht == 1)
        f.where += QStringLiteral(" AND (Geschlecht = 1)");
    return f;
}

QString selectionSummary(const PlayerSelection &s) {
    QString text =
        QStringLiteral("Altersklasse: ") + ageClassSelectorNames().value(s.classIndex) + QStringLiteral(", ");
    // Senioren are named without years here, whereas printDescription gives their years too.
    if (s.classIndex > Senioren) {
        if (s.years.first != s.years.second)
            text += QStringLiteral("Jahrgang ") + s.years.first + QStringLiteral(" bis ") + s.years.second +
                    QStringLiteral(", ");
        else
            text += QStringLiteral("Jahrgang ") + s.years.first + QStringLiteral(", ");
    }
    if (s.aktiv == 0)
        text += QStringLiteral("aktiv, ");
    else if (s.aktiv == 1)
        text += QStringLiteral("nicht aktiv, ");
    if (s.geschlecht == 0)
        text += QStringLiteral("weiblich");
    else if (s.geschlecht == 1)
        text += QStringLiteral("männlich");
    return text;
}

QString printDescription(const PlayerSelection &s) {
    QString text = ageClassSelectorNames().value(s.classIndex);
    // Years the printout does not filter by ("alle Spieler") are not mentioned.
    if (s.classIndex > AlleSpieler) {
        // Each part brings its own leading comma, so a part left out leaves no stray separator:
        // "B-Junioren, Jahrgang 2008 bis 2009, aktiv".
        text += QStringLiteral(", Jahrgang ") + s.years.first;
        if (s.years.first != s.years.second)
            text += QStringLiteral(" bis ") + s.years.second;
    }
    if (s.aktiv == 0)
        text += QStringLiteral(", aktiv");
    else if (s.aktiv == 1)
        text += QStringLiteral(", nicht aktiv");
    if (s.geschlecht == 0)
        text += QStringLiteral(", weiblich");
    else if (s.geschlecht == 1)
        text += QStringLiteral(", männlich");
    return text;
}

} // namespace kb
