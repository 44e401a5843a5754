#pragma once
// What the player list printout needs of the selection panel.
#include <QString>

namespace kb {

struct SpielerDruckAuswahl {
    int altersklasse = 0; // class selector index, 0 "alle Spieler"
    QString von;          // lower birth-date bound "01.01.yyyy" (used for a class index above 0)
    QString bis;          // upper birth-date bound "31.12.yyyy"
    int aktiv = 2;        // 0 "aktive Spieler", 1 "nicht aktive Spieler", 2 "alle"
    int geschlecht = 2;   // 0 "weiblich", 1 "männlich", 2 "alle"
    bool privat = true;   // "ausgeben": address, phone and e-mail are printed
    QString beschreibung; // description of the selection, as the user left it
};

} // namespace kb
