#pragma once
// The player list printout, started by "drucken" of the player page's print dialog.
class QWidget;

namespace kb {
struct SpielerDruckAuswahl;
}

namespace kb::ui {

void druckeSpielerliste(QWidget *parent, const SpielerDruckAuswahl &auswahl);

} // namespace kb::ui
