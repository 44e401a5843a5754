/*
 * Prepares two printouts that use the same scratch table, so filling it for one replaces the rows
 * of the other. The form in Meldungsdruck takes its rows straight from the list, and its
 * vorbereiten() fills the table itself. The address list in AdrSpielerDruck looks its players up
 * in the register by pass number; its vorbereiten() sets just variables and template, so
 * aufbauen() has to run first, with no other use of the table in between.
 */
#include "kaderblattdruck.h"

#include "core/calendar.h"
#include "core/database.h"
#include "lists/abgleich.h"
#include "lists/meldung.h"
#include "report/reportoutput.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariantMap>

namespace kb {
namespace Meldungsdruck {

// aufbauen() inserts its values by position, so a change in the order or number of these five
// columns must be made there too, including the width of the padding rows.
QString scratchColumns() {
    return QStringLiteral("NameVorname VARCHAR(50), Passnummer VARCHAR(20), GebDat VARCHAR(10), SpBerecht "
                          "VARCHAR(10),  SpBerechtFreund VARCHAR(10)");
}

QString nameVorname(const QString &name, const QString &vorname) {
    return vorname.isEmpty() ? name : name + QStringLiteral(", ") + vorname;
}

namespace {
// A missing date prints blank; a list read from a file may hold the empty date mask.
QVariant datumText(const QString &text) {
    // The mask is tested before trimming, and datumLeer() accepts it either way; a real date loses
    // its surrounding blanks.
    return sqlText(datumLeer(text) ? QString() : text.trimmed());
}
} // namespace

// An empty list gives a blank form of 21 lines, and 3 players are followed by 18 empty rows. With
// 20 players the padding test 20 < 20 fails, so the table keeps 20 rows. A field missing from a
// short list row reads as empty text.
Status aufbauen(const QList<QStringList> &liste) {
    using ReportOutput::Scratch;
    if (Status s = ReportOutput::RecreateScratchTable(Scratch::Temp, scratchColumns()); !s.ok())
        return s;
    QList<QVariantList> rows;
    for (const QStringList &r : liste)
        rows << QVariantList{sqlText(nameVorname(r.value(Feld::Name), r.value(Feld::Vorname))),
                             sqlText(r.value(Feld::Passnummer)), datumText(r.value(Feld::GebDat)),
                             datumText(r.value(Feld::SpielBerPflicht)),
                             datumText(r.value(Feld::SpielBerFreund))};
    // A list of up to 19 players is printed as a form of 21 lines; longer lists as they are.
    if (liste.size() < kMindestZeilen - 1)
        for (qsizetype n = liste.size(); n < kMindestZeilen; ++n)
            rows << QVariantList(5, sqlText(QString()));
    return ReportOutput::insertRows(Scratch::Temp, rows);
}

// Returns the error of aufbauen() without preparing a report, so a failed fill does not lead to a
// printout of incomplete rows.
Result<PreparedReport> vorbereiten(const ReportContext &context, const QList<QStringList> &liste,
                                   const Angaben &a) {
    if (Status s = aufbauen(liste); !s.ok())
        return s;
    ReportVariables vars;
    vars.text(QStringLiteral("Titel"), a.titel)
        .text(QStringLiteral("MVerein"), a.verein + QStringLiteral(", ") + a.vereinNr)
        .text(QStringLiteral("MSpielzeit"), QStringLiteral("Spielzeit ") + a.spielzeit)
        .text(QStringLiteral("MName"), a.name)
        .text(QStringLiteral("MStrasse"), a.strasse)
        .text(QStringLiteral("MOrt"), a.ort)
        .text(QStringLiteral("MTelPriv"), a.telPriv)
        .text(QStringLiteral("MTelGesch"), a.telGesch)
        .text(QStringLiteral("MTelMobil"), a.telMobil)
        .text(QStringLiteral("MFax"), a.fax)
        .text(QStringLiteral("MMail"), a.mail);
    return ReportOutput::prepare(context, Templates::meldung, vars);
}

} // namespace Meldungsdruck

namespace AdrSpielerDruck {

namespace {
// These are the keys of the row maps and follow the scratch table's spelling ("Gebdat"), not the
// register's ("GebDat"). Their order must equal that of the SELECT in aufbauen(), which stores
// result column c under kColumns[c] and addresses the pass number as 2 and the birth date as 3.
const QStringList kColumns = {
    QStringLiteral("Name"),     QStringLiteral("Vorname"),  QStringLiteral("Passnummer"),
    QStringLiteral("Gebdat"),   QStringLiteral("Strasse"),  QStringLiteral("PLZ"),
    QStringLiteral("Ort"),      QStringLiteral("Telefon1"), QStringLiteral("Telefon2"),
    QStringLiteral("TelMobil"), QStringLiteral("Telefax"),  QStringLiteral("EMail")};
}

QString scratchColumns() {
    return QStringLiteral(
        "Name VARCHAR(30), Vorname VARCHAR(20), Passnummer VARCHAR(12), Gebdat VARCHAR(10), "
        "Strasse VARCHAR(30), PLZ VARCHAR(7), Ort VARCHAR(30), Telefon1 VARCHAR(20), "
        "Telefon2 VARCHAR(20), TelMobil VARCHAR(20), Telefax VARCHAR(20), EMail VARCHAR(20)");
}

Status aufbauen(const QStringList &passnummern) {
    // The register's columns under the scratch table's names; the birth date becomes text.
    // The players of a few hundred pass numbers in one query, then in the order of the list.
    QHash<QString, QList<QVariantMap>> byPass;
    // Reading is finished before the scratch table is re-created, so a failed query leaves its
    // former contents in place.
    QSqlQuery q(Database::connection());
    // The results are read once from front to back, so the driver need not keep rows already
    // passed.
    q.setForwardOnly(true);
    // Limits the placeholders of one statement: 1200 pass numbers are read in three queries of
    // 500, 500 and 200.
    constexpr qsizetype perQuery = 500;
    for (qsizetype first = 0; first < passnummern.size(); first += perQuery) {
        const QStringList part = passnummern.mid(first, perQuery);
        QStringList marks;
        // One "?" for each pass number of this part, so three numbers give "IN (?,?,?)". The
        // numbers themselves are bound as values, in the same count, and never become part of the
        // SQL text.
        marks.fill(QStringLiteral("?"), part.size());
        QVariantList values;
        for (const QString &pass : part)
            values << pass;
        if (!Database::run(
                q,
                QStringLiteral("SELECT Name, Vorname, Passnummer, GebDat, Strasse, PLZ, Ort, Telefon1, "
                               "Telefon2, TelMobil, Telefax, EMail FROM Spieler WHERE Passnummer IN (%1) "
                               "ORDER BY LfdNr")
                    .arg(marks.join(u',')),
                values))
            return Database::errorOf(q);
        while (q.next()) {
            QVariantMap row;
            for (int c = 0; c < kColumns.size(); ++c)
                row.insert(kColumns[c], c == 3 ? QVariant(formatGermanDate(dateFromSql(q.value(c))))
                                               : sqlText(q.value(c).toString()));
            // Holds a list because several register rows may carry the same pass number; they stay
            // in LfdNr order from the query.
            QList<QVariantMap> &players = byPass[q.value(2).toString()];
            players << row;
        }
    }
    // The queries return players by LfdNr, so the list order is restored here by walking the pass
    // numbers again. A number without an entry yields an empty list and adds no row.
    QList<QVariantMap> rows;
    for (const QString &pass : passnummern)
        rows << byPass.value(pass);
    using ReportOutput::Scratch;
    if (Status s = ReportOutput::RecreateScratchTable(Scratch::Temp, scratchColumns()); !s.ok())
        return s;
    return ReportOutput::appendRows(Scratch::Temp, rows);
}

QString druckTitel(const QString &text) {
    QString t = text.trimmed();
    // A title entered as "Herbst" in double quotes is printed as 'Herbst'.
    t.replace(u'"', u'\'');
    return t;
}

// The four switches reach the layout as 1 or 0; they do not change the scratch table, which holds
// the columns of switched-off parts as well.
Result<PreparedReport> vorbereiten(const ReportContext &context, const QString &verein, const QString &titel,
                                   const Ausgabe &a) {
    ReportVariables vars;
    vars.text(QStringLiteral("Verein"), verein)
        .text(QStringLiteral("Titel"), druckTitel(titel))
        .number(QStringLiteral("AusPass"), a.passnummer ? 1 : 0)
        .number(QStringLiteral("AusGebDat"), a.gebDat ? 1 : 0)
        .number(QStringLiteral("AusAdr"), a.adresse ? 1 : 0)
        .number(QStringLiteral("AusTel"), a.telMail ? 1 : 0);
    return ReportOutput::prepare(context, Templates::adrSpieler, vars);
}

} // namespace AdrSpielerDruck
} // namespace kb
