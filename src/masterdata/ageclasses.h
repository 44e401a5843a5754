#pragma once
// Age classes of the players: the class of a birth year, and the birth years of a class.
#include "core/result.h"

#include <QStringList>
#include <optional>

class QDate;

namespace kb {

// Indexes of the class selectors: 0 "alle Spieler", 1 "Senioren", 2 "A-Junioren" ... 8 "G-Junioren".
enum AgeClassIndex { AlleSpieler = 0, Senioren = 1, AJunioren = 2, GJunioren = 8 };

// "alle Spieler", "Senioren", "A-Junioren" ... "G-Junioren", in index order.
QStringList ageClassSelectorNames();

// The stored class text ("B - Junioren", "Senioren") for the current year; empty below 5 years,
// above 100 years and for a birth date in the future.
QString AgeClassOf(const QDate &birthDate);

struct YearRange {
    int first; // oldest birth year
    int last;  // newest birth year
};

// The birth years of a class in the current year. "Senioren" starts at the caller's oldest year;
// "alle Spieler" (and any index outside 1..8) has no range.
std::optional<YearRange> BirthYearRange(int classIndex, int seniorFirstYear);

// Recomputes every player's age class for the current year (start sequence).
Status RecomputeAgeClasses();

} // namespace kb
