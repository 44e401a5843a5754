/*
 * Starts the player list printout: runReport() gets a lambda that prepares the report, capturing
 * context and selection by reference.
 */
#include "spielerdruck.h"

#include "masterdata/spielerliste.h"
#include "report/reportoutput.h"
#include "report/ui/reportpreview.h"

namespace kb::ui {

void druckeSpielerliste(QWidget *parent, const ReportContext &context, const SpielerDruckAuswahl &auswahl) {
    runReport(parent, QStringLiteral("Spielerdaten drucken"),
              [&] { return Spielerliste::vorbereiten(context, auswahl); });
}

} // namespace kb::ui
