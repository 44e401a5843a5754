/*
 * Sets the players of a read list beside their register entries and prepares the result for
 * printing. vorbereiten() drives it: aufbauen() fetches the register players, picks the rows of
 * the chosen selection and writes them to the scratch table, which is then read back as a dataset,
 * given its difference marks and handed to the report with the variables. The marks have to wait
 * for the reading back, because the scratch table has no columns for them. kSpalten drives the
 * column definitions, the row keys and the marks, so these stay in step.
 */
#include "abgleichdruck.h"

#include "abgleich.h"
#include "core/database.h"
#include "masterdata/players.h"
#include "meldung.h"
#include "report/reportoutput.h"

#include <QVariantMap>

namespace kb::Abgleichdruck {
namespace {

// Describes a pair of scratch columns: the plain name holds the list value, the name with "S" in
// front the register value, both with the same SQL type.
struct Spalte {
    const char *name;
    const char *typ;
    int feld; // position in abgleichFelder()
};

// The order here is the column order of the scratch table. Gender and active are not among the
// entries, so they are neither printed nor marked.
const Spalte kSpalten[] = {
    {"Name", "VARCHAR(50)", FeldNr::Name},
    {"Vorname", "VARCHAR(50)", FeldNr::Vorname},
    {"Passnummer", "VARCHAR(20)", FeldNr::Passnummer},
    {"GebDat", "VARCHAR(10)", FeldNr::GebDat},
    {"SpBerecht", "VARCHAR(10)", FeldNr::SpBerPflicht},
    {"SpBerechtFreund", "VARCHAR(10)", FeldNr::SpBerFreund},
    {"SpBerechtSen", "VARCHAR(10)", FeldNr::SpBerSen},
    {"SpBerechtEnde", "VARCHAR(10)", FeldNr::SpBerEnde},
    {"Strasse", "VARCHAR(30)", FeldNr::Strasse},
    {"PLZ", "VARCHAR(7)", FeldNr::PLZ},
    {"Ort", "VARCHAR(30)", FeldNr::Ort},
    {"TelPriv", "VARCHAR(20)", FeldNr::TelPriv},
    {"TelGesch", "VARCHAR(20)", FeldNr::TelGesch},
    {"TelMobil", "VARCHAR(20)", FeldNr::TelMobil},
    {"TelFax", "VARCHAR(20)", FeldNr::Fax},
    {"EMail", "VARCHAR(40)", FeldNr::EMail},
};

// Goes into the surname column of the register side when the player is not in the register.
const QString kNichtVorhanden = QStringLiteral("nicht vorhanden");

// A missing date prints blank: the grid's empty date mask would print as ". .".
QVariant druckWert(const QString &wert, const AbgleichFeld &feld) {
    // The mask test is limited to date fields; a text field is passed on as it is.
    return sqlText(feld.art == AbgleichFeld::Art::Datum && datumLeer(wert) ? QString() : wert);
}

// Any value other than the two selections falls to "vollständig", which matches aufbauen(), where
// such a value filters nothing.
QString artText(Art art) {
    switch (art) {
    case Fehlerfrei:
        return QStringLiteral("fehlerfrei");
    case Fehlerliste:
        return QStringLiteral("Fehlerliste");
    default:
        return QStringLiteral("vollständig");
    }
}

// Adds "Abw" + column to every row: set where list and register differ in that field. A player
// that is not in the register has no register values to compare field by field.
void markiereAbweichungen(ReportDataset &ds, bool privateDaten) {
    const QList<AbgleichFeld> &felder = abgleichFelder();
    // Both lists run parallel to kSpalten. A column the dataset lacks gives -1, which later leaves
    // its mark at 0.
    QList<int> liste, stamm;
    for (const Spalte &s : kSpalten) {
        liste << ds.columns.indexOf(QLatin1String(s.name));
        stamm << ds.columns.indexOf(QStringLiteral("S") + QLatin1String(s.name));
    }
    // The register's pass number tells whether the player was found. SName cannot serve for that,
    // since it holds "nicht vorhanden" for a missing player.
    const int sPass = ds.columns.indexOf(QStringLiteral("SPassnummer"));
    // The new columns are appended in kSpalten order, and the loop over the rows adds its values
    // in the same order; otherwise marks would land under the wrong field.
    for (const Spalte &s : kSpalten) {
        ds.columns << QStringLiteral("Abw") + QLatin1String(s.name);
        ds.types << QStringLiteral("LOGICAL");
    }
    for (int r = 0; r < ds.rows.size(); ++r) {
        const bool vorhanden = sPass >= 0 && !ds.text(r, sPass).isEmpty();
        QVariantList zusatz;
        for (int i = 0; i < int(std::size(kSpalten)); ++i) {
            const AbgleichFeld &f = felder[kSpalten[i].feld];
            const bool datum = f.art == AbgleichFeld::Art::Datum;
            // The list value was stored with its surrounding blanks, so it is trimmed here as
            // meldWert() does; the register value is compared as stored. "Ulm " in the list thus
            // equals "Ulm" in the register, while an empty list cell against "Ulm" is marked.
            const bool abw =
                vorhanden && vergleichbar(kSpalten[i].feld, privateDaten) && liste[i] >= 0 && stamm[i] >= 0 &&
                vergleiche(ds.text(r, liste[i]).trimmed(), ds.text(r, stamm[i]), datum).abweichend();
            zusatz << (abw ? 1 : 0);
        }
        ds.rows[r] << zusatz;
    }
}

} // namespace

QStringList listenSpalten() {
    QStringList namen;
    for (const Spalte &s : kSpalten)
        namen << QLatin1String(s.name);
    return namen;
}

// Gives "Name VARCHAR(50), ..., SName VARCHAR(50), ..., Fehler LOGICAL": 16 list columns, 16
// register columns and the flag, 33 in all.
QString scratchColumns() {
    QStringList teile;
    for (const char *prefix : {"", "S"})
        for (const Spalte &s : kSpalten)
            teile << QLatin1String(prefix) + QLatin1String(s.name) + u' ' + QLatin1String(s.typ);
    teile << QStringLiteral("Fehler LOGICAL");
    return teile.join(QStringLiteral(", "));
}

Status aufbauen(const QList<QStringList> &zeilen, Art art, bool privateDaten) {
    const QList<AbgleichFeld> &felder = abgleichFelder();
    // Entry i belongs to zeilen[i], so the rows must not be filtered before the loop below. A
    // failure here returns before the scratch table is touched.
    const Result<QList<std::optional<PlayerRecord>>> stammListe = stammSpieler(zeilen);
    if (!stammListe)
        return stammListe.status();
    QList<QVariantMap> rows;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        const QStringList &zeile = zeilen[i];
        const std::optional<PlayerRecord> &stamm = stammListe->at(i);
        QVariantMap row;
        for (const Spalte &s : kSpalten)
            row.insert(QLatin1String(s.name), druckWert(zeile.value(felder[s.feld].spalte), felder[s.feld]));
        if (stamm) {
            for (const Spalte &s : kSpalten)
                row.insert(QStringLiteral("S") + QLatin1String(s.name),
                           druckWert(stammWert(*stamm, felder[s.feld]), felder[s.feld]));
        } else {
            // SPassnummer stays unset in this branch; markiereAbweichungen() relies on that to
            // leave the player's fields unmarked.
            row.insert(QStringLiteral("SName"), kNichtVorhanden);
        }
        // A player missing from the register counts as differing, so he appears in the error list
        // and not among the error-free ones.
        const bool fehler = weichtAb(zeile, stamm, privateDaten);
        // The selection leaves out the players of the other kind.
        if ((art == Fehlerfrei && fehler) || (art == Fehlerliste && !fehler))
            continue;
        row.insert(QStringLiteral("Fehler"), fehler ? 1 : 0);
        rows << row;
    }
    using ReportOutput::Scratch;
    // The table is re-created even when the selection left no rows, so players of an earlier
    // printout cannot remain in it.
    if (Status s = ReportOutput::RecreateScratchTable(Scratch::Temp, scratchColumns()); !s.ok())
        return s;
    return ReportOutput::appendRows(Scratch::Temp, rows);
}

Result<PreparedReport> vorbereiten(const ReportContext &context, const MeldungTabelle &liste,
                                   const QList<QStringList> &zeilen, Art art) {
    const bool privateDaten = liste.fuehrtPrivateDaten();
    if (Status s = aufbauen(zeilen, art, privateDaten); !s.ok())
        return s;
    Result<ReportDataset> ds = ReportOutput::readDataset(ReportOutput::Scratch::Temp);
    if (!ds)
        return ds.status();
    markiereAbweichungen(ds.value(), privateDaten);
    ReportVariables vars;
    vars.text(QStringLiteral("Verein"), liste.kopf(KopfZeile::Verein))
        .text(QStringLiteral("VNr"), liste.kopf(KopfZeile::Vereinsnummer))
        .text(QStringLiteral("Name"), liste.kopf(KopfZeile::Name))
        .text(QStringLiteral("Strasse"), liste.kopf(KopfZeile::Strasse))
        .text(QStringLiteral("Ort"), liste.kopf(KopfZeile::Ort))
        .text(QStringLiteral("Telefon"), liste.kopf(KopfZeile::TelefonP))
        .text(QStringLiteral("Fax"), liste.kopf(KopfZeile::Fax))
        .text(QStringLiteral("Mail"), liste.kopf(KopfZeile::EMail))
        .number(QStringLiteral("Art"), art)
        // The layout names the selection instead of printing its number.
        .text(QStringLiteral("ArtText"), artText(art))
        .text(QStringLiteral("Hinweis"), privateDaten ? QString() : ReconciliationTexts::ohnePrivateDaten);
    // The dataset is passed along explicitly because the "Abw" columns exist in it and not in the
    // scratch table.
    return ReportOutput::prepare(context, Templates::meldAbgleich, vars, QList<ReportDataset>{ds.value()});
}

} // namespace kb::Abgleichdruck
