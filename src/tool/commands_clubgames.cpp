/*
 * Writes the games of the user's own club in one season to an iCalendar file. The single command
 * first reads its arguments, then needs the club number from the session's club data and a season
 * that has stored schedules. From these it builds a filter for league::SpieleListen and hands the
 * games found to league::writeSpieleIcs. Each step that fails ends the command with exit code 1
 * before the file is written.
 */
#include "commands.h"

#include "core/clock.h"
#include "league/clubgames.h"
#include "league/series.h"
#include "league/spieleics.h"
#include "masterdata/clubdata.h"
#include "session/session.h"

#include <QTextStream>

namespace kb::tool {
namespace {

// Appended to messages about wrong arguments; the usage text in clubGamesCommands() repeats the
// same arguments and has to change with it.
const QString usage = QStringLiteral("Aufruf: kbtool spiele-ics DATEI [--saison S] [--heim|--auswaerts]\n");

int spieleIcs(const QStringList &args, Io &io) {
    QString file, season;
    league::GameSide side = league::GameSide::Alle;
    bool sideGiven = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Takes the following argument as its value, hence the bounds check before ++i. If the
        // switch is repeated, the last season counts.
        if (a == u"--saison") {
            if (i + 1 >= args.size()) {
                io.err << QStringLiteral(
                    "Zur Angabe --saison fehlt die Spielzeit, z. B. --saison 2017/2018.\n");
                return 1;
            }
            season = args[++i].trimmed();
        } else if (a == u"--heim" || a == u"--auswaerts") {
            // Any second side is refused, even the same one twice, so the order of the two
            // switches never decides the result.
            if (sideGiven) {
                io.err << QStringLiteral("Bitte nur eine der Angaben --heim und --auswaerts machen.\n")
                       << usage;
                return 1;
            }
            sideGiven = true;
            side = a == u"--heim" ? league::GameSide::Heim : league::GameSide::Ausw;
        } else if (a.startsWith(u"--") || !file.isEmpty()) {
            // Catches unknown switches as well as a second file name; a target file whose name
            // starts with "--" therefore ends up here too.
            io.err << QStringLiteral("Unbekannte Angabe \"") << a << QStringLiteral("\".\n") << usage;
            return 1;
        } else {
            file = a;
        }
    }
    if (file.isEmpty()) {
        io.err << QStringLiteral("Die Zieldatei fehlt.\n") << usage;
        return 1;
    }

    const ClubData &club = io.session.club().club;
    if (club.number.trimmed().isEmpty()) {
        io.err << QStringLiteral("In den Vereinsdaten fehlt die Vereinsnummer: ohne sie sind die Spiele des "
                                 "Vereins nicht zu finden.\nBitte zuerst die Vereinsdaten erfassen.\n");
        return 1;
    }
    // Loaded even when a season was given, because the list also serves to check that season and
    // to name the stored ones in the message.
    const Result<QStringList> seasons = league::clubSeasons();
    if (!seasons) {
        reportFailure(io, seasons);
        return 1;
    }
    // A blank value after --saison was trimmed to nothing and counts as not given. The first entry
    // is then used, so the default depends on the order clubSeasons() delivers.
    if (season.isEmpty()) {
        if (seasons->isEmpty()) {
            io.err << QStringLiteral("Es sind keine Spielpläne gespeichert.\n");
            return 1;
        }
        season = seasons->first();
    } else if (!league::seasonRange(season).first.isValid()) {
        io.err << QStringLiteral("Die Spielzeit \"") << season
               << QStringLiteral(
                      "\" ist ungültig: erwartet werden zwei Jahre mit Schrägstrich, z. B. 2017/2018.\n");
        return 1;
    } else if (!seasons->contains(season)) {
        io.err << QStringLiteral("Für die Spielzeit ") << season
               << QStringLiteral(" sind keine Spielpläne gespeichert. Vorhanden: ")
               << (seasons->isEmpty() ? QStringLiteral("keine") : seasons->join(QStringLiteral(", ")))
               << '\n';
        return 1;
    }

    league::ClubGamesFilter filter;
    filter.clubNr = club.number.trimmed();
    filter.side = side;
    // Sets the first and last day together from the pair seasonRange() returns. The season passed
    // the lookup above or came from the list itself.
    std::tie(filter.von, filter.bis) = league::seasonRange(season);
    const Result<QList<league::ClubGame>> games = league::SpieleListen(filter);
    if (!games) {
        reportFailure(io, games);
        return 1;
    }
    const Result<league::IcsCalendar> written =
        league::writeSpieleIcs(file, games.value(), club.name, Clock::now());
    if (!written) {
        reportFailure(io, written);
        return 1;
    }
    // Counts the events written, not the games found: games without a date are skipped and named
    // separately, and only if there are some.
    io.out << league::gamesText(written->events) << QStringLiteral(" geschrieben");
    if (written->skipped > 0)
        io.out << QStringLiteral(", ") << written->skipped << QStringLiteral(" ohne Datum ausgelassen");
    io.out << '\n';
    return 0;
}

} // namespace

// `writes` is false although a file is created, since the flag concerns the program folder. The
// maximum of 4 is DATEI, --saison with its value, and one side.
QList<Command> clubGamesCommands() {
    return {
        {QStringLiteral("spiele-ics"), QStringLiteral("DATEI [--saison S] [--heim|--auswaerts]"),
         QStringLiteral(
             "die Spiele des eigenen Vereins einer Spielzeit (ohne Angabe: der neuesten) als "
             "iCalendar-Datei (.ics) schreiben; --heim nur Heimspiele, --auswaerts nur Auswärtsspiele"),
         false, 1, 4, spieleIcs},
    };
}

} // namespace kb::tool
