#include "spielerdruck.h"

#include "printouts/spielerliste.h"

namespace kb::ui {

void druckeSpielerliste(QWidget *parent, const SpielerDruckAuswahl &auswahl) {
    (void)parent;
    (void)auswahl;
}

} // namespace kb::ui
