#pragma once
// The club's own data and the program settings, all kept in the single Lizenz row.
#include "core/result.h"
#include "masterdata/recordconflict.h"

#include <QString>
#include <QStringList>

namespace kb {

struct LizenzRow {
    QString name, vorname, strasse, plz, ort, telefonP, telefonG, fax, mobil, email, vereinNr, verein;
    int standardGeschlecht = 2; // 0 weiblich, 1 männlich, 2 alle
    int standardAktiv = 0;      // 0 aktiv, 1 nicht aktiv, 2 alle
    int standardPrivat = 1;     // 0 exportieren, 1 nicht exportieren
    int auswahlAltersklasse = 0;
    QString auswahlJahrVon, auswahlJahrBis;
    int auswahlAktiv = 2;
    int auswahlGeschlecht = 2;
    bool skinMainMenu = false;
    QString datensicherung;
    int skin = 0;
    int version = 0; // the change counter of the club data as loaded
};

// The club as the other parts of the program read it.
struct ClubData {
    QString number, name, contactName, street, placeLine, telephone, fax, email;
    static ClubData fromRow(const LizenzRow &row);
    bool operator==(const ClubData &) const = default;
};

struct ListDefaults {
    int geschlecht = 2, aktiv = 0, privat = 1;
};

struct SelectionPresets {
    int altersklasse = 0;
    QString jahrVon, jahrBis;
    int aktiv = 2, geschlecht = 2;
};

// The in-memory copies that the pages share (one per session); loaded when the club page is shown.
struct ClubSettings {
    ClubData club;
    ListDefaults listDefaults;
    SelectionPresets presets;
    bool skinMainMenu = false;
    QString backupFolder; // Datensicherung, or BackupDir when empty

    void loadFrom(const LizenzRow &row, const QString &backupDir);
    void clear();
};

// Maximum input length of each Lizenz text column, by column name.
int lizenzFieldWidth(const QString &column);

namespace ClubRepository {
Result<LizenzRow> load();
// Writes the club data columns and the style of the row over `seen`, the row the user changed,
// when it is still stored at seen's version (see PlayerRepository::update).
Result<SaveOutcome<LizenzRow>> save(const LizenzRow &row, const LizenzRow &seen);
Status storeSkin(int index);
Status storeListDefaults(const ListDefaults &defaults);
Status storeSelectionPresets(const SelectionPresets &presets);
Status setClubNumberOfAllPlayers(const QString &clubNumber);
} // namespace ClubRepository

// Club number, name, contact, street, place line and e-mail are all filled in.
bool LizDatenOK(const ClubData &club);
// Every yellow field but the e-mail is filled in: what a registration list needs to be printed.
bool yellowFieldsFilled(const LizenzRow &row);

namespace ClubTexts {
inline const QString caption = QStringLiteral("Vereinsdaten");
inline const QString incompleteOnLeave =
    QStringLiteral("Die gelb hinterlegten Felder müssen ausgefüllt sein,\n"
                   "damit Sie eine Spielermeldung drucken oder versenden können.");
inline const QString incompleteOnSave =
    QStringLiteral("Die Vereinsdaten wurden nicht vollständig erfasst!\n"
                   "Die gelb hinterlegten Felder müssen ausgefüllt sein.");
inline const QString defaultsStoredCaption = QStringLiteral("Als Standard speichern");
inline const QString defaultsStored = QStringLiteral(
    "Die Einstellungen in den Bereichen\n'für alle Meldungen' und 'private Dateien exportieren'\n"
    "wurden als Standard gespeichert.");
} // namespace ClubTexts

// The 13 appearance styles; the stored Skin value is the index.
const QStringList &styleNames();

} // namespace kb
