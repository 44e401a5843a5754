#pragma once
// The player list printout: the selection, its description, the scratch table and the variables.
#include "core/result.h"

#include <QString>

namespace kb {

struct PreparedReport;
struct ReportContext;

struct SpielerDruckAuswahl {
    int altersklasse = 0; // class selector index, 0 "alle Spieler"
    QString von;          // lower birth-date bound "01.01.yyyy" (used for a class index above 0)
    QString bis;          // upper birth-date bound "31.12.yyyy"
    int aktiv = 2;        // 0 "aktive Spieler", 1 "nicht aktive Spieler", 2 "alle"
    int geschlecht = 2;   // 0 "weiblich", 1 "männlich", 2 "alle"
    bool privat = true;   // "ausgeben": address, phone and e-mail are printed
    QString beschreibung; // description of the selection, as the user left it
};

// A complete selection for a class as the panel would set it up in the current year: bounds from
// the class's birth years (seniors from the current year - 70) and the description.
SpielerDruckAuswahl spielerDruckAuswahl(int altersklasse, int aktiv, int geschlecht, bool privat);

namespace Spielerliste {
// The columns of the scratch table, in the stored files' type names.
QString scratchColumns();
// Re-creates the scratch table and fills it with the selected players, ordered by surname and
// first name; contact data only when the selection asks for private data.
Status aufbauen(const SpielerDruckAuswahl &auswahl);
// Scratch table, variables and template: the printout ready for the preview.
Result<PreparedReport> vorbereiten(const ReportContext &context, const SpielerDruckAuswahl &auswahl);
} // namespace Spielerliste

} // namespace kb
