#pragma once
// The player list printout, started by "drucken" of the player page's print dialog.
class QWidget;

namespace kb {
struct ReportContext;
struct SpielerDruckAuswahl;
} // namespace kb

namespace kb::ui {

void druckeSpielerliste(QWidget *parent, const ReportContext &context, const SpielerDruckAuswahl &auswahl);

} // namespace kb::ui
