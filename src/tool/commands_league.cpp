/*
 * Imports match schedules, lists them, records results and shows or recalculates league tables
 * from the command line. The commands turn their text arguments into checked numbers and switches,
 * then call the league functions, which do the reading and storing. A plan is addressed by its
 * IDNr, which planNumber() checks in the same way for each command that takes one. Commands that
 * show data write either semicolon-separated lines or aligned text to io.out; failures go to
 * io.err with exit code 1. leagueCommands() sets the argument limits that the unchecked args[0],
 * args[1] and args[2] rely on.
 */
#include "commands.h"
#include "session/session.h"

#include "core/calendar.h"
#include "league/plans.h"
#include "league/results.h"
#include "league/schedulefile.h"
#include "league/scheduleimport.h"
#include "league/standings.h"
#include "league/tiebreak.h"

#include <QTextStream>

namespace kb::tool {
namespace {

// A number right-aligned in `width` characters.
QString right(qint64 value, int width) {
    // Pads only and never cuts: 7 in width 3 becomes "  7", while 1234 keeps its four digits and
    // pushes the rest of the line to the right.
    return QString::number(value).rightJustified(width);
}

// Checks the form only, not whether such a plan exists. `plan` is overwritten even on failure
// (with 0 for text that is no number), so callers must stop when this returns false.
bool planNumber(const QString &text, int &plan, Io &io) {
    bool ok = false;
    plan = text.toInt(&ok);
    if (!ok || plan <= 0) {
        io.err
            << QStringLiteral("\"%1\" ist keine Spielplan-Nummer (IDNr, siehe kbtool plaene).\n").arg(text);
        return false;
    }
    return true;
}

int spielplanImport(const QStringList &args, Io &io) {
    QStringList files = args;
    // removeAll() returns how many it removed, so this both detects the switch at any position and
    // strips it. What remains must be exactly one file name: "--ersetzen" alone leaves none and is
    // refused.
    const bool replace = files.removeAll(QStringLiteral("--ersetzen")) > 0;
    if (files.size() != 1) {
        io.err << QStringLiteral("Falsche Argumente. Aufruf: kbtool spielplan-import DATEI [--ersetzen]\n");
        return 1;
    }
    Result<league::ScheduleFile> file = league::readScheduleFile(files[0]);
    if (!file.ok()) {
        reportFailure(io, file);
        return 1;
    }
    // Conversion comes before any access to the stored plans; a file that cannot be converted thus
    // ends the import with nothing changed.
    Result<league::ScheduleRows> rows = league::convertSchedule(file.value());
    if (!rows.ok()) {
        // Wraps the reason in a first and a last sentence for the user and passes the technical
        // cause on, so that reportFailure() can still log it.
        reportFailure(io, Status::failure(QStringLiteral("Der Spielplan kann nicht importiert werden.\n") +
                                              rows.error().trimmed() +
                                              QStringLiteral("\nEs wurde nichts gespeichert."),
                                          rows.status().cause()));
        return 1;
    }
    // Season and Kennung together identify a plan. A value above 0 is the IDNr of the stored one;
    // otherwise there is nothing to replace.
    Result<int> existing = league::findExistingPlan(rows->spielzeit, rows->kennung);
    if (!existing.ok()) {
        reportFailure(io, existing);
        return 1;
    }
    if (existing.value() > 0 && !replace) {
        io.err
            << QStringLiteral(
                   "Ein Spielplan mit der Kennung %1 ist in der Spielzeit %2 bereits gespeichert (IDNr %3).\n"
                   "Zum Ersetzen: kbtool spielplan-import DATEI --ersetzen\n")
                   .arg(rows->kennung, rows->spielzeit, QString::number(existing.value()));
        return 1;
    }
    // The IDNr found above goes along so that importSchedule() knows which plan to replace.
    // Without --ersetzen this point is reached only if none was found.
    Result<int> id = league::importSchedule(rows.value(), existing.value());
    if (!id.ok()) {
        reportFailure(io, Status::failure(QStringLiteral("Der Spielplan kann nicht importiert werden.\n") +
                                              id.error() + QStringLiteral("\nEs wurde nichts gespeichert."),
                                          id.status().cause()));
        return 1;
    }
    // The bare number is the entire output, ready to be used as the PLAN argument of the other
    // commands.
    io.out << id.value() << '\n';
    return 0;
}

int plaene(const QStringList &, Io &io) {
    Result<QList<league::PlanListRow>> rows = league::PlanListeLaden();
    if (!rows.ok()) {
        reportFailure(io, rows);
        return 1;
    }
    io.out << "IDNr;Bezeichnung;Spielzeit;Kennung\n";
    // The text columns go through csv() because a name may hold a semicolon, which would otherwise
    // shift the columns after it.
    for (const league::PlanListRow &r : rows.value())
        io.out << r[league::PlanListRow::IDNr] << ';' << csv(r[league::PlanListRow::Bezeichnung]) << ';'
               << csv(r[league::PlanListRow::Spielzeit]) << ';' << csv(r[league::PlanListRow::Kennung])
               << '\n';
    return 0;
}

int tabelleBerechnen(const QStringList &args, Io &io) {
    int plan = 0;
    if (!planNumber(args[0], plan, io))
        return 1;
    // Only success matters here, the number of matchdays is not used: a plan that cannot be looked
    // up is reported before any calculation starts.
    Result<int> matchdays = league::planSpieltage(plan);
    if (!matchdays.ok()) {
        reportFailure(io, matchdays);
        return 1;
    }
    // Every matchday that has games, whatever the plan row says.
    if (Status s = league::TabellenBerechnen(plan, 1, 32767, &io.session.league()); !s.ok()) {
        reportFailure(io, s);
        return 1;
    }
    return 0;
}

int tabelle(const QStringList &args, Io &io) {
    QStringList rest = args;
    // Both switches are taken out first, so PLAN and SPIELTAG are found by position wherever the
    // switches stand. If both are present, --erklaeren wins because it is handled first.
    const bool asCsv = rest.removeAll(QStringLiteral("--csv")) > 0;
    const bool explain = rest.removeAll(QStringLiteral("--erklaeren")) > 0;
    if (rest.size() != 2) {
        io.err << QStringLiteral(
            "Falsche Argumente. Aufruf: kbtool tabelle PLAN SPIELTAG [--csv | --erklaeren]\n");
        return 1;
    }
    int plan = 0;
    if (!planNumber(rest[0], plan, io))
        return 1;
    bool ok = false;
    const int matchday = rest[1].toInt(&ok);
    // toInt() returns 0 for text that is no number, and 0 and negative matchdays are refused as
    // well.
    if (!ok || matchday <= 0) {
        io.err << QStringLiteral("\"%1\" ist kein Spieltag.\n").arg(rest[1]);
        return 1;
    }
    // Separates a problem with the plan itself from the case further down, where the plan is there
    // but has no stored table for this matchday.
    if (Result<int> exists = league::planSpieltage(plan); !exists.ok()) {
        reportFailure(io, exists);
        return 1;
    }
    Result<QList<league::StoredStanding>> rows = league::storedStandings(plan, matchday);
    if (!rows.ok()) {
        reportFailure(io, rows);
        return 1;
    }
    // Tables are only read here, never calculated. An empty result is an error, so a script does
    // not mistake a bare header line for a table.
    if (rows->isEmpty()) {
        io.err << QStringLiteral("Für den Spielplan %1 ist zum %2. Spieltag keine Tabelle gespeichert.\n")
                      .arg(QString::number(plan), QString::number(matchday));
        return 1;
    }
    if (explain) {
        Result<QList<league::RowExplanation>> why = league::explainStandings(plan, matchday);
        if (!why.ok()) {
            reportFailure(io, why);
            return 1;
        }
        io.out << "Platz;Verein;Kriterium\n";
        // Row and explanation are matched by position, so both lists must be in the same order.
        // The loop ends with the shorter one. A row without a criterion is still printed, with an
        // empty third field.
        for (qsizetype i = 0; i < rows->size() && i < why->size(); ++i) {
            const std::optional<league::Criterion> &criterion = (*why)[i].criterion;
            io.out << (*rows)[i].platz << ';' << csv((*rows)[i].name) << ';'
                   << (criterion ? csv(league::criterionName(*criterion)) : QString()) << '\n';
        }
        return 0;
    }
    if (asCsv) {
        // Goal difference is worked out on output: 12 goals for and 9 against give "12;9;3".
        io.out << "Platz;Verein;Spiele;G;U;V;Tore;Gegen;Diff;Punkte;Minus\n";
        for (const league::StoredStanding &r : rows.value())
            io.out << r.platz << ';' << csv(r.name) << ';' << r.spiele << ';' << r.gew << ';' << r.unent
                   << ';' << r.verl << ';' << r.tore << ';' << r.gegen << ';' << r.tore - r.gegen << ';'
                   << r.plus << ';' << r.minus << '\n';
        return 0;
    }
    // The negative width pads "Verein" on the right to 30 characters, the width names are cut or
    // padded to below. "Pl.  " takes the same five characters as a three-digit place with its dot
    // and space.
    io.out
        << QStringLiteral("Pl.  %1 Sp.   G   U   V    Tore  Diff  Pkt.\n").arg(QStringLiteral("Verein"), -30);
    for (const league::StoredStanding &r : rows.value())
        // One pass: a club name holding "%1" stays as it is.
        io.out << QStringLiteral("%1. %2 %3 %4 %5 %6 %7:%8 %9 %10\n")
                      .arg(right(r.platz, 3), r.name.left(30).leftJustified(30), right(r.spiele, 3),
                           right(r.gew, 3), right(r.unent, 3), right(r.verl, 3), right(r.tore, 4),
                           QString::number(r.gegen).leftJustified(3), right(r.tore - r.gegen, 5),
                           right(r.plus, 5));
    return 0;
}

int tabellenregel(const QStringList &args, Io &io) {
    int plan = 0;
    if (!planNumber(args[0], plan, io))
        return 1;
    // Checked before the plan is looked up, so a misspelt rule is reported with the allowed words
    // without touching the stored data.
    const std::optional<league::TieBreak> rule = league::tieBreakFromName(args[1]);
    if (!rule) {
        io.err << QStringLiteral("\"%1\" ist keine Tabellenregel. Möglich sind: tordifferenz, torquotient, "
                                 "direkter-vergleich.\n")
                      .arg(args[1]);
        return 1;
    }
    if (Result<int> exists = league::planSpieltage(plan); !exists.ok()) {
        reportFailure(io, exists);
        return 1;
    }
    // The rule belongs to this one plan. This command makes no call of its own to
    // TabellenBerechnen().
    if (Status s = league::setPlanTieBreak(plan, *rule); !s.ok()) {
        reportFailure(io, s);
        return 1;
    }
    return 0;
}

int ergebnis(const QStringList &args, Io &io) {
    int plan = 0;
    if (!planNumber(args[0], plan, io))
        return 1;
    bool ok = false;
    // This is the SpielNr shown by "spielplan", not a position in the list.
    const int spielNr = args[1].toInt(&ok);
    if (!ok || spielNr <= 0) {
        io.err << QStringLiteral("\"") << args[1]
               << QStringLiteral("\" ist keine Spielnummer (SpielNr, siehe kbtool spielplan).\n");
        return 1;
    }
    // The result text is passed on unread. Which forms are accepted is decided in
    // ergebnisEintragen(), and its failure text is what the user sees.
    if (Status s = league::ergebnisEintragen(plan, spielNr, args[2]); !s.ok()) {
        reportFailure(io, s);
        return 1;
    }
    return 0;
}

int spielplan(const QStringList &args, Io &io) {
    QStringList rest = args;
    // With the switch removed only the plan may remain, so a second number or an unknown switch is
    // refused here.
    const bool asCsv = rest.removeAll(QStringLiteral("--csv")) > 0;
    if (rest.size() != 1) {
        io.err << QStringLiteral("Falsche Argumente. Aufruf: kbtool spielplan PLAN [--csv]\n");
        return 1;
    }
    int plan = 0;
    if (!planNumber(rest[0], plan, io))
        return 1;
    if (Result<int> exists = league::planSpieltage(plan); !exists.ok()) {
        reportFailure(io, exists);
        return 1;
    }
    Result<QList<league::PlanGame>> games = league::spielplanSpiele(plan);
    if (!games.ok()) {
        reportFailure(io, games);
        return 1;
    }
    if (asCsv) {
        io.out << "SpielNr;Spieltag;Datum;Zeit;Heim;Gast;Ergebnis\n";
        // Club names and the time are quoted if needed; the date is written in the same German
        // form as in the text output.
        for (const league::PlanGame &g : games.value())
            io.out << g.spielNr << ';' << g.spieltag << ';' << formatGermanDate(g.datum) << ';' << csv(g.zeit)
                   << ';' << csv(g.heim) << ';' << csv(g.gast) << ';' << g.ergebnis << '\n';
        return 0;
    }
    // No game is expected on matchday -1, so the first game opens a heading. Headings appear
    // whenever the matchday changes, which gives one per matchday only if the games arrive sorted
    // by it.
    int day = -1;
    for (const league::PlanGame &g : games.value()) {
        if (g.spieltag != day) {
            day = g.spieltag;
            // `day` already holds the new matchday here. Comparing it with that of the first game
            // leaves out the blank line before the first heading.
            io.out << (day == games->first().spieltag ? QString() : QStringLiteral("\n")) << day
                   << QStringLiteral(". Spieltag\n");
        }
        // Padding keeps the columns in place when a date or time is short or empty: game 7 starts
        // as "    7". The result is added only if there is one, so open games end with the guest's
        // name.
        io.out << QString::number(g.spielNr).rightJustified(5) << QStringLiteral("  ")
               << formatGermanDate(g.datum).leftJustified(10) << u' ' << g.zeit.leftJustified(5)
               << QStringLiteral("  ") << g.heim << QStringLiteral(" - ") << g.gast
               << (g.ergebnis.isEmpty() ? QString() : QString(QStringLiteral("  ") + g.ergebnis)) << '\n';
    }
    return 0;
}

} // namespace

// Switches count towards the limits: "tabelle" allows 3, its two numbers and one switch. `writes`
// is true for the commands that store something, and false for "plaene", "tabelle" and
// "spielplan", which only read.
QList<Command> leagueCommands() {
    return {
        {QStringLiteral("spielplan-import"), QStringLiteral("DATEI [--ersetzen]"),
         QStringLiteral("Spielplan-Datei (*.MSP) importieren, die Datei bleibt liegen; gibt die IDNr des "
                        "neuen Plans aus; "
                        "ein Plan gleicher Spielzeit und Kennung wird nur mit --ersetzen ersetzt"),
         true, 1, 2, spielplanImport},
        {QStringLiteral("plaene"), QString(),
         QStringLiteral("gespeicherte Spielpläne als CSV: IDNr;Bezeichnung;Spielzeit;Kennung"), false, 0, 0,
         plaene},
        {QStringLiteral("tabelle-berechnen"), QStringLiteral("PLAN"),
         QStringLiteral("Tabellen eines Spielplans (IDNr) für alle Spieltage neu berechnen und speichern"),
         true, 1, 1, tabelleBerechnen},
        {QStringLiteral("tabelle"), QStringLiteral("PLAN SPIELTAG [--csv | --erklaeren]"),
         QStringLiteral("gespeicherte Tabelle eines Spieltags; CSV: "
                        "Platz;Verein;Spiele;G;U;V;Tore;Gegen;Diff;Punkte;Minus; mit --erklaeren "
                        "Platz;Verein;Kriterium, das Kriterium, das die Zeile vor die nächste setzt"),
         false, 2, 3, tabelle},
        {QStringLiteral("tabellenregel"), QStringLiteral("PLAN tordifferenz|torquotient|direkter-vergleich"),
         QStringLiteral("Regel für punktgleiche Mannschaften eines Spielplans speichern und seine Tabellen "
                        "neu berechnen"),
         true, 2, 2, tabellenregel},
        {QStringLiteral("ergebnis"), QStringLiteral("PLAN SPIELNR ERGEBNIS"),
         QStringLiteral("Ergebnis eines Spiels speichern und die Tabellen neu berechnen; ERGEBNIS ist H:G "
                        "(ganze Zahlen), a (ausgefallen) oder v (verlegt); SPIELNR wie in kbtool spielplan"),
         true, 3, 3, ergebnis},
        {QStringLiteral("spielplan"), QStringLiteral("PLAN [--csv]"),
         QStringLiteral("Spiele eines Spielplans nach Spieltag und Spielnummer; CSV: "
                        "SpielNr;Spieltag;Datum;Zeit;Heim;Gast;Ergebnis"),
         false, 1, 2, spielplan},
    };
}

} // namespace kb::tool
