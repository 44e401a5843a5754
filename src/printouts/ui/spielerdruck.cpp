/*
 * Builds the player list inside runReport, which calls the lambda before it returns, so capturing
 * the arguments by reference holds.
 */
#include "spielerdruck.h"

#include "printouts/reportoutput.h"
#include "printouts/spielerliste.h"
#include "printouts/ui/reportpreview.h"

namespace kb::ui {

void druckeSpielerliste(QWidget *parent, const ReportContext &context, const SpielerDruckAuswahl &auswahl) {
    runReport(parent, QStringLiteral("Spielerdaten drucken"),
              [&] { return Spielerliste::vorbereiten(context, auswahl); });
}

} // namespace kb::ui
