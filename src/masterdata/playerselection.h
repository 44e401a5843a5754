#pragma once
// Which players the player page lists: the class, the birth years, activity and gender; the filter,
// the summary above the list and the description of a player printout.
#include "masterdata/players.h"

#include <QString>
#include <QStringList>

namespace kb {

// The entries of every year selector: an empty entry, then the current year - 4 down to - 70.
QStringList yearSelectorEntries();
int oldestSelectableYear(); // current year - 70

// The texts of the two year selectors of a selection.
struct SelectionYears {
    QString first;  // oldest birth year
    QString second; // newest birth year
    bool operator==(const SelectionYears &) const = default;
};

// The years a class puts into the selectors; both empty for "alle Spieler".
SelectionYears classYears(int classIndex);
// After the user picked a year: an empty selector takes the other's year, and the second never
// lies before the first.
SelectionYears afterYearPick(SelectionYears years);

// The birth-date bounds "01.01." + first year and "31.12." + second year.
QString lowerBound(const SelectionYears &years);
QString upperBound(const SelectionYears &years);

struct PlayerSelection {
    int classIndex = 0;
    SelectionYears years;
    QString lower, upper; // "dd.mm.yyyy" bounds, used for any class but "alle Spieler"
    int aktiv = 2;        // 0 active, 1 not active, 2 all
    int geschlecht = 2;   // 0 female, 1 male, 2 all
};

PlayerFilter selectionFilter(const PlayerSelection &selection);
// "Altersklasse: D-Junioren, Jahrgang 2005 bis 2006, aktiv, männlich"
QString selectionSummary(const PlayerSelection &selection);
// The description a player printout starts with: "B-Junioren, Jahrgang 2001 bis 2002, aktiv, männlich".
QString printDescription(const PlayerSelection &selection);

} // namespace kb
