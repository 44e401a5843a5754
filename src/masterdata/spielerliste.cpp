/*
 * Prepares the printed player list. A selection carries the filter numbers, the birth-date bounds
 * and the description; aufbauen turns it into a query, sorts the players in memory by German rules
 * and writes them to the Temp scratch table. vorbereiten runs this after loading the club data and
 * then hands the variables and the template to the report. The scratch table is recreated on each
 * successful build, so a new list replaces the one before.
 */
#include "spielerliste.h"

#include "core/calendar.h"
#include "core/clock.h"
#include "core/database.h"
#include "masterdata/ageclasses.h"
#include "masterdata/clubdata.h"
#include "masterdata/playerselection.h"
#include "report/reportoutput.h"

#include <QCollator>
#include <QSqlQuery>
#include <QVariantMap>
#include <algorithm>

namespace kb {

SpielerDruckAuswahl spielerDruckAuswahl(int altersklasse, int aktiv, int geschlecht, bool privat) {
    SpielerDruckAuswahl a;
    a.altersklasse = altersklasse;
    a.aktiv = aktiv;
    a.geschlecht = geschlecht;
    a.privat = privat;
    // The same limit as oldestSelectableYear: 1956 when the current year is 2026.
    const int oldest = Clock::currentYear() - 70;
    QString von, bis;
    // Without a range for the class both years stay empty, and the description gets them like
    // that.
    if (const std::optional<YearRange> range = BirthYearRange(altersklasse, oldest)) {
        von = QString::number(range->first);
        bis = QString::number(range->last);
    }
    // Only the lower bound has a fallback: in 2026 an empty von gives "01.01.1956", while an empty
    // bis leaves "31.12." without a year. For class index 0 this has no effect, because aufbauen
    // does not read the bounds then.
    a.von = QStringLiteral("01.01.") + (von.isEmpty() ? QString::number(oldest) : von);
    a.bis = QStringLiteral("31.12.") + bis;
    // The values are assigned by position: class, the two bare years, the two full bounds,
    // activity, gender. A member inserted into PlayerSelection would shift them.
    a.beschreibung = printDescription({altersklasse, {von, bis}, a.von, a.bis, aktiv, geschlecht});
    return a;
}

namespace Spielerliste {

// Has to contain each name from kPublic and kPrivate, because aufbauen fills the rows under those
// names.
QString scratchColumns() {
    return QStringLiteral(
        "Passnummer VARCHAR(12), Name VARCHAR(30), Vorname VARCHAR(20), GebDat DATE, SpielBerPflicht DATE, "
        "SpielBerFreund DATE, Aktiv LOGICAL, Strasse VARCHAR(30), PLZ VARCHAR(7), Ort VARCHAR(30), "
        "Telefon1 VARCHAR(20), Telefon2 VARCHAR(20), TelMobil VARCHAR(20), Telefax VARCHAR(20), EMail "
        "VARCHAR(40), "
        "SpBerEnde DATE, SpielBerSenioren DATE, Geschlecht LOGICAL, Bemerkung VARCHAR(50)");
}

namespace {

// Printed in every case. These columns come first in the query, and aufbauen tells them from the
// contact columns by the length of this list.
const QStringList kPublic = {QStringLiteral("Passnummer"),
                             QStringLiteral("Name"),
                             QStringLiteral("Vorname"),
                             QStringLiteral("GebDat"),
                             QStringLiteral("SpielBerPflicht"),
                             QStringLiteral("SpielBerFreund"),
                             QStringLiteral("Aktiv"),
                             QStringLiteral("SpBerEnde"),
                             QStringLiteral("SpielBerSenioren"),
                             QStringLiteral("Geschlecht"),
                             QStringLiteral("Bemerkung")};
// Contact columns stay in each row even when private data is not wanted; they then hold an empty
// text.
const QStringList kPrivate = {QStringLiteral("Strasse"),  QStringLiteral("PLZ"),
                              QStringLiteral("Ort"),      QStringLiteral("Telefon1"),
                              QStringLiteral("Telefon2"), QStringLiteral("TelMobil"),
                              QStringLiteral("Telefax"),  QStringLiteral("EMail")};

} // namespace

// The scratch table is touched only after the bounds, the query and the sorting are done, so a
// failure in the bounds or the query leaves its former content in place.
Status aufbauen(const SpielerDruckAuswahl &auswahl) {
    // Every part of the condition is a fixed text; the values are bound.
    QStringList where;
    QVariantList values;
    // Any other number, such as 2 for all, adds no condition.
    if (auswahl.aktiv == 0 || auswahl.aktiv == 1) {
        where << QStringLiteral("Aktiv = ?");
        // Selector and column count in opposite directions: 0, active players, looks for Aktiv =
        // 1, and 1 looks for Aktiv = 0.
        values << (auswahl.aktiv == 0 ? 1 : 0);
    }
    if (auswahl.geschlecht == 0 || auswahl.geschlecht == 1) {
        where << QStringLiteral("Geschlecht = ?");
        // Here both count the same way: 1, male, looks for Geschlecht = 1.
        values << (auswahl.geschlecht == 1 ? 1 : 0);
    }
    // This branch always adds a condition, so the WHERE clause is never empty, even when activity
    // and gender are both 2. A comparison with NULL is not true, so players without a stored name
    // are left out.
    if (auswahl.altersklasse < 1) {
        where << QStringLiteral("Name >= ?");
        values << QStringLiteral("");
    } else {
        const QDate von = parseGermanDate(auswahl.von);
        const QDate bis = parseGermanDate(auswahl.bis);
        if (!von.isValid() || !bis.isValid())
            return Status::failure(QStringLiteral("Die Jahrgänge der Auswahl (%1 bis %2) sind ungültig.")
                                       .arg(auswahl.von, auswahl.bis));
        where << QStringLiteral("GebDat >= ?") << QStringLiteral("GebDat <= ?");
        // Both ends belong to the range: for 2005 to 2006, birthdays on 01.01.2005 and 31.12.2006
        // are listed. A player without a birth date matches neither condition and is left out.
        values << sqlDate(von) << sqlDate(bis);
    }
    const QStringList columns = kPublic + kPrivate;
    QSqlQuery q(Database::connection());
    if (!Database::run(q,
                       QStringLiteral("SELECT %1 FROM Spieler WHERE %2 ORDER BY Name, Vorname, LfdNr")
                           .arg(columns.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))),
                       values))
        return Database::errorOf(q);
    QList<QVariantMap> rows;
    while (q.next()) {
        QVariantMap row;
        // Result column c belongs to columns[c]. Indexes 0 to 10 are the public columns and are
        // always copied; 11 to 18 are contact data and need privat.
        for (int c = 0; c < columns.size(); ++c)
            row.insert(columns[c],
                       c < kPublic.size() || auswahl.privat ? q.value(c) : QVariant(QStringLiteral("")));
        rows << row;
    }
    // Names in the order people expect (umlauts, letter case), not by character codes; names equal
    // but for case or accents by their characters, so that every backend's text order gives the
    // same list, and equal names by their record's number (the query's last key).
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(rows.begin(), rows.end(), [&](const QVariantMap &a, const QVariantMap &b) {
        const QString nameA = a.value(QStringLiteral("Name")).toString(),
                      nameB = b.value(QStringLiteral("Name")).toString(),
                      vornameA = a.value(QStringLiteral("Vorname")).toString(),
                      vornameB = b.value(QStringLiteral("Vorname")).toString();
        if (const int byName = collator.compare(nameA, nameB); byName != 0)
            return byName < 0;
        if (const int byVorname = collator.compare(vornameA, vornameB); byVorname != 0)
            return byVorname < 0;
        // Reached only when surname and first name are both equal to the collator. "MEIER, Bernd"
        // therefore still comes after "Meier, Anna"; with the same first name "MEIER" goes first,
        // as "E" has the lower character code.
        if (const int exact = nameA.compare(nameB); exact != 0)
            return exact < 0;
        return vornameA.compare(vornameB) < 0;
    });

    if (Status s = ReportOutput::RecreateScratchTable(ReportOutput::Scratch::Temp, scratchColumns()); !s.ok())
        return s;
    return ReportOutput::appendRows(ReportOutput::Scratch::Temp, rows);
}

// The club data is loaded first, so if that fails the scratch table is not rebuilt.
Result<PreparedReport> vorbereiten(const ReportContext &context, const SpielerDruckAuswahl &auswahl) {
    const Result<LizenzRow> club = ClubRepository::load();
    if (!club)
        return club.status();
    if (Status s = aufbauen(auswahl); !s.ok())
        return s;
    ReportVariables vars;
    vars.text(QStringLiteral("VName"), club->verein)
        .text(QStringLiteral("VNummer"), club->vereinNr)
        .text(QStringLiteral("Beschreibung"), auswahl.beschreibung)
        // Lets the layout drop the empty contact columns.
        .number(QStringLiteral("Privat"), auswahl.privat ? 1 : 0);
    return ReportOutput::prepare(context, Templates::spieler, vars);
}

} // namespace Spielerliste
} // namespace kb
