/*
 * Keeps the club's own data and program settings in the Lizenz table and hands them to the rest of
 * the program as smaller structures. A row travels from ClubRepository::load through
 * ClubSettings::loadFrom into the shared in-memory copies, while the store functions write
 * straight to the table and leave those copies alone. ClubRepository::save is the guarded path: it
 * compares a version counter, writes the record of changes in the same transaction, and reports a
 * conflict if the row has moved on. The remaining functions answer questions about completeness,
 * input widths and style names without touching the database.
 */
#include "clubdata.h"

#include "core/database.h"
#include "masterdata/recordconflict.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kb {

// Joins the split columns into display lines. The outer trim removes the joining blank when one
// half is empty: no first name and "Meier" gives "Meier", and two empty halves give an empty
// string, which LizDatenOK then counts as missing. Number and name are taken over untrimmed, so
// code comparing them sees the stored blanks.
ClubData ClubData::fromRow(const LizenzRow &r) {
    ClubData c;
    c.number = r.vereinNr;
    c.name = r.verein;
    c.contactName = QString(r.vorname + u' ' + r.name).trimmed();
    c.street = r.strasse.trimmed();
    c.placeLine = QString(r.plz + u' ' + r.ort).trimmed();
    c.telephone = r.telefonP.trimmed();
    c.fax = r.fax.trimmed();
    c.email = r.email.trimmed();
    return c;
}

// Overwrites all the members, so nothing of an earlier load survives. The initialisers of
// listDefaults and presets go by position and must follow the member order of their structs;
// several neighbours are plain ints, so a swap would compile unnoticed.
void ClubSettings::loadFrom(const LizenzRow &r, const QString &backupDir) {
    club = ClubData::fromRow(r);
    listDefaults = {r.standardGeschlecht, r.standardAktiv, r.standardPrivat};
    presets = {r.auswahlAltersklasse, r.auswahlJahrVon, r.auswahlJahrBis, r.auswahlAktiv,
               r.auswahlGeschlecht};
    skinMainMenu = r.skinMainMenu;
    // A folder of blanks counts as not set and gives way to backupDir; any other value is kept
    // exactly as stored, including blanks around it.
    backupFolder = r.datensicherung.trimmed().isEmpty() ? backupDir : r.datensicherung;
}

// Assigning a fresh object restores the defaults written in the struct (for instance listDefaults
// 2, 0, 1), so a member added later is reset without a change here.
void ClubSettings::clear() {
    *this = ClubSettings();
}

// The lookup is by exact column name, including case; a name not in the table gets 255 rather than
// an error.
int lizenzFieldWidth(const QString &column) {
    static const QHash<QString, int> widths = {{QStringLiteral("Name"), 30},
                                               {QStringLiteral("Vorname"), 30},
                                               {QStringLiteral("Strasse"), 30},
                                               {QStringLiteral("PLZ"), 7},
                                               {QStringLiteral("Ort"), 30},
                                               {QStringLiteral("TelefonP"), 20},
                                               {QStringLiteral("TelefonG"), 20},
                                               {QStringLiteral("Fax"), 20},
                                               {QStringLiteral("Mobil"), 20},
                                               {QStringLiteral("EMail"), 50},
                                               {QStringLiteral("VereinNr"), 10},
                                               {QStringLiteral("Verein"), 30},
                                               {QStringLiteral("Datensicherung"), 100}};
    return widths.value(column, 255);
}

namespace ClubRepository {
namespace {

// The stored row; none when the table has lost it.
Result<std::optional<LizenzRow>> find() {
    // Reads the first row of the table and looks values up by column name, so the column order of
    // SELECT * does not matter. A failed query is an error, whereas an empty table is a successful
    // result without a value; load and save treat these two differently.
    QSqlQuery q(Database::connection());
    if (!Database::run(q, QStringLiteral("SELECT * FROM Lizenz")))
        return Database::errorOf(q);
    if (!q.next())
        return std::optional<LizenzRow>();
    LizenzRow r;
    const QSqlRecord rec = q.record();
    const auto text = [&](const char *col) { return q.value(QLatin1String(col)).toString(); };
    // A NULL column takes the fallback instead of the 0 that toInt would give. This matters where
    // 0 is a real choice: a NULL StandardGeschlecht becomes 2 (alle), not 0 (weiblich). The
    // fallbacks repeat the member defaults of LizenzRow and should change together with them.
    const auto number = [&](const char *col, int fallback) {
        const QVariant v = q.value(QLatin1String(col));
        return v.isNull() ? fallback : v.toInt();
    };
    r.name = text("Name");
    r.vorname = text("Vorname");
    r.strasse = text("Strasse");
    r.plz = text("PLZ");
    r.ort = text("Ort");
    r.telefonP = text("TelefonP");
    r.telefonG = text("TelefonG");
    r.fax = text("Fax");
    r.mobil = text("Mobil");
    r.email = text("EMail");
    r.vereinNr = text("VereinNr");
    r.verein = text("Verein");
    r.standardGeschlecht = number("StandardGeschlecht", 2);
    r.standardAktiv = number("StandardAktiv", 0);
    r.standardPrivat = number("StandardPrivat", 1);
    r.auswahlAltersklasse = number("AuswahlAltersklasse", 0);
    r.auswahlJahrVon = text("AuswahlJahrVon");
    r.auswahlJahrBis = text("AuswahlJahrBis");
    r.auswahlAktiv = number("AuswahlAktiv", 2);
    r.auswahlGeschlecht = number("AuswahlGeschlecht", 2);
    r.skinMainMenu = number("SkinMainMenu", 0) != 0;
    r.datensicherung = text("Datensicherung");
    // Skin and Version are looked for in the result first, so a table lacking these columns still
    // loads, with 0 for both.
    r.skin = rec.indexOf(QStringLiteral("Skin")) >= 0 ? number("Skin", 0) : 0;
    r.version = rec.indexOf(QStringLiteral("Version")) >= 0 ? number("Version", 0) : 0;
    return std::optional<LizenzRow>(std::move(r));
}

// The club data columns as the record of changes names them.
ChangeLog::Fields changeLogFields(const LizenzRow &r) {
    // Both sides of a comparison in save are built here, so old and new fields carry the same
    // names in the same order. Skin is written by save too but is not among these fields.
    return {{QStringLiteral("VereinNr"), r.vereinNr}, {QStringLiteral("Verein"), r.verein},
            {QStringLiteral("Name"), r.name},         {QStringLiteral("Vorname"), r.vorname},
            {QStringLiteral("Strasse"), r.strasse},   {QStringLiteral("PLZ"), r.plz},
            {QStringLiteral("Ort"), r.ort},           {QStringLiteral("TelefonP"), r.telefonP},
            {QStringLiteral("TelefonG"), r.telefonG}, {QStringLiteral("Mobil"), r.mobil},
            {QStringLiteral("Fax"), r.fax},           {QStringLiteral("EMail"), r.email}};
}

const QString kKey = QStringLiteral("1"); // the single row

} // namespace

Result<LizenzRow> load() {
    // A database error is passed on, but a missing row is not one here: the caller gets a default
    // LizenzRow with version 0. Saving such a row later ends in the failure message of save.
    Result<std::optional<LizenzRow>> found = find();
    if (!found)
        return found.status();
    return found.value().value_or(LizenzRow()); // a table without its row reads as an empty club
}

// Optimistic locking on the Version column. With seen.version 4 and 4 stored, the UPDATE matches,
// the row moves to 5 and the outcome carries 5. With 5 already stored, no row matches, nothing is
// written, and the outcome carries version 5 and the stored row as a conflict. COALESCE lets a
// NULL version count as 0, which is also how find reads it.
Result<SaveOutcome<LizenzRow>> save(const LizenzRow &r, const LizenzRow &seen) {
    bool written = false;
    const Status s = Database::transaction([&]() -> Status {
        QSqlQuery q(Database::connection());
        if (!Database::run(
                q,
                QStringLiteral(
                    "UPDATE Lizenz SET Name = ?, Vorname = ?, Strasse = ?, PLZ = ?, Ort = ?, TelefonP = ?, "
                    "TelefonG = ?, Fax = ?, Mobil = ?, EMail = ?, VereinNr = ?, Verein = ?, Skin = ?, "
                    "Version = COALESCE(Version, 0) + 1 WHERE COALESCE(Version, 0) = ?"),
                {sqlText(r.name), sqlText(r.vorname), sqlText(r.strasse), sqlText(r.plz), sqlText(r.ort),
                 sqlText(r.telefonP), sqlText(r.telefonG), sqlText(r.fax), sqlText(r.mobil), sqlText(r.email),
                 sqlText(r.vereinNr), sqlText(r.verein), r.skin, seen.version}))
            return Database::errorOf(q);
        // Zero affected rows means either another version or no row at all. Both leave the
        // transaction as a success without an entry in the record of changes; the code after it
        // tells them apart by reading the row again.
        written = q.numRowsAffected() > 0;
        if (!written)
            return Status::success();
        return ChangeLog::record(ChangeLog::changed(ChangeLog::Art::vereinsdaten, kKey, changeLogFields(seen),
                                                    changeLogFields(r)));
    });
    if (!s.ok())
        return s;
    SaveOutcome<LizenzRow> outcome;
    if (written) {
        // The UPDATE raised the counter by one from exactly this value, so the new version is
        // known without another query. The caller needs it for its next save.
        outcome.version = seen.version + 1;
        return outcome;
    }
    Result<std::optional<LizenzRow>> stored = find();
    if (!stored)
        return stored.status();
    // Without its row nothing can be stored; before, such a save did nothing and said nothing.
    if (!stored.value())
        return Status::failure(QStringLiteral("Die Vereinsdaten fehlen in der Datenbank und können nicht "
                                              "gespeichert werden."));
    const Result<ChangeLog::Stamp> stamp = ChangeLog::lastChange(ChangeLog::Art::vereinsdaten, kKey);
    if (!stamp)
        return stamp.status();
    // The version has to be read before the next statement, which moves the stored row into the
    // conflict.
    outcome.version = stored.value()->version;
    outcome.conflict = RecordConflict<LizenzRow>{*stamp, std::move(stored.value())};
    return outcome;
}

Status storeSkin(int index) {
    // There is no WHERE because the table holds a single row. Version is not raised, so a save
    // based on a row loaded earlier still matches; the same goes for the two functions below.
    return Database::exec(QStringLiteral("UPDATE Lizenz SET Skin = ?"), {index});
}

Status storeListDefaults(const ListDefaults &d) {
    return Database::exec(
        QStringLiteral("UPDATE Lizenz SET StandardGeschlecht = ?, StandardAktiv = ?, StandardPrivat = ?"),
        {d.geschlecht, d.aktiv, d.privat});
}

Status storeSelectionPresets(const SelectionPresets &p) {
    return Database::exec(QStringLiteral("UPDATE Lizenz SET AuswahlAltersklasse = ?, AuswahlJahrVon = ?, "
                                         "AuswahlJahrBis = ?, AuswahlAktiv = ?, AuswahlGeschlecht = ?"),
                          {p.altersklasse, sqlText(p.jahrVon), sqlText(p.jahrBis), p.aktiv, p.geschlecht});
}

// Has no condition, so it overwrites Verein in every row of Spieler. It neither raises the
// players' Version nor writes to the record of changes.
Status setClubNumberOfAllPlayers(const QString &clubNumber) {
    return Database::exec(QStringLiteral("UPDATE Spieler SET Verein = ?"), {sqlText(clubNumber)});
}

} // namespace ClubRepository

// Works on the joined lines, so one filled half is enough: an empty PLZ with the Ort "Ulm" gives
// the place line "Ulm" and passes. yellowFieldsFilled tests the columns separately and would
// refuse that row.
bool LizDatenOK(const ClubData &c) {
    // A club number or name of blanks only is no number or name either.
    for (const QString *value : {&c.number, &c.name, &c.contactName, &c.street, &c.placeLine, &c.email})
        if (value->trimmed().isEmpty())
            return false;
    return true;
}

bool yellowFieldsFilled(const LizenzRow &r) {
    for (const QString *field : {&r.vereinNr, &r.verein, &r.name, &r.vorname, &r.strasse, &r.plz, &r.ort})
        if (field->trimmed().isEmpty())
            return false;
    return true;
}

// The position in this list is what the Skin column stores, from 0 to 12. Reordering or removing
// an entry would change the style of existing databases; new names belong at the end.
const QStringList &styleNames() {
    static const QStringList names = {QStringLiteral("Office 2003 Blue"),
                                      QStringLiteral("Office 2003 Silver"),
                                      QStringLiteral("Office 2003 Olive"),
                                      QStringLiteral("Office 2003 Classic"),
                                      QStringLiteral("Office 2007 Luna"),
                                      QStringLiteral("Office 2007 Obsidian"),
                                      QStringLiteral("Windows XP"),
                                      QStringLiteral("Whidbey"),
                                      QStringLiteral("Custom"),
                                      QStringLiteral("Office 2007 Silver"),
                                      QStringLiteral("Windows Vista"),
                                      QStringLiteral("Windows 7"),
                                      QStringLiteral("Terminal")};
    return names;
}

} // namespace kb
