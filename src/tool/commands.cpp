/*
 * Puts together the command list of kbtool and implements two of its commands, one listing the
 * holidays of a year and one printing the change log. A handler receives its arguments and an Io,
 * writes results to io.out and complaints to io.err, and returns 0 for success or 1 for failure.
 * Arguments are checked before any data are read, so a wrong call prints no partial output.
 */
#include "commands.h"
#include "session/session.h"

#include "core/calendar.h"
#include "core/changelog.h"
#include "core/log.h"

#include <QTextStream>

namespace kb::tool {

// The user sees the error text with the tail directly behind it; the technical cause goes to the
// log only. The exit code is left to the caller.
void reportFailure(Io &io, const Status &failure, const QString &tail) {
    io.err << failure.error() << tail << '\n';
    if (!failure.cause().isEmpty())
        qCInfo(lcTool).noquote() << QStringLiteral("Ursache: ") + failure.cause();
}

// Quotes a field only where needed: a;b becomes "a;b". Line breaks are kept inside the quotes, so
// one record can span several lines.
QString csv(const QString &text) {
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    // Inner quotes are doubled before the outer ones are added; the other way round the enclosing
    // quotes would be doubled too.
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

namespace {

// Recognised options are taken out of a copy of the arguments, in whatever order they came;
// anything left over is an error.
int protokoll(const QStringList &args, Io &io) {
    QStringList rest = args;
    // Removed first, so that "--seit --csv 01.02.2024" still finds its date right behind --seit.
    const bool asCsv = rest.removeAll(QStringLiteral("--csv")) > 0;
    QDate since;
    if (const qsizetype at = rest.indexOf(QStringLiteral("--seit")); at >= 0) {
        // With --seit as the last argument the date stays invalid, and the message below then
        // leaves out the quoted value.
        since = at + 1 < rest.size() ? parseGermanDate(rest[at + 1]) : QDate();
        if (!since.isValid()) {
            io.err << QStringLiteral("Nach --seit fehlt ein gültiges Datum (TT.MM.JJJJ)") +
                          (at + 1 < rest.size() ? QStringLiteral(": \"%1\"").arg(rest[at + 1]) : QString()) +
                          QStringLiteral(".\n");
            return 1;
        }
        // Takes out the option and its date. A second --seit remains and is rejected below.
        rest.remove(at, 2);
    }
    if (!rest.isEmpty()) {
        io.err << QStringLiteral("Falsche Argumente. Aufruf: kbtool protokoll [--seit TT.MM.JJJJ] [--csv]\n");
        return 1;
    }
    const Result<QList<ChangeLog::Entry>> rows = ChangeLog::entries(since);
    if (!rows.ok()) {
        reportFailure(io, rows);
        return 1;
    }
    const QString timeFormat = QStringLiteral("dd.MM.yyyy HH:mm:ss");
    if (asCsv) {
        // The column order must match the fields written below. The time needs no csv(), as its
        // format contains no semicolon, quote or line break.
        io.out << "Zeit;Benutzer;Art;Schluessel;Feld;Alt;Neu\n";
        for (const ChangeLog::Entry &e : rows.value())
            io.out << e.zeit.toString(timeFormat) << ';' << csv(e.benutzer) << ';' << csv(e.art) << ';'
                   << csv(e.schluessel) << ';' << csv(e.feld) << ';' << csv(e.alt) << ';' << csv(e.neu)
                   << '\n';
        return 0;
    }
    for (const ChangeLog::Entry &e : rows.value()) {
        io.out << e.zeit.toString(timeFormat) << QStringLiteral("  ") << e.benutzer << QStringLiteral("  ")
               << e.art << u' ' << e.schluessel;
        // Here the field holds a marker for a created or deleted record, so it is printed alone,
        // without old and new values.
        if (e.feld == ChangeLog::angelegt || e.feld == ChangeLog::geloescht)
            io.out << u' ' << e.feld;
        else
            io.out << QStringLiteral("  ") << e.feld << QStringLiteral(": „") << e.alt
                   << QStringLiteral("“ → „") << e.neu << QStringLiteral("“");
        io.out << '\n';
    }
    return 0;
}

} // namespace

QList<Command> allCommands() {
    QList<Command> all;
    all << coreCommands() << listCommands() << leagueCommands() << clubGamesCommands() << webCommands()
        << printoutCommands() << backupCommands() << updateCommands();
    return all;
}

QList<Command> coreCommands() {
    return {
        {QStringLiteral("feiertage"), QStringLiteral("JAHR"),
         QStringLiteral("Feiertage und besondere Tage eines Jahres (1900 bis 2099), je Zeile Datum<TAB>Name"),
         false, 1, 1,
         [](const QStringList &args, Io &io) {
             bool ok = false;
             const int year = args[0].toInt(&ok);
             // Text that is no number, such as "abc", gets the same message as a year out of
             // range, such as 1899.
             if (!ok || year < 1900 || year > 2099) {
                 io.err << QStringLiteral("Das Jahr \"%1\" ist ungültig: erlaubt sind 1900 bis 2099.\n")
                               .arg(args[0]);
                 return 1;
             }
             for (const Holiday &h : holidaysOfYear(year, io.session.holidayRegion()))
                 io.out << h.date.toString(QStringLiteral("dd.MM.yyyy")) << '\t' << h.name << '\n';
             return 0;
         }},
        {QStringLiteral("protokoll"), QStringLiteral("[--seit TT.MM.JJJJ] [--csv]"),
         QStringLiteral(
             "Protokoll der Änderungen an Ergebnissen, Spielern, Adressen und Vereinsdaten, älteste "
             "zuerst; CSV: Zeit;Benutzer;Art;Schluessel;Feld;Alt;Neu"),
         false, 0, 3, protokoll},
    };
}

} // namespace kb::tool
