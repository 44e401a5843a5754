#include "clubdata.h"

#include "core/database.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kb {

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

void ClubSettings::loadFrom(const LizenzRow &r, const QString &backupDir) {
    club = ClubData::fromRow(r);
    listDefaults = {r.standardGeschlecht, r.standardAktiv, r.standardPrivat};
    presets = {r.auswahlAltersklasse, r.auswahlJahrVon, r.auswahlJahrBis, r.auswahlAktiv,
               r.auswahlGeschlecht};
    skinMainMenu = r.skinMainMenu;
    backupFolder = r.datensicherung.trimmed().isEmpty() ? backupDir : r.datensicherung;
}

void ClubSettings::clear() {
    *this = ClubSettings();
}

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

Result<LizenzRow> load() {
    QSqlQuery q(Database::connection());
    if (!Database::run(q, QStringLiteral("SELECT * FROM Lizenz")))
        return Database::errorOf(q);
    LizenzRow r;
    if (!q.next())
        return r; // a table without its row reads as an empty club
    const QSqlRecord rec = q.record();
    const auto text = [&](const char *col) { return q.value(QLatin1String(col)).toString(); };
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
    r.skin = rec.indexOf(QStringLiteral("Skin")) >= 0 ? number("Skin", 0) : 0;
    return r;
}

Status save(const LizenzRow &r) {
    return Database::exec(
        QStringLiteral(
            "UPDATE Lizenz SET Name = ?, Vorname = ?, Strasse = ?, PLZ = ?, Ort = ?, TelefonP = ?, "
            "TelefonG = ?, Fax = ?, Mobil = ?, EMail = ?, VereinNr = ?, Verein = ?, Skin = ?"),
        {sqlText(r.name), sqlText(r.vorname), sqlText(r.strasse), sqlText(r.plz), sqlText(r.ort),
         sqlText(r.telefonP), sqlText(r.telefonG), sqlText(r.fax), sqlText(r.mobil), sqlText(r.email),
         sqlText(r.vereinNr), sqlText(r.verein), r.skin});
}

Status storeSkin(int index) {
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

Status setClubNumberOfAllPlayers(const QString &clubNumber) {
    return Database::exec(QStringLiteral("UPDATE Spieler SET Verein = ?"), {sqlText(clubNumber)});
}

} // namespace ClubRepository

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
