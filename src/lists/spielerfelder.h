#pragma once
// The 24 fields of a player in a registration list, listed once. A field's key is its position in
// a player line of the list file (Feld); the table gives its register column, caption and kind. The
// comparison grid and the comparison panel show the fields in orders of their own, each given
// here once as a list of keys; a field's place in a view is looked up from its order.
#include "meldung.h"

#include <array>
#include <cstddef>

namespace kb {

enum class FeldArt {
    Text,
    Datum,    // "dd.mm.yyyy"; the zero date of 1899 is written empty
    Schalter, // "1" or "0"
    Intern,   // made by the program: running number, sort key, contract status and category
};

struct SpielerFeld {
    int feld;                // key: position in a player line (Feld)
    const char *stammSpalte; // column of Spieler the value comes from; nullptr when none
    const char *bezeichnung; // German caption (UTF-8)
    FeldArt art;
    bool privat = false; // address and contact: left out of a list written without private data
};

// In file order: listenFelder[f].feld == f.
inline constexpr std::array<SpielerFeld, Feld::Anzahl> listenFelder = {{
    {Feld::Nr, nullptr, "Nr.", FeldArt::Intern},
    {Feld::Passnummer, "Passnummer", "Passnummer", FeldArt::Text},
    {Feld::Name, "Name", "Name", FeldArt::Text},
    {Feld::Vorname, "Vorname", "Vorname", FeldArt::Text},
    {Feld::GebDat, "GebDat", "Geburtsdatum", FeldArt::Datum},
    {Feld::SpielBerPflicht, "SpielBerPflicht", "Spielberechtigung (Pflichtspiele)", FeldArt::Datum},
    {Feld::SpielBerFreund, "SpielBerFreund", "Spielberechtigung (Freundschaftsspiele)", FeldArt::Datum},
    {Feld::Strasse, "Strasse", "Straße", FeldArt::Text, true},
    {Feld::PLZ, "PLZ", "PLZ", FeldArt::Text, true},
    {Feld::Ort, "Ort", "Ort", FeldArt::Text, true},
    {Feld::Telefon1, "Telefon1", "Telefon (privat)", FeldArt::Text, true},
    {Feld::Telefon2, "Telefon2", "Telefon (geschäftlich)", FeldArt::Text, true},
    {Feld::TelMobil, "TelMobil", "Mobiltelefon", FeldArt::Text, true},
    {Feld::Telefax, "Telefax", "Fax", FeldArt::Text, true},
    {Feld::EMail, "EMail", "E-Mail", FeldArt::Text, true},
    {Feld::SpBerEnde, "SpBerEnde", "Spielberechtigungsende", FeldArt::Datum},
    {Feld::SpielBerSenioren, "SpielBerSenioren", "Spielberechtigung (Senioren)", FeldArt::Datum},
    {Feld::Sortierung, nullptr, "Sortierung", FeldArt::Intern},
    {Feld::Geschlecht, "Geschlecht", "\"männlich\"", FeldArt::Schalter},
    {Feld::Aktiv, "Aktiv", "\"aktiv\"", FeldArt::Schalter},
    {Feld::Vertragsspieler, nullptr, "Vertragsspieler", FeldArt::Intern},
    {Feld::Kategorie, nullptr, "Kategorie", FeldArt::Intern},
    {Feld::VertragVon, "VertragVon", "Vertrag von", FeldArt::Datum},
    {Feld::VertragBis, "VertragBis", "Vertrag bis", FeldArt::Datum},
}};

constexpr bool inFileOrder() {
    for (std::size_t i = 0; i < listenFelder.size(); ++i)
        if (listenFelder[i].feld != int(i))
            return false;
    return true;
}
static_assert(inFileOrder(), "listenFelder lists the fields in the order of a player line");

constexpr const SpielerFeld &spielerFeld(int feld) {
    return listenFelder[std::size_t(feld)];
}

// The columns of the comparison grid, left to right; the first seven are shown.
inline constexpr std::array<int, Feld::Anzahl> gridFelder = {Feld::Nr,
                                                             Feld::Name,
                                                             Feld::Vorname,
                                                             Feld::Passnummer,
                                                             Feld::GebDat,
                                                             Feld::SpielBerPflicht,
                                                             Feld::SpielBerFreund,
                                                             Feld::SpielBerSenioren,
                                                             Feld::SpBerEnde,
                                                             Feld::Strasse,
                                                             Feld::PLZ,
                                                             Feld::Ort,
                                                             Feld::Telefon1,
                                                             Feld::Telefon2,
                                                             Feld::TelMobil,
                                                             Feld::Telefax,
                                                             Feld::EMail,
                                                             Feld::Sortierung,
                                                             Feld::Geschlecht,
                                                             Feld::Aktiv,
                                                             Feld::Vertragsspieler,
                                                             Feld::Kategorie,
                                                             Feld::VertragVon,
                                                             Feld::VertragBis};

// The lines of the comparison panel, top to bottom: the text and date fields, then the switches.
inline constexpr std::array<int, 18> panelFelder = {Feld::Passnummer,
                                                    Feld::Name,
                                                    Feld::Vorname,
                                                    Feld::GebDat,
                                                    Feld::SpielBerPflicht,
                                                    Feld::SpielBerFreund,
                                                    Feld::SpielBerSenioren,
                                                    Feld::SpBerEnde,
                                                    Feld::Strasse,
                                                    Feld::PLZ,
                                                    Feld::Ort,
                                                    Feld::Telefon1,
                                                    Feld::Telefon2,
                                                    Feld::TelMobil,
                                                    Feld::Telefax,
                                                    Feld::EMail,
                                                    Feld::Geschlecht,
                                                    Feld::Aktiv};

// The place of a field in a view's order; -1 when the view does not show it.
template <std::size_t N> constexpr int stelle(const std::array<int, N> &order, int feld) {
    for (std::size_t i = 0; i < N; ++i)
        if (order[i] == feld)
            return int(i);
    return -1;
}

} // namespace kb
