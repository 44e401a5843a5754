#pragma once
// The printouts of the registration list being assembled: the list itself as a form, and the
// address list of its players.
#include "core/result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kb {

struct PreparedReport;
struct ReportContext;

namespace Meldungsdruck {

// Title, club and sender as the wizard shows them.
struct Angaben {
    QString titel, verein, vereinNr, spielzeit;
    QString name, strasse, ort, telPriv, telGesch, telMobil, fax, mail;
};

// The form has at least this many lines; shorter lists are padded with empty lines.
inline constexpr int kMindestZeilen = 21;

QString scratchColumns();
// "Name, Vorname", or the surname alone without a first name.
QString nameVorname(const QString &name, const QString &vorname);
// One row per list row (fields of a player line) in list order; a list of up to 19 players is
// padded with empty rows to 21.
Status aufbauen(const QList<QStringList> &liste);
Result<PreparedReport> vorbereiten(const ReportContext &context, const QList<QStringList> &liste,
                                   const Angaben &angaben);

} // namespace Meldungsdruck

namespace AdrSpielerDruck {

struct Ausgabe {
    bool passnummer = true, gebDat = true, adresse = true, telMail = true;
};

QString scratchColumns();
// The players of the list, copied from the register by pass number in list order; a pass number
// no longer in the register adds nothing.
Status aufbauen(const QStringList &passnummern);
// The title as printed: trimmed, double quotes turned into apostrophes.
QString druckTitel(const QString &text);
// Variables and template on the rows built by aufbauen().
Result<PreparedReport> vorbereiten(const ReportContext &context, const QString &verein, const QString &titel,
                                   const Ausgabe &ausgabe);

} // namespace AdrSpielerDruck
} // namespace kb
